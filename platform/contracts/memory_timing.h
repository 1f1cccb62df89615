// The values that the memory controller runs with, which the tuning pages show beside the settings that ask for them.
#pragma once

#include "platform/uefi/hii.h"

struct MEMORY_TIMING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D0FE91F6-DC12-4FBC-A7E2-A3BEB38BD0E5"_guid;
  static constexpr uint8_t kChannelCount = 2;

  /// Whether the controller reports a value of each channel for the setting with this prompt.
  bool(EFIAPI* IsTiming)(EFI_STRING_ID prompt);
  /// In tenths of the setting's unit. EFI_NOT_FOUND for a channel without memory, or a setting that it does not report.
  EFI_STATUS(EFIAPI* ReadChannel)(EFI_STRING_ID prompt, uint8_t channel, uint32_t* tenths);
};
