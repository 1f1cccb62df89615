#pragma once

#include "platform/uefi/base.h"

namespace board {

/// Serves the pictures of the image packages in the firmware volume.
[[nodiscard]] EFI_STATUS InstallImageResources();

}  // namespace board
