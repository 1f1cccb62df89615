#include "frontend/items/item_events.h"

#include "engine/core/strings.h"
#include "engine/forms/textui/hot_keys.h"
#include "frontend/items/page_stack.h"
#include "ui/application.h"
#include "ui/root_element.h"
#include "ui/scale.h"

namespace frontend {
namespace {

using ui::ControlEvent;
using ui::EventCode;

constexpr int kTooltipWidth = 176;
constexpr int kBelowCursor = 32;

void ShowTooltip(SetupString text) {
  ui::CRootElement& root = ui::CRootElement::GetInstance();
  ui::CView& tip = root.Tooltip().GetView();
  tip.SetWidth(ui::ScaleX(kTooltipWidth));
  root.Tooltip().SetText(engine::Text(text));
  const auto [x, y] = ui::App().pointer;
  const bool fitsBelow = y + kBelowCursor + tip.GetHeight() < root.GetView().GetHeight();
  tip.SetPosition(std::min(x, root.GetView().GetWidth() - tip.GetWidth() - theme::kGrid),
                  fitsBelow ? y + kBelowCursor : y - tip.GetHeight() - theme::kGrid);
  tip.SetVisible(true);
  tip.BringToFront();
}

/// These only ask for a value, and show what they are then given.
bool WaitsForItsValue(WidgetType type) {
  return type == WidgetType::Switch || type == WidgetType::ComboBox || type == WidgetType::EditBox ||
         type == WidgetType::DatePicker || type == WidgetType::TimePicker;
}

void Activate(ITEM_NODE& item, ControlEvent& event) {
  const bool takesValue =
      ui::HasValue(event.value) && (WaitsForItsValue(item.record.type) || item.record.type == WidgetType::OptionList);
  if (takesValue && !item.record.value) item.descriptor.value = event.value;
  item.record.activate(item, event);
  if (item.view && takesValue && WaitsForItsValue(item.record.type)) {
    RaiseRefresh(item, Refresh::Value);
    RefreshItems(item);
  }
}

void OfferKey(ITEM_NODE& root, ControlEvent& event) {
  event.handled = true;
  if (root.record.keys && LastKey().Key.ScanCode != SCAN_F12) return root.record.keys(root, event);
  engine::DispatchHotKey(LastKey());
}

/// A page container is offered every key that nothing inside it has used, and the root is the last to be asked.
void OnPageEvent(ITEM_NODE& page, ControlEvent& event) {
  if (event.code == EventCode::Tick) return page.record.tick(page, event);
  if (event.code == EventCode::Dismissed && page.record.dismiss) {
    event.handled = true;
    return page.record.dismiss(page, event);
  }
  if (!page.parent && event.code != EventCode::ItemFocused) OfferKey(page, event);
}

void Dismiss(ITEM_NODE& item, ControlEvent& event) {
  if (item.record.dismiss) return item.record.dismiss(item, event);
  item.parent ? Dismiss(*item.parent, event) : OfferKey(item, event);
}

/// A click on a row's prompt is meant for the widget beside it.
void FocusRowOf(ITEM_NODE& label) {
  if (label.parent && label.parent->record.type == WidgetType::Flow && label.parent->record.focus)
    FocusItem(*label.parent);
}

void OnControlEvent(ITEM_NODE& item, ControlEvent& event) {
  const PAGE_WIDGET_RECORD& row = item.record;
  switch (event.code) {
    case EventCode::Activated: return Activate(item, event);
    case EventCode::Dismissed: return Dismiss(item, event);
    case EventCode::RowFocus:
    case EventCode::FocusGained:
    case EventCode::FocusLost: return row.focus(item, event);
    case EventCode::PointerEntered:
    case EventCode::PointerLeft:
      if (row.tooltip != SetupString{}) IsEntering(event) ? ShowTooltip(row.tooltip) : HideTooltip();
      return row.hover(item, event);
    case EventCode::Editing: return row.edit(item, event);
    case EventCode::LabelClicked: return FocusRowOf(item);
    case EventCode::Tick: return row.tick(item, event);
    default: return row.keys(item, event);
  }
}

}  // namespace

void OnItemEvent(void* userData, ControlEvent& event) {
  auto* item = static_cast<ITEM_NODE*>(userData);
  // A covered page has no say: its timers go on ticking, and its widgets hear that they lost the focus.
  if (!item || !IsInFront(*item)) return;

  std::vector<ItemRef> pinned;
  for (ITEM_NODE* outer = item; outer; outer = outer->parent) pinned.emplace_back(outer);
  ui::IsPage(item->record.type) ? OnPageEvent(*item, event) : OnControlEvent(*item, event);
}

void HideTooltip() { ui::CRootElement::GetInstance().Tooltip().GetView().SetVisible(false); }

}  // namespace frontend
