#pragma once

#include "platform/uefi/base.h"

enum class ConsoleScreenMode : uint32_t { Text = 0, Graphics = 1 };

/// Says whether the screen belongs to the text console or to whoever draws on it.
struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F42F7782-012E-4C12-9956-49F94304F721"_guid;
  using Self = EFI_CONSOLE_CONTROL_PROTOCOL;

  EFI_STATUS(EFIAPI* GetMode)(Self*, ConsoleScreenMode* mode, bool* graphicsExists, bool* inputLocked);
  EFI_STATUS(EFIAPI* SetMode)(Self*, ConsoleScreenMode mode);
  /// Keys are dropped from now on. An empty password ends the lock.
  EFI_STATUS(EFIAPI* LockStdIn)(Self*, const char16_t* password);
};
