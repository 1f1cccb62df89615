#include "engine/core/boot/boot_options.h"
#include "engine/core/var_cache.h"
#include "frontend/access.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/boot/boot_entries.h"
#include "frontend/pages/dashboard/panels.h"
#include "generated/setup_strings.h"
#include "ui/containers/drag_list_container.h"
#include "ui/scale.h"

namespace frontend {
namespace {

enum class Key { Panel, Heading, Hint, SwitchAll, List, Entry, Name };

constexpr int kPanelHeight = 311, kListTop = 60, kListHeight = 240;

ui::Weak<ITEM_NODE> gTuningPanel;

ControlValue CachedBootOrder(ITEM_NODE&) { return engine::BootOptionList.CachedOrder(); }

/// The list deals out only the places of the options that it shows. The order reaches NVRAM with the next save.
void ApplyDashboardBootOrder(ITEM_NODE& list, ui::ControlEvent& event) {
  if (!MayChangeSettings()) return list.Widget()->BindData(CachedBootOrder(list));
  const auto* order = std::get_if<ui::ItemOrder>(&event.value);
  const std::vector<uint16_t> cached = engine::BootOptionList.CachedOrder();
  if (!order || *order == cached || !std::is_permutation(order->begin(), order->end(), cached.begin(), cached.end()))
    return;
  CopyBytes(engine::CachedVariable(Var::BootOrder), BytesIn(*order));
  engine::Caches().valuesChanged = true;
  list.descriptor.value = *order;
}

void OnSwitchAllButton(ITEM_NODE& button) {
  const bool grow = gTuningPanel->descriptor.state != ItemState::Hidden;
  const int gained = grow ? kTuningHeight : 0;
  SetItemState(*gTuningPanel, grow ? ItemState::Hidden : ItemState::Normal);
  ITEM_NODE& panel = *button.parent;
  panel.view->SetY(ui::ScaleY(kTuningHeight - gained));
  panel.view->SetHeight(ui::ScaleY(kPanelHeight + gained));
  ITEM_NODE& list = ItemAt(panel, Key::List);
  list.view->SetHeight(ui::ScaleY(kListHeight + gained));
  list.WidgetAs<ui::CDragListContainer>()->ResetScroll();
}

constexpr PAGE_WIDGET_RECORD kPanel[] = {
    Page(Key::Panel),
    Label(Key::Heading, Str::BootPriority).In(Key::Panel),
    Label(Key::Hint, Str::BootPriorityHint).In(Key::Panel),
    Button(Key::SwitchAll, Str::SwitchAll).In(Key::Panel).OnActivate(OnSwitchAllButton),
    Widget(WidgetType::DragList, Key::List, ValueKind::Option)
        .In(Key::Panel)
        .Shows(CachedBootOrder)
        .OnActivate(ApplyDashboardBootOrder),
};

constexpr int kSwitchWidth = 104;

constexpr auto DeviceIcon(BootDeviceClass device, uint16_t icon) {
  return Style(device, Box(12, 15, 24, 24), Picture(icon), style::kKeepShape);
}

constexpr auto kPanelStyles =
    Styles(Style(Key::Panel, Box(0, kTuningHeight, kColumnWidth, kPanelHeight)),
           Style(Key::Heading, At(kColumnMargin, 8), Width(kColumnInner - kSwitchWidth), style::kHeading),
           Style(Key::Hint, At(kColumnMargin, 36), Width(kColumnInner), style::kCaption),
           Style(Key::SwitchAll, Box(kColumnMargin + kColumnInner - kSwitchWidth, 6, kSwitchWidth, 26),
                 style::kButtonFace, Set(Prop::FontSize, theme::kSmallFont)),
           Style(Key::List, Box(kColumnMargin, kListTop, kColumnInner + theme::kGrid, kListHeight),
                 Set(Prop::Orientation, 0), Set(Prop::ItemSpacing, 6)),
           Style(Key::Entry, Size(kColumnInner, 54),
                 Pictures(Img::PriorityTile, Img::PriorityTileHover, Img::PriorityTileFocused)),
           Style(Key::Name, Box(46, 2, 192, 50), Text(theme::kHelpFont, theme::kText), style::kMiddle,
                 Set(Prop::Ellipsis, true)),
           DeviceIcon(BootDeviceClass::Floppy, Img::FloppyEntry), DeviceIcon(BootDeviceClass::HardDisk, Img::DiskEntry),
           DeviceIcon(BootDeviceClass::Optical, Img::OpticalEntry), DeviceIcon(BootDeviceClass::Usb, Img::UsbEntry));

}  // namespace

void BuildBootPanel(ITEM_NODE& column, ITEM_NODE& tuningPanel) {
  gTuningPanel = &tuningPanel;
  AppendItems(column, kPanel, kPanelStyles);
}

void BuildBootPriorityItems(ITEM_NODE& page) {
  ITEM_NODE& list = ItemAt(page, Key::List);
  RemoveChildItems(list);
  for (const uint16_t number : engine::BootOptionList.CachedOrder()) {
    const engine::BOOT_OPTION* option = engine::FindBootOption(number);
    if (!option || option->Hidden()) continue;
    ITEM_NODE& entry = AppendChildItem(list, Button(Key::Entry).For(number), kPanelStyles);
    // Unlike a title, a label wraps.
    SetItemValue(AppendChildItem(entry, Label(Key::Name), kPanelStyles), engine::GetBootOptionDisplayName(*option));
    AppendChildItem(entry, Image(ClassifyBootOption(number)), kPanelStyles);
  }
  RefreshItems(list);
}

}  // namespace frontend
