/*
 * Offers the enabled boot entries in a popup and boots the one chosen. The popup answers with a
 * position, which ShowBootMenuPopup turns back into the engine's number through the same vector
 * that the names came from.
 */
#include "frontend/pages/boot/boot_menu_popup.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/pages/boot/boot_entries.h"
#include "platform/contracts/board_variables.h"

namespace frontend {
namespace {

/// Answers with the position chosen; the shown entries know which boot entry each position is.
void OnBootMenuList(ITEM_NODE&, ui::ControlEvent& event) { AnswerPopup(ui::NumberOf(event.value)); }

constexpr PAGE_WIDGET_RECORD kBootMenu[] = {OptionList(DialogKey::List).OnActivate(OnBootMenuList), kCancelButton};

constexpr auto kBootMenuStyles = Style(DialogKey::List, Set(Prop::Y, kDialogTop), Height(276));

ItemRef BuildBootMenuPopup(const std::vector<ListedBootEntry>& entries) {
  ui::OptionSet names;
  for (const ListedBootEntry& entry : entries) names.options.push_back(entry.name);
  const ItemRef popup = BuildDialog(DialogSize::Tall, engine::Text(Str::BootMenuTitle), kBootMenu, kBootMenuStyles);
  SetItemData(ItemAt(*popup, DialogKey::List), std::move(names));
  return popup;
}

}  // namespace

void ShowBootMenuPopup() {
  std::vector<ListedBootEntry> entries = ListBootEntries();
  // This must come before the popup is built, as positions count only what is left. If entry 0 is
  // disabled and entry 1 is not, position 0 stands for entry 1.
  std::erase_if(entries, [](const ListedBootEntry& entry) { return entry.disabled; });
  if (entries.empty()) {
    ShowMessageBox(Str::BootMenuTitle, Str::NoBootableDevices);
    return;
  }

  // Nothing is booted without an answer, or with one beyond the list.
  if (const auto chosen = RunPopup(*BuildBootMenuPopup(entries)); chosen && *chosen < entries.size())
    BootEntryFromSetup(entries[*chosen].entry);
}

void OnBootMenuKey() {
  if (HasBoardItem(BoardItem::BootMenuKey)) ShowBootMenuPopup();
}

}  // namespace frontend
