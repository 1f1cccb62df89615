// What happens on the way into setup and out of it, whichever screens it then shows.
#pragma once

#include "platform/uefi/graphics.h"

namespace engine {

/// Once in a boot: tells the platform that setup is entered, and asks for the setup password.
void LeaveGraphicalSetup();

/// Sets the first mode that is 1024 pixels wide, whatever its height; without one the mode stays.
void SelectSetupGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

/// Runs the reset hook and resets the machine, with a power cycle when the chipset has been asked for one.
void ResetAfterSetup();

/// A handler of that hook.
void ClearCmosFlagBeforeReset();

}  // namespace engine
