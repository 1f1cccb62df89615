// The platform's random number generator.
#pragma once

#include "platform/uefi/base.h"

struct EFI_RNG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3152BCA5-EADE-433D-862E-C01CDC291F44"_guid;

  EFI_STATUS(EFIAPI* GetInfo)(EFI_RNG_PROTOCOL*, size_t* listSize, EFI_GUID* algorithms);
  /// A null algorithm is the generator's own choice.
  EFI_STATUS(EFIAPI* GetRNG)(EFI_RNG_PROTOCOL*, const EFI_GUID* algorithm, size_t length, uint8_t* value);
};
