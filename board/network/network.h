// The board's part in networking: the switch in setup, and what the platform's own stack lacks.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Must run before the controllers are connected.
[[nodiscard]] EFI_STATUS InstallNetwork();

}  // namespace board
