// The bar under the quiet-boot logo. It shows only when it was set up before the screen started.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

[[nodiscard]] EFI_STATUS InitPostProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);
/// Advances the bar by a step.
[[nodiscard]] EFI_STATUS UpdatePostProgressBar();
void ShowPostProgressBar();

}  // namespace engine
