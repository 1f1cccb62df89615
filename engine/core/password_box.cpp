#include "engine/core/password_box.h"

#include "engine/core/hooks.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/strings.h"
#include "engine/forms/textui/drawing.h"

namespace engine {
namespace {

constexpr Attribute kBoxColors = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
constexpr Attribute kFieldColors = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);

void ResetConsoleInput() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

/// Someone may have changed the console's mode since the screen was started.
void FitGridToConsole() {
  if (gST->ConOut && ConsoleSize() != gGrid) {
    // The box is drawn in whatever mode the console keeps.
    (void)RestoreTextMode();
    MarkRowsDirty();
  }
  FlushScreen();
}

/// Keeps the keys typed ahead, and polls, because the prompts of POST run inside notify functions. Nothing when there
/// is no keyboard.
std::optional<KEY_RECORD> WaitForKey() {
  constexpr size_t kMicrosecondsApart = 5000;
  while (auto* keyboard = ConsoleKeyCodeInput()) {
    KEY_RECORD key{};
    if (!EFI_ERROR(keyboard->ReadKey(keyboard, &key)) && !key.IsModifierAlone()) return key;
    gBS->Stall(kMicrosecondsApart);
  }
  return std::nullopt;
}

void ShowLine(PasswordLine line, size_t width, std::u16string_view text, Attribute attribute) {
  const int column = static_cast<int>(line.column), row = static_cast<int>(line.row);
  DrawRepeated(column, row, static_cast<int>(width), u' ', attribute);
  DrawText(column, row, text, attribute);
  MarkRowsDirty(row, row);
  FlushScreen();
}

void ShowStars(const SecretText& text, PasswordLine line) {
  ShowLine(line, text.Capacity(), std::u16string(text.Length(), u'*'), kFieldColors);
  ShowCursorAt(static_cast<int>(line.column + text.Length() - text.Full()), static_cast<int>(line.row), kFieldColors);
}

}  // namespace

PasswordLine DrawPasswordBox(EFI_STRING_ID title, size_t leastWidth) {
  constexpr int kPadding = 4, kTitlePadding = 6, kOneLineHeight = 5;
  PasswordLine line;
  if (const auto* maker = ConnectPostOverride()) {
    maker->DrawPasswordBox(title, leastWidth, &line.column, &line.row);
    return line;
  }
  FitGridToConsole();
  const std::u16string text = Text(kOwnStrings, title);
  const int widest = ScreenColumns() - 2;
  const int wanted = std::max(static_cast<int>(leastWidth) + kPadding, TextColumns(text) + kTitlePadding);
  const int width = std::min(wanted, widest), titleRows = (wanted + widest - 1) / widest;
  const Area box{(ScreenColumns() - width - 2) / 2, (ScreenRows() - kOneLineHeight) / 2, width,
                 kOneLineHeight + titleRows - 1};

  DrawBox(box, kBoxColors, /*framed=*/true, /*shadowed=*/false);
  DrawTextIn({box.column + 2, box.row, width - 3, titleRows}, text, kBoxColors);
  MarkRowsDirty(box.row, box.LastRow());
  FlushScreen();
  return {static_cast<size_t>(box.column + 2), static_cast<size_t>(box.LastRow() - 2)};
}

EFI_STATUS ReadPasswordField(SecretText& text, PasswordLine line) {
  text.Clear();
  if (const auto* maker = ConnectPostOverride())
    return maker->ReadPasswordField(text.Field().data(), text.Capacity(), line.column, line.row);

  const OnExit leave([] {
    HideCursor();
    ResetConsoleInput();
  });
  for (;;) {
    ShowStars(text, line);
    const auto key = WaitForKey();
    if (!key) return EFI_TIMEOUT;
    const auto [scanCode, character] = key->Key;
    if (character == CHAR_CARRIAGE_RETURN) return EFI_SUCCESS;
    if (character == CHAR_BACKSPACE) text.RemoveLast();
    if (IsPrintableAscii(character)) text.Append(character);
    if (character == CHAR_NULL && scanCode == SCAN_NULL) InvokeHook(Hook::KeyRefused);
    if (character == CHAR_NULL && scanCode == SCAN_ESC) {
      text.Clear();
      return EFI_ABORTED;
    }
  }
}

void ShowPasswordMessage(size_t width, SetupString message, PasswordLine line, AwaitEnter wait) {
  if (const auto* maker = ConnectPostOverride())
    return maker->ShowPasswordMessage(width, HiiId(message), line.column, line.row, wait == AwaitEnter::Yes);

  const std::u16string text = Text(message);
  ShowLine(line, width, text, kBoxColors);
  if (wait == AwaitEnter::No) return;
  for (auto key = WaitForKey(); key && key->Key.UnicodeChar != CHAR_CARRIAGE_RETURN;) key = WaitForKey();
  ShowLine(line, TextColumns(text), {}, kBoxColors);
}

void DrainPostKeys() {
  HookPollKeys();
  ResetConsoleInput();
}

}  // namespace engine
