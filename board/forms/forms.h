#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Publishes the board's formset with its Config Access driver, and gives a new machine its settings.
[[nodiscard]] EFI_STATUS InstallForms();

}  // namespace board
