// The switches of the devices that the board only models.
#pragma once

#include "platform/variable.h"

namespace board {

inline constexpr EFI_GUID kDeviceModelGuid = "5D2C7A61-94E3-4B1F-8A07-E6B3F9142C58"_guid;

/// One byte. 0 or missing: the board has no RAID controller. Otherwise its `DriverHealth` plus 1.
inline constexpr Variable kRaidHealth{u"RaidHealth", kDeviceModelGuid};

/// One byte. 1 lets the machine boot without the user password; an administrator password still guards setup.
/// Out of the operating system's reach.
inline constexpr Variable kSkipPostPassword{u"SkipPostPassword", kDeviceModelGuid, kPrivateVariable};

}  // namespace board
