#include "engine/forms/textui/popup_edit.h"

#include "engine/core/hooks.h"

namespace engine {
namespace {

constexpr int kScreenMargin = 10;
constexpr int kPadding = 4;
constexpr int kTitleInset = 2;

}  // namespace

void LineEditor::Type(const Input& key) {
  if (!key.Key() || key.IsInertKey()) return;
  if (key.Code() == ActionCode::Backspace) return text_.RemoveLast();
  const char16_t character = key.Character();
  const bool allowed = masked_ == Masked::Yes ? IsPrintableAscii(character) : character >= u' ';
  if (!allowed || !text_.Append(character)) InvokeHook(Hook::KeyRefused);
}

std::u16string LineEditor::Shown() const {
  return masked_ == Masked::Yes ? std::u16string(text_.Length(), u'*') : std::u16string(text_.View());
}

PopupEdit::PopupEdit(std::u16string title, size_t mostCharacters, std::u16string_view text, Masked masked)
    : Popup(StripEscapeSequences(title)), editor_(mostCharacters, text, masked) {
  const int capacity = static_cast<int>(mostCharacters);
  const int width = std::min(std::max(TextColumns(title_), capacity) + kPadding, ScreenColumns() - kScreenMargin);
  titleRows_ = WrappedRows(title_, width - kTitleInset - 1);
  const int editRows = capacity / std::max(width - 2, 1) + 1;
  SetDimensions(width, titleRows_ + editRows + 1);
  RememberScreen();
}

void PopupEdit::DrawTitle(int row) const {
  DrawTextIn({box_.column + kTitleInset, row, box_.width - kTitleInset - 1, titleRows_}, title_, kKeepAttribute);
}

EFI_STATUS PopupEdit::Draw() {
  // The field is drawn whether or not the frame was.
  (void)Popup::Draw();
  const int left = box_.column + 1, width = box_.width - 2;
  cursor_ = {left, box_.row + titleRows_};
  int row = cursor_.row;
  for (const std::u16string& line : WrapText(editor_.Shown(), width)) {
    if (row >= box_.LastRow()) break;
    DrawText(left, row, line, colors_);
    const int length = TextColumns(line);
    cursor_ = length < width ? Area{left + length, row} : Area{left, row + 1};
    ++row;
  }
  return EFI_SUCCESS;
}

EFI_STATUS PopupEdit::HandleAction(const Input& input) {
  if (!input.Key() && !input.Pointer()) return EFI_UNSUPPORTED;
  ActionCode code = input.Code();
  const bool clicked = input.Pointer() && (code == ActionCode::PointerSelect || code == ActionCode::Select);
  if (clicked && !box_.Contains(*input.Pointer())) code = ActionCode::Escape;

  switch (code) {
    case ActionCode::Left:
    case ActionCode::Right:
    case ActionCode::Up:
    case ActionCode::Down:
    case ActionCode::Next:
    case ActionCode::Previous: break;
    case ActionCode::Select:
      editor_.Accept();
      if (callback_) callback_(&editor_.Text());
      break;
    case ActionCode::Escape:
      editor_.Revert();
      if (callback_) callback_(nullptr);
      break;
    default: editor_.Type(input);
  }
  return Draw();
}

bool PopupEdit::RunModal() {
  std::optional<bool> accepted;
  SetCallback([&accepted](const SecretText* text) { accepted = text != nullptr; });
  const CursorKeeper keepCursor;
  Action action;
  // An edit that cannot be drawn, or an input that it refuses, changes nothing.
  for ((void)Draw(); !accepted; (void)HandleAction(Input::NextKey(action))) {
    FlushScreen();
    ShowCursorAt(cursor_.column, cursor_.row, colors_);
  }
  SetCallback({});
  return *accepted;
}

}  // namespace engine
