#pragma once

#include "board/flash/flash_chip.h"
#include "platform/uefi/base.h"

namespace board {

/// Installs `FIRMWARE_FLASH_PROTOCOL` over a chip. Whenever the power fails during an update, one slot is whole.
[[nodiscard]] EFI_STATUS InstallFlashService(FlashChip& chip);

}  // namespace board
