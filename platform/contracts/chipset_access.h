#pragma once

#include "platform/hardware.h"
#include "platform/uefi/base.h"

/// Installed by a board whose configuration space and processor identity are not to be read from the hardware itself.
struct CHIPSET_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3D7C51A6-0B94-4E28-9F63-C8A21D5E7B40"_guid;

  /// `address` is the offset of an aligned register in the memory-mapped configuration space.
  uint32_t(EFIAPI* ReadConfiguration)(uint32_t address);
  void(EFIAPI* WriteConfiguration)(uint32_t address, uint32_t value);
  void(EFIAPI* Cpuid)(uint32_t leaf, hardware::CpuidResult* result);
};
