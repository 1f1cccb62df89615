#pragma once

#include "platform/uefi/base.h"

namespace board {

/// The small protocols that setup's hook handlers consult: POST policy, hashing, the platform type, and the observers
/// of a boot.
[[nodiscard]] EFI_STATUS InstallBootServices();

}  // namespace board
