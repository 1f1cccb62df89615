// Files in firmware volumes.
#pragma once

#include "platform/memory.h"
#include "platform/uefi/image.h"

/// One section of a file in the volume on `volume`.
[[nodiscard]] EFI_STATUS ReadFirmwareSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t type, size_t instance,
                                             Buffer& section);

/// The first section of a type, from the first volume that holds the file; empty when none does.
Buffer FindFirmwareSection(const EFI_GUID& file, uint8_t type = EFI_SECTION_RAW);
