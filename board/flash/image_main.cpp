// The flash module. It serves the firmware that it is part of, and is started once more, out of the capsule, when that
// firmware is the update.
#include "board/flash/flash_service.h"
#include "platform/contracts/firmware_flash.h"
#include "platform/entry.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"

namespace {

/// Whoever started the module takes its protocol away first.
[[nodiscard]] EFI_STATUS EFIAPI Unload(EFI_HANDLE) {
  return IsInstalled(FIRMWARE_FLASH_PROTOCOL::kGuid) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
}

}  // namespace

[[nodiscard]] EFI_STATUS ImageMain() {
  ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->Unload = Unload;
  return board::InstallFlashService(board::BoardFlashChip());
}
