// The console input that a driver finds while the engine calls it. It gives the platform's keys, and those of setup's
// on-screen keyboard among them: a driver that asks its own question and reads the answer from the console, rather
// than through the forms, can be answered by the pointer too.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// While the outermost one lives, the system table's console input is the engine's. The on-screen keyboard comes up
/// only once the driver waits for a key, and goes again when the scope in which it came up ends.
class [[nodiscard]] DriverConsoleInput {
 public:
  DriverConsoleInput();
  DriverConsoleInput(const DriverConsoleInput&) = delete;
  ~DriverConsoleInput();

 private:
  bool outermost_ = false;
  /// Whether an enclosing scope had the keyboard up.
  bool keyboardWasLent_ = false;
};

}  // namespace engine
