// All that the front end asks of the layer above it, which defines it.
#pragma once

#include "platform/uefi/base.h"

namespace frontend {

/// Opens the firmware update utility over the current page, if there is one, and leaves it to the main loop.
[[nodiscard]] EFI_STATUS RunFlashUtility();

}  // namespace frontend
