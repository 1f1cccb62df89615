// The board's console devices.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Makes every keyboard and display found a console.
void ConnectConsoles();

/// Installs the key-code protocol on the console-in handle, then console control.
[[nodiscard]] EFI_STATUS InstallConsoleControl();

}  // namespace board
