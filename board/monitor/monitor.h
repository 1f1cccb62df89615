// The hardware monitor: a chip whose registers drive two fans, and a case that warms and cools with them.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Also gives a new machine its fan settings, and starts the fans on the stored ones.
[[nodiscard]] EFI_STATUS InstallHardwareMonitor();

}  // namespace board
