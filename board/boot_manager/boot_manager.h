// Connects the machine's devices and hands the boot to the setup driver.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// How the loader reaches the boot manager, once every driver of the volume has started.
struct BOOT_MANAGER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5C83F1A9-07DE-4B64-A2D5-96E41B7C30F8"_guid;

  /// Does not return.
  void(EFIAPI* Run)();
};

[[nodiscard]] EFI_STATUS InstallBootManager();

}  // namespace board
