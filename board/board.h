// The reference board: everything that a platform owes the setup driver.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Installs the board's services and gives a new machine its variables. Runs before the setup driver's entry.
[[nodiscard]] EFI_STATUS InstallBoard();

}  // namespace board
