// The board's keyboard for machines that have only a pointer.
#pragma once

#include <optional>

#include "platform/uefi/console.h"

namespace board {

[[nodiscard]] EFI_STATUS InstallOnScreenKeyboard();

/// Looks at the pointer, and gives the key that it has just let go. The console asks whenever it is read.
std::optional<EFI_INPUT_KEY> PollOnScreenKeyboard();

}  // namespace board
