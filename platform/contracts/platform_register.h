#pragma once

#include "platform/uefi/base.h"

struct PLATFORM_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;
  static constexpr uint16_t kPlatformType = 0x83B0;

  void* Reserved;
  EFI_STATUS(EFIAPI* Read)(PLATFORM_REGISTER_PROTOCOL*, uint16_t index, uint8_t* value);
};
