// What setup must know of the board's processor beyond its name and clocks.
#pragma once

#include "platform/uefi/base.h"

struct PROCESSOR_FAMILY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BCE8E305-EB3C-4199-B7E0-4DDF71B2A74D"_guid;
  static constexpr uint8_t kOtherFamily = 0xFF;

  /// Of the three families whose own formset keeps a setup variable beside "Setup", the one of the processor: 0, 1 or
  /// 2. `kOtherFamily` for a processor of none of them.
  uint8_t(EFIAPI* GetSetupFamily)();
  /// True for a processor that has no power-saving mode, so that the tuning modes leave it out.
  bool(EFIAPI* LacksPowerSaving)();
};
