// Reading the console's keyboard.
#pragma once

#include <optional>

#include "platform/contracts/key_code_input.h"

// A wanted shift state with both bits of a pair takes either key.
inline constexpr uint32_t kEitherShift = EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED;
inline constexpr uint32_t kEitherControl = EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED;
inline constexpr uint32_t kEitherAlt = EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED;
inline constexpr uint32_t kEitherLogo = EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED;

/// Whether exactly the wanted modifiers are held.
bool MatchShiftState(uint32_t held, uint32_t wanted);

/// A key with its modifiers, as tables name one.
struct KeyChord {
  uint16_t scanCode = SCAN_NULL;
  char16_t character = CHAR_NULL;
  uint32_t shiftState = 0;

  bool Matches(const EFI_KEY_DATA& key) const {
    return key.Key.ScanCode == scanCode && key.Key.UnicodeChar == character &&
           MatchShiftState(key.KeyState.KeyShiftState, shiftState);
  }
};

constexpr KeyChord ScanKey(uint16_t scanCode, uint32_t shiftState = 0) { return {scanCode, CHAR_NULL, shiftState}; }
constexpr KeyChord CharKey(char16_t character, uint32_t shiftState = 0) { return {SCAN_NULL, character, shiftState}; }

/// The console's key-code protocol, or null.
KEY_CODE_INPUT_PROTOCOL* ConsoleKeyCodeInput();

/// Takes the first waiting key and drops those behind it, so that a held key does not pile up.
std::optional<KEY_RECORD> TakeKey(KEY_CODE_INPUT_PROTOCOL& input);
