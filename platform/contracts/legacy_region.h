// The region E0000-FFFFF, where legacy software looks for the firmware's tables. It reads from the flash chip until the
// board sends it to DRAM.
#pragma once

#include "platform/uefi/base.h"

struct LEGACY_REGION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "535918C1-8A0D-4061-AB41-C48848F0AE8F"_guid;

  /// On: reads and writes of the region reach DRAM. Off: they go where they went before.
  void(EFIAPI* SetLegacyRegionDram)(bool on);
};
