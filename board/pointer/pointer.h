#pragma once

#include "platform/uefi/base.h"

namespace board {

/// The pointer protocol, over USB tablets, USB mice and the PS/2 port.
[[nodiscard]] EFI_STATUS InstallPointer();

}  // namespace board
