// What a driver says about the health of its controllers.
#pragma once

#include "platform/uefi/hii.h"

enum class DriverHealth : uint32_t {
  Healthy,
  RepairRequired,
  ConfigurationRequired,
  Failed,
  ReconnectRequired,
  RebootRequired
};

/// A list of these ends with a null handle, and its receiver frees it.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  uint64_t MessageCode;
};

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2A534210-9280-41D8-AE79-CADA01A2B127"_guid;
  using Self = EFI_DRIVER_HEALTH_PROTOCOL;
  using RepairNotify = EFI_STATUS(EFIAPI*)(size_t value, size_t limit);

  EFI_STATUS(EFIAPI* GetHealthStatus)
  (Self*, EFI_HANDLE controller, EFI_HANDLE child, DriverHealth* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
   EFI_HII_HANDLE* form);
  EFI_STATUS(EFIAPI* Repair)(Self*, EFI_HANDLE controller, EFI_HANDLE child, RepairNotify);
};
