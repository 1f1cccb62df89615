#include "engine/core/maker/platform_requests.h"

#include "engine/core/boot/boot_menu.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/maker/handlers.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/platform_requests.h"
#include "platform/contracts/post_services.h"
#include "platform/firmware_file.h"
#include "platform/images/bmp.h"
#include "platform/protocol.h"

namespace engine {

uint8_t CheckUserPasswordAtPost() {
  const auto* platform = Locate<PLATFORM_DATA_PROTOCOL>();
  const bool skipped = platform && platform->Policy && platform->AskPostPassword != 1;
  return skipped && kCheckUserPassword.ReadAs<uint8_t>().value_or(0) == 0 ? 0 : PromptPostPassword();
}

void HandleResetRequest() {
  auto* request = Locate<RESET_REQUEST_PROTOCOL>();
  if (!request || !std::exchange(request->Requested, 0)) return;
  gRT->ResetSystem(EFI_RESET_TYPE{request->ResetType}, EFI_SUCCESS, 0, nullptr);
  constexpr size_t kOneSecond = 1'000'000;
  for (;;) gBS->Stall(kOneSecond);
}

void ShowBlankUhdImage() {
  constexpr size_t kPromptItem = 7;
  if (!IsUhdScreen() || ReadAt<uint8_t>(kBoardItemControl.Read(), kPromptItem) != 0) return;
  Buffer image = FindFirmwareSection(kLargeScreenPromptFile);
  if (image.size() <= sizeof(BMP_HEADER)) return;
  std::fill(image.begin() + sizeof(BMP_HEADER), image.end(), 0);
  DrawUhdImage(image);
}

// A record that stays is overwritten by the next boot.
void DeleteLastBoot() { (void)kLastBoot.Delete(); }

void RetryLegacyGroupBoot() {
  const auto current = kBootCurrent.ReadAs<uint16_t>();
  const BOOT_OPTION* group = current && GetBbsInfo() ? FindBootOption(*current) : nullptr;
  if (!group || !group->IsLegacy()) return;
  for (size_t device = 1; device < group->devices.size(); ++device) {
    if (auto* bios = GetLegacyBiosProtocol()) bios->LegacyBoot(bios, group->path.Get(), 0, nullptr);
  }
}

void MarkBbsPopupCalled() {
  constexpr uint32_t kCalled = 0x55AA55AA;
  // Only tells the board that the menu was called; the options start without it.
  (void)kBbsPopupCalled.WriteAs(kCalled);
  BootEachOption();
}

void SendSataFeatureCommand() {
  using Device = SATA_DEVICE_RECORD;
  constexpr uint8_t kSetFeatures = 0xEF, kDisableSataFeature = 0x90, kSettingsPreservation = 6;
  constexpr ATA_COMMAND_BLOCK kCommand{
      .Features = kDisableSataFeature, .SectorCount = kSettingsPreservation, .Command = kSetFeatures};
  for (EFI_HANDLE handle : HandlesWith(SATA_STORAGE_PROTOCOL::kGuid)) {
    const auto* controller = ProtocolOn<SATA_STORAGE_PROTOCOL>(handle);
    for (Device* device = controller ? controller->Devices : nullptr; device; device = device->Next) {
      const bool isDisk = (device->Kind & (Device::kDisk | Device::kPacketDevice)) == Device::kDisk;
      if (device->Port != Device::kNoPort && (device->Flags & Device::kPresent) && isDisk)
        controller->RunNonDataCommand(device, &kCommand);
    }
  }
}

}  // namespace engine
