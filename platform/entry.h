// What an image must define.
#pragma once

#include "platform/uefi/services.h"

/// Runs once the service pointers are set and the static constructors have run. When it returns an error, or the
/// image is an application, the static destructors run, since the platform then unloads the image.
[[nodiscard]] EFI_STATUS ImageMain();
