#pragma once

#include "platform/uefi/console.h"

enum class KeyId : uint32_t { None = 0, CapsLock = 31, NumLock = 85, ScrollLock = 103 };

struct KEY_RECORD : EFI_KEY_DATA {
  KeyId Id;
  uint32_t Reserved;

  /// A shift or lock key on its own, which counts as no key.
  constexpr bool IsModifierAlone() const {
    return (KeyState.KeyToggleState & EFI_KEY_STATE_EXPOSED) && Key.ScanCode == SCAN_NULL &&
           Key.UnicodeChar == CHAR_NULL;
  }
};
static_assert(sizeof(KEY_RECORD) == 20);

/// Lies on the console-in handle.
struct KEY_CODE_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

  EFI_STATUS(EFIAPI* Reset)(KEY_CODE_INPUT_PROTOCOL*, bool extended);
  /// An error means that no key was waiting.
  EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_INPUT_PROTOCOL*, KEY_RECORD* key);
  EFI_EVENT WaitForKey;
};
