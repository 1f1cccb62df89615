// The board's console devices.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Makes every keyboard and display found a console, after starting again a keyboard whose driver gave it up.
void ConnectConsoles();
/// Makes every keyboard found a console input.
void ConnectKeyboards();

/// Installs the key-code protocol on the console-in handle, then console control.
[[nodiscard]] EFI_STATUS InstallConsoleControl();

}  // namespace board
