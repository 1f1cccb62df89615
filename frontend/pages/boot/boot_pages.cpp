/*
 * Builds two full-screen pages from constant tables and fills their lists at run time: one for
 * dragging the boot options into order, one for booting an entry at once. On the first, a drag
 * only changes the value held by the list; the BootOrder variable is written when the user
 * confirms on the way out. On the second, each row carries the number of its entry and launches it
 * when activated.
 */
#include "frontend/pages/boot/boot_pages.h"

#include "engine/core/boot/boot_options.h"
#include "engine/core/var_cache.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/boot/boot_entries.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

enum class Key { Root, Ground, Back, Title, Heading, Hint, Entries, OrderEntry, MenuEntry };

// Takes the order from the page on show, so it has to run before that page is left. If the list
// holds no order, nothing is written and the page just closes.
void SaveBootOrderAndLeave() {
  const ITEM_NODE& entries = ItemAt(*ShownPage(), Key::Entries);
  if (const auto* dragged = std::get_if<ui::ItemOrder>(&entries.descriptor.value)) {
    // Inactive options go last: the boot flow stops counting at the first one.
    ui::ItemOrder order = *dragged;
    // The partition is stable, so the user's order survives within both parts: 3, 1, 2 with 1
    // inactive becomes 3, 2, 1. A number without an option counts as inactive, and the null test
    // must come first for that.
    std::stable_partition(order.begin(), order.end(), [](uint16_t number) {
      return engine::FindBootOption(number) && engine::FindBootOption(number)->Active();
    });
    // This also renews the cached order, or the next save would bring the old one back.
    if (EFI_ERROR(engine::WriteSetupVariable(Var::BootOrder, BytesIn(order)))) {
      // After a failed write the page stays open. The list still holds the dragged order, as only
      // a copy was rearranged, so the user can try again.
      ShowMessageBox(Str::Error, Str::SaveFailed);
      return;
    }
  }
  ReturnToCurrentPage();
}

void OnBootOrderBack() { ShowConfirmationBox(Str::SaveAndExit, Str::SaveAndExitQuestion, SaveBootOrderAndLeave); }
void OnBbsMenuBack() { ShowConfirmationBox(Str::SaveAndExit, Str::SaveAndExitQuestion, ReturnToCurrentPage); }

constexpr PAGE_WIDGET_RECORD kBootOrderPage[] = {
    WrapPage(Key::Root).OnDismiss(OnBootOrderBack),
    Image(Key::Ground),
    Button(Key::Back).OnActivate(OnBootOrderBack),
    Label(Key::Title, Str::BootPageTitle),
    Label(Key::Heading, Str::BootOrderHeading),
    Label(Key::Hint, Str::BootOrderHint),
    Widget(WidgetType::DragList, Key::Entries).OnActivate([](ITEM_NODE& list, ui::ControlEvent& event) {
      // Keeps the new order where SaveBootOrderAndLeave looks for it.
      list.descriptor.value = event.value;
    }),
};

constexpr PAGE_WIDGET_RECORD kBbsMenuPage[] = {
    WrapPage(Key::Root).OnDismiss(OnBbsMenuBack), Image(Key::Ground),
    Button(Key::Back).OnActivate(OnBbsMenuBack),  Label(Key::Title, Str::BbsMenuTitle),
    Label(Key::Hint, Str::BbsMenuHint),           VerticalList(Key::Entries),
};

constexpr auto kEntry = Join(Size(530, 50), style::kControlText, ActiveText(theme::kText), style::kMiddle,
                             Set(Prop::FontSize, theme::kHeadingFont),
                             Pictures(Img::BootEntry, Img::BootEntryHover, Img::BootEntryFocused));

// The device class is itself the key of the style, so an image made with the result of
// ClassifyBootOption finds its picture without a table between them. A class added to that
// function's results needs a style here too.
constexpr auto DeviceIcon(BootDeviceClass device, uint16_t icon) {
  return Style(device, Box(16, 13, 24, 24), Picture(icon), style::kKeepShape);
}

// In the order list the icon ends at 16 + 24 = 40, and the text starts 16 further on, at 56. The
// menu entries have no icon, so their text starts at 16.
constexpr auto kStyles = Styles(
    Style(Key::Root, style::kFullScreen), Style(Key::Ground, style::kGround),
    Style(Key::Back, Box(40, 80, 48, 48), Pictures(Img::PageBack, Img::PageBackActive, Img::PageBackActive),
          style::kKeepShape),
    Style(Key::Title, At(100, 78), Width(800), style::kTitle, Set(Prop::FontSize, 40)),
    Style(Key::Heading, At(100, 160), Width(220), style::kHeading),
    Style(Key::Hint, At(100, 192), Width(220), style::kHelpText),
    Style(Key::Entries, Box(340, 160, 580, 538), Set(Prop::Orientation, 0), Set(Prop::ItemSpacing, theme::kGrid)),
    Style(Key::OrderEntry, kEntry, Set(Prop::TextX, 56)), Style(Key::MenuEntry, kEntry, Set(Prop::TextX, 16)),
    DeviceIcon(BootDeviceClass::Floppy, Img::FloppyEntry), DeviceIcon(BootDeviceClass::HardDisk, Img::DiskEntry),
    DeviceIcon(BootDeviceClass::Optical, Img::OpticalEntry), DeviceIcon(BootDeviceClass::Usb, Img::UsbEntry));

/// Every number gets a row, so the rows in their order are the whole variable.
void FillBootOrderList(ITEM_NODE& list) {
  for (const uint16_t number : kBootOrder.ReadList<uint16_t>()) {
    const engine::BOOT_OPTION* option = engine::FindBootOption(number);
    ITEM_NODE& entry = AppendChildItem(list, Button(Key::OrderEntry).For(number), kStyles);
    // A number whose option cannot be found shows the name of its variable instead, and the next
    // line gives it the disk icon.
    SetItemValue(entry, option ? engine::GetBootOptionDisplayName(*option) : OptionVariableName(kBootPrefix, number));
    AppendChildItem(entry, Image(ClassifyBootOption(number)), kStyles);
  }
}

ItemRef BuildBootOrderPage() {
  const ItemRef page = BuildItemTree(kBootOrderPage, kStyles);
  FillBootOrderList(ItemAt(*page, Key::Entries));
  return page;
}

ItemRef BuildBbsMenuPage() {
  const ItemRef page = BuildItemTree(kBbsMenuPage, kStyles);
  // The parameter is the engine's number for the entry and not the row's position, so entries left
  // out for want of a name do not shift what a row boots.
  const auto boot = [](ITEM_NODE& item) { BootEntryFromSetup(item.Parameter()); };
  // Disabled entries get a row here as well, unlike in the boot menu popup.
  for (ListedBootEntry& listed : ListBootEntries()) {
    const auto entry = Button(Key::MenuEntry).For(listed.entry).OnActivate(boot);
    SetItemValue(AppendChildItem(ItemAt(*page, Key::Entries), entry, kStyles), std::move(listed.name));
  }
  return page;
}

}  // namespace

void ShowBootOrderPage() { ShowItemPage(*BuildBootOrderPage()); }

void ShowBbsMenuPage() {
  const ItemRef page = BuildBbsMenuPage();
  ITEM_NODE& list = ItemAt(*page, Key::Entries);
  // The list is handed over only when it has at least one row.
  ShowItemPage(*page, list.children.empty() ? nullptr : &list);
}

}  // namespace frontend
