// A downloaded capsule, kept on the USB sticks beside the flash.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace update {

/// Writes a *.CAP into the root folder of every USB volume. The name is the server's, so its folders are ignored.
[[nodiscard]] EFI_STATUS CopyFileToUSB(std::u16string_view name, Bytes contents);

/// Copies an image that the running firmware accepts: a stick may hold a good capsule of the same name, which only
/// such an image may replace. EFI_NOT_FOUND: no stick was to have it, as it is not such an image or no stick is there.
[[nodiscard]] EFI_STATUS KeepOnSticksIfVouchedFor(std::u16string_view name, Bytes image);

}  // namespace update
