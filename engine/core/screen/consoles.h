// Watches for the console devices, and starts the screen once all are there.
#pragma once

#include "platform/contracts/console_control.h"
#include "platform/uefi/base.h"

namespace engine {

/// Consoles that are already present count at once, so the screen may start inside this call.
[[nodiscard]] EFI_STATUS ArmConsoleNotifications();
void DisarmConsoleNotifications();

/// Tells console control, when there is one, who has the screen. While the logo shows in graphics mode, what others
/// write to the console waits in the POST message area for the text screen.
void SetConsoleMode(ConsoleScreenMode mode);
ConsoleScreenMode GetConsoleMode();

/// Held while the engine itself writes to the console: its boxes draw over the logo.
class OwnConsoleText {
 public:
  OwnConsoleText();
  ~OwnConsoleText();
  OwnConsoleText(const OwnConsoleText&) = delete;
  OwnConsoleText& operator=(const OwnConsoleText&) = delete;
};

}  // namespace engine
