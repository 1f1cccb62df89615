// The page on which settings are saved to a USB drive and loaded from it.
#pragma once

#include "platform/contracts/profile_callback.h"

namespace frontend {

/// Returns when the user has left the page. Without a USB drive it says so and gives `EFI_LOAD_ERROR`.
[[nodiscard]] EFI_STATUS RunProfilePage(PROFILE_CALLBACK callback);

}  // namespace frontend
