#include "frontend/dialogs/list_popup.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "platform/algorithm.h"

namespace frontend {
namespace {

/// The text of a menu item that is to be left out.
constexpr EFI_STRING_ID kOmitted = 1;

// Only choosing an entry answers: Ok closes the popup as Cancel does.
constexpr PAGE_WIDGET_RECORD kListPopup[] = {
    OptionList(DialogKey::List).OnActivate([](ITEM_NODE&, ui::ControlEvent& event) {
      AnswerPopup(ui::NumberOf(event.value));
    }),
    Label(DialogKey::Text),
    kOkButton.OnActivate(ReturnToPreviousPage),
    kCancelButton,
};

// The help may be several lines, so it stands beside the buttons.
constexpr auto kListPopupStyles = Styles(Style(DialogKey::List, Set(Prop::Y, kDialogTop), Height(264)),
                                         Style(DialogKey::Text, Set(Prop::Y, 576), Width(234), style::kCaption));

bool IsListed(const POST_MENU_ITEM& item) {
  return item.Text != kOmitted && item.Kind != MenuItemKind::HotKeyOnly && item.Kind != MenuItemKind::AbortKey;
}

}  // namespace

std::optional<size_t> RunListPopup(std::u16string_view title, std::u16string_view help,
                                   std::vector<std::u16string> entries) {
  if (entries.empty()) {
    ShowMessageBox(Str::Error, Str::NoValidFile);
    return std::nullopt;
  }
  const ItemRef popup = BuildDialog(DialogSize::Tall, title, kListPopup, kListPopupStyles);
  SetDialogText(*popup, help);
  SetItemData(ItemAt(*popup, DialogKey::List), ui::OptionSet{std::move(entries)});
  return RunPopup(*popup);
}

EFI_STATUS ShowListPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                             uint16_t count, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  const auto text = [&](EFI_STRING_ID id) {
    return engine::GetHiiString(strings ? strings : engine::kOwnStrings, id).value_or(u"");
  };

  const std::span menu(items, count);
  std::vector<EFI_STRING_ID> listed;
  std::vector<std::u16string> entries;
  for (const POST_MENU_ITEM& item : menu) {
    if (!IsListed(item)) continue;
    listed.push_back(item.Text);
    entries.push_back(text(item.Text));
  }
  const auto chosen = RunListPopup(text(title), text(help), std::move(entries));
  if (!chosen) return EFI_ABORTED;
  // Callers know their items by their texts: of two with the same one, the first is meant.
  *selection = FindBy(menu, &POST_MENU_ITEM::Text, listed[*chosen]) - items;
  return EFI_SUCCESS;
}

}  // namespace frontend
