// The platform's service that hands out the encoded pictures (PNG, BMP or JPEG) of an image package.
#pragma once

#include "platform/uefi/base.h"

/// The firmware file that holds the pictures of setup.
inline constexpr EFI_GUID kImagePackageFile = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

/// The data that it gives is the provider's, and lasts until the package is closed.
struct IMAGE_RESOURCE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* Reserved[16];
  EFI_STATUS(EFIAPI* Open)(const EFI_GUID* package);
  EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* package, uint32_t index, const void** data, size_t* size);
  EFI_STATUS(EFIAPI* Close)(const EFI_GUID* package);
  /// One frame of an animation.
  EFI_STATUS(EFIAPI* GetFrame)
  (const EFI_GUID* package, uint32_t index, uint32_t frames, uint32_t frame, const void** data, size_t* size);
};
static_assert(sizeof(IMAGE_RESOURCE_PROTOCOL) == 20 * sizeof(void*));
