// Keeps the widgets of an item tree in step with its items.
#include "engine/core/strings.h"
#include "frontend/items/item.h"
#include "frontend/items/item_events.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/widget_factory.h"
#include "ui/root_element.h"

namespace frontend {
namespace {

/// Whether a widget is there to take the focus and be activated.
bool IsInteractive(const PAGE_WIDGET_RECORD& row) {
  switch (row.type) {
    case WidgetType::Button:
    case WidgetType::Switch:
    case WidgetType::OptionList:
    case WidgetType::EditBox:
    case WidgetType::ComboBox:
    case WidgetType::DatePicker:
    case WidgetType::TimePicker:
    case WidgetType::FocusableOptionEntry:
    case WidgetType::Clock:
    case WidgetType::ImageButton:
    case WidgetType::IconTextButton:
    case WidgetType::TreeNode: return !row.passive;
    default: return false;
  }
}

ui::ItemKind KindOf(const ItemData& data, ValueKind value) {
  using ui::ItemKind;
  if (std::holds_alternative<ui::LengthRange>(data)) return ItemKind::LengthRange;
  if (std::holds_alternative<ui::OptionSet>(data)) return ItemKind::OptionSet;
  // Both enums list the four widths in the same order.
  const auto [firstKind, firstValue] = value >= ValueKind::Int8 ? std::pair(ItemKind::Int8Range, ValueKind::Int8)
                                                                : std::pair(ItemKind::Uint8Range, ValueKind::Uint8);
  return static_cast<ItemKind>(static_cast<int>(firstKind) + static_cast<int>(value) - static_cast<int>(firstValue));
}

template <typename T>
void Update(ITEM_NODE& item, T& field, T now, Refresh refresh) {
  if (field == now) return;
  field = std::move(now);
  RaiseRefresh(item, refresh);
}

void ReadSources(ITEM_NODE& item) {
  const PAGE_WIDGET_RECORD& row = item.record;
  ITEM_DESCRIPTOR& bound = item.descriptor;
  if (row.state) Update(item, bound.state, row.state(item), Refresh::State);
  if (bound.state == ItemState::Hidden) return;
  if (row.data) Update(item, bound.data, row.data(item), Refresh::Full);
  if (row.value) {
    Update(item, bound.value, row.value(item), Refresh::Value);
  } else if (row.text != SetupString{}) {
    Update(item, bound.value, ControlValue(engine::Text(row.text)), Refresh::Value);
  }
}

ui::CView* ParentViewOf(const ITEM_NODE& item) {
  if (!item.parent) return &ui::CRootElement::GetInstance().GetView();
  ui::CControl* container = item.parent->Widget();
  return container ? container->GetContentView() : item.parent->view.get();
}

/// Gives a new widget its item, its style and the callback through which it reports.
void BindItemWidget(ITEM_NODE& item) {
  ui::CControl* widget = item.Widget();
  if (!widget) return;
  // What lies on a button is part of its face.
  if (item.parent && item.parent->record.type == WidgetType::Button) item.view->SetInputEnabled(false);
  // A drag list reports the order of its items by these.
  item.view->SetId(item.Parameter<uint32_t>());
  widget->SetUserData(&item);
  widget->ApplyProperties(item.properties);
  widget->SetCallback(OnItemEvent);
  if (item.record.tooltip != SetupString{} || item.record.hover)
    widget->ApplyProperties({{{Prop::NotifyPointer, true}}});
}

/// The widget of one item, made when it is missing.
void CreateItemWidget(ITEM_NODE& item) {
  ui::CView* parent = ParentViewOf(item);
  item.view = parent ? CreateWidgetForItem(item.record.type, *parent) : nullptr;
  item.refresh = Refresh::Full;
  BindItemWidget(item);
}

void UpdateItemValue(const ITEM_NODE& item, ui::CControl& widget) {
  if (item.record.valueKind == ValueKind::None) return;
  widget.SetValueKind(item.record.valueKind);
  widget.BindData(item.descriptor.value);
}

void UpdateItemInteractive(const ITEM_NODE& item, ui::CControl& widget) {
  widget.SetInteractive(IsInteractive(item.record));
}

/// Set while widgets of the page in front change, until the focus chain has followed them.
bool gChainStale = false;
int gUpdateDepth = 0;

/// The focus chain follows the page once all changes of one update are made.
class ItemUpdate {
 public:
  ItemUpdate() { ++gUpdateDepth; }
  ~ItemUpdate() {
    if (--gUpdateDepth == 0 && std::exchange(gChainStale, false)) SyncFocusChain();
  }
  ItemUpdate(const ItemUpdate&) = delete;
  ItemUpdate& operator=(const ItemUpdate&) = delete;
};

void UpdateItemState(ITEM_NODE& item, ui::CControl& widget) {
  widget.SetState(item.descriptor.state);
  if (IsInFront(item)) gChainStale = true;
}

void RefreshItemWidget(ITEM_NODE& item) {
  const Refresh refresh = std::exchange(item.refresh, Refresh::None);
  ui::CControl* widget = item.Widget();
  if (!widget || refresh == Refresh::None) return;

  const ITEM_DESCRIPTOR& bound = item.descriptor;
  if (refresh >= Refresh::Full && !std::holds_alternative<std::monostate>(bound.data)) {
    widget->SetItemKind(KindOf(bound.data, item.record.valueKind));
    widget->SetItemData(bound.data);
  }
  if (refresh >= Refresh::Value) UpdateItemValue(item, *widget);
  if (refresh >= Refresh::Full) UpdateItemInteractive(item, *widget);
  UpdateItemState(item, *widget);
}

void ForgetWidgets(ITEM_NODE& item) {
  // A widget in the middle of an event outlives its removal, and must not report to an item that may be gone.
  if (ui::CControl* widget = item.Widget()) widget->SetUserData(nullptr);
  item.view = nullptr;
  for (const ItemRef& child : item.children) ForgetWidgets(*child);
}

void Apply(ITEM_NODE& item, Refresh refresh) {
  const ItemUpdate update;
  RaiseRefresh(item, refresh);
  if (item.view) RefreshItemWidget(item);
}

}  // namespace

void SetItemValue(ITEM_NODE& item, ControlValue value) {
  item.descriptor.value = std::move(value);
  Apply(item, Refresh::Value);
}

void SetItemData(ITEM_NODE& item, ItemData data) {
  item.descriptor.data = std::move(data);
  Apply(item, Refresh::Full);
}

void SetItemState(ITEM_NODE& item, ItemState state) {
  const ItemUpdate update;
  const bool uncovered = std::exchange(item.descriptor.state, state) == ItemState::Hidden && state != ItemState::Hidden;
  RaiseRefresh(item, Refresh::State);
  if (item.view) uncovered ? RefreshItems(item) : RefreshItemWidget(item);
}

void RaiseRefresh(ITEM_NODE& item, Refresh refresh) { item.refresh = std::max(item.refresh, refresh); }

void UpdateItemTexts(ITEM_NODE& item) {
  ReadSources(item);
  if (item.descriptor.state == ItemState::Hidden) return;
  for (const ItemRef& child : item.children) UpdateItemTexts(*child);
}

void ProcessItemRefresh(ITEM_NODE& item) {
  const ItemUpdate update;
  if (item.refresh == Refresh::Rebuild) DetachItemWidgets(item);
  if (!item.view) CreateItemWidget(item);
  RefreshItemWidget(item);
  // A hidden item's widget leaves the chain with all that lies in it.
  if (IsInFront(item)) gChainStale = true;
  if (!item.view || item.descriptor.state == ItemState::Hidden) return;
  ui::CControl* container = item.Widget();
  // A list is laid out once all its rows are there.
  const ui::CView::LayoutBatch batch(container ? container->GetContentView() : item.view.get());
  for (const ItemRef& child : item.children) ProcessItemRefresh(*child);
}

void RefreshItems(ITEM_NODE& item) {
  UpdateItemTexts(item);
  // A page that is not on the screen gets its widgets when it is shown.
  if (item.Root().view) ProcessItemRefresh(item);
}

void DetachItemWidgets(ITEM_NODE& item) {
  ui::CView* view = item.view;
  ForgetWidgets(item);
  if (view && view->GetParent()) view->GetParent()->RemoveChild(*view);
}

}  // namespace frontend
