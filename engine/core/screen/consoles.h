// Watches for the console devices, and starts the screen once all are there.
#pragma once

#include "platform/contracts/console_control.h"
#include "platform/uefi/base.h"

namespace engine {

/// Consoles that are already present count at once, so the screen may start inside this call.
[[nodiscard]] EFI_STATUS ArmConsoleNotifications();
void DisarmConsoleNotifications();

/// Tells console control, when there is one, who has the screen.
void SetConsoleMode(ConsoleScreenMode mode);
ConsoleScreenMode GetConsoleMode();

}  // namespace engine
