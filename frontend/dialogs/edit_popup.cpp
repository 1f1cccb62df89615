#include "frontend/dialogs/edit_popup.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "platform/text.h"

namespace frontend {
namespace {

enum class Key { Field };

void Commit() { AnswerPopup(true); }

void OnOk(ITEM_NODE& button) {
  ITEM_NODE& popup = button.Root();
  ItemAt(popup, Key::Field).Widget()->HandleAction(ui::Action::Activate);
  ClosePage(popup);
}

constexpr PAGE_WIDGET_RECORD kEditPopup[] = {
    Label(DialogKey::Text),
    EditBox(Key::Field).OnActivate(Commit),
    kOkButton.OnActivate(OnOk),
    kCancelButton,
};

constexpr auto kEditPopupStyles = Style(Key::Field, At(kDialogLeft - 3, 352), Width(568 + 3), style::kEditBox);

}  // namespace

std::optional<std::u16string> AskForText(std::u16string_view title, std::u16string_view prompt, size_t mostCharacters,
                                         std::u16string_view text) {
  const ItemRef popup = BuildDialog(DialogSize::Standard, title, kEditPopup, kEditPopupStyles);
  SetDialogText(*popup, prompt);
  ITEM_NODE& field = ItemAt(*popup, Key::Field);
  SetItemData(field, ui::LengthRange{0, static_cast<uint16_t>(std::min<size_t>(mostCharacters, UINT16_MAX))});
  SetItemValue(field, std::u16string(text));
  if (!RunPopup(*popup)) return std::nullopt;
  return std::u16string(ui::TextOf(field.descriptor.value));
}

EFI_STATUS ShowEditBoxPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* text,
                            size_t mostCharacters) {
  if (!text) return EFI_INVALID_PARAMETER;
  // A driver may ask before the graphical setup has started, or after it has ended.
  if (!CurrentPage()) return EFI_NOT_READY;
  const auto string = [&](EFI_STRING_ID callers, SetupString own) {
    return strings ? engine::GetHiiString(strings, callers).value_or(u"") : engine::Text(own);
  };
  const std::u16string before(text, std::find(text, text + mostCharacters, u'\0'));
  const auto entered =
      AskForText(string(title, Str::EditBoxTitle), string(prompt, Str::EditBoxPrompt), mostCharacters, before);
  if (entered) StoreText({text, mostCharacters + 1}, *entered);
  return EFI_SUCCESS;
}

}  // namespace frontend
