// What the drivers that manage a controller call it.
#pragma once

#include <string>

#include "platform/uefi/base.h"

/// Asks each driver that has the controller open, in English; empty when none gives a name. `child` may be null.
std::u16string ControllerNameFromDrivers(EFI_HANDLE controller, EFI_HANDLE child);
