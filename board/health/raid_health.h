#pragma once

#include "platform/uefi/hii.h"

namespace board {

/// Gives the board a RAID controller whose driver reports its health, if "RaidHealth" asks for one.
[[nodiscard]] EFI_STATUS InstallRaidHealth();

}  // namespace board
