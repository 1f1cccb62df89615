// Someone at the keyboard of firmware code that blocks in text mode.
#pragma once

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/host/console.h"
#include "tests/host/host.h"

namespace host {

inline constexpr KeyChord kEnter = CharKey(CHAR_CARRIAGE_RETURN), kTab = CharKey(CHAR_TAB),
                          kShiftTab = CharKey(CHAR_TAB, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED),
                          kBackspace = CharKey(CHAR_BACKSPACE);
inline constexpr KeyChord kEscape = ScanKey(SCAN_ESC);
inline constexpr KeyChord kUp = ScanKey(SCAN_UP), kDown = ScanKey(SCAN_DOWN), kLeft = ScanKey(SCAN_LEFT),
                          kRight = ScanKey(SCAN_RIGHT);

inline std::string ScreenText() {
  std::string screen;
  for (size_t row = 0; row < gConsole.rows.size(); ++row) {
    for (const char16_t character : gConsole.Row(row))
      screen += IsPrintableAscii(character) ? static_cast<char>(character) : '.';
    screen += '\n';
  }
  return screen;
}

/// A failure prints the screen.
inline testing::AssertionResult Shows(std::u16string_view text) {
  return testing::AssertionResult(gConsole.Shows(text)) << "on the screen:\n" << ScreenText();
}

/// The attribute of the first character of a text on the screen.
inline std::optional<uint8_t> AttributeOf(std::u16string_view text) {
  for (size_t row = 0; row < gConsole.rows.size(); ++row) {
    if (const size_t column = gConsole.Row(row).find(text); column != text.npos)
      return gConsole.rows[row][column].attribute;
  }
  return std::nullopt;
}

/// Waits for the effect of each key, since type-ahead is dropped.
class TextUser : public Firmware {
 public:
  explicit TextUser(std::function<void()> code) : Firmware(std::move(code)) { RunFor(kPauseMs); }

  TextUser& Press(KeyChord key, int times = 1) {
    for (; times > 0; --times) {
      PressKey(key);
      RunFor(kPauseMs);
    }
    return *this;
  }

  /// A line feed is Enter.
  TextUser& Type(std::u16string_view text) {
    for (const char16_t character : text) Press(character == u'\n' ? kEnter : CharKey(character));
    return *this;
  }

 private:
  static constexpr uint64_t kPauseMs = 120;
};

}  // namespace host
