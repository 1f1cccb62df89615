// A PS/2 keyboard that the platform's driver gave up while keys were arriving.
#pragma once

#include <optional>

#include "platform/uefi/console.h"

namespace board {

/// Starts again each PS/2 keyboard that has no driver; one that still fails is watched until it can be.
void StartAbandonedKeyboards();

/// A key of POST that was pressed on a keyboard without a driver, read from its controller. At application level it
/// also starts that keyboard again once its keys have stopped for a moment. The console asks whenever it is read.
std::optional<EFI_INPUT_KEY> PollAbandonedKeyboard();

}  // namespace board
