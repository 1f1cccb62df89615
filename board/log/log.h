#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Sends every driver's `DebugPrint` to the debug port.
[[nodiscard]] EFI_STATUS InstallLog();

}  // namespace board
