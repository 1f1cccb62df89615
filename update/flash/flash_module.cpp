#include "update/flash/flash_module.h"

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"
#include "update/flash/volume_walk.h"

namespace update {
namespace {

/// The platform may wrap an update in a capsule of its own; this variable gives that capsule's GUID.
constexpr Variable kOuterCapsuleGuid{u"FwUpdCapGuid", "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid};
constexpr EFI_GUID kUsualOuterCapsule = "0C94AB59-EBA3-55B7-A7B4-C181D287BCE1"_guid;

void UninstallFlashProtocols() {
  for (EFI_HANDLE handle : HandlesWith(FIRMWARE_FLASH_PROTOCOL::kGuid)) {
    gBS->UninstallProtocolInterface(handle, &FIRMWARE_FLASH_PROTOCOL::kGuid,
                                    ProtocolOn<FIRMWARE_FLASH_PROTOCOL>(handle));
  }
}

void EFIAPI IgnoreProgress() {}

}  // namespace

ImageDescription DescribeImage(const FIRMWARE_FLASH_PROTOCOL& flash) {
  const FIRMWARE_FLASH_INFO& info = *flash.Info;
  // The unary plus copies a field: no reference may be bound to one that is not aligned.
  return {.model = Format(u"%a", +info.Model),
          .version = Format(u"%a%a", +info.MajorVersion, +info.MinorVersion),
          .date = Format(u"%a", +info.Date)};
}

EFI_STATUS CheckFirmwareImage(Bytes image, FIRMWARE_FLASH_PROTOCOL& flash) {
  // The check covers as many bytes as the header says. More would lie outside the file; fewer would leave room for a
  // module that nobody signed.
  const auto header = ReadAt<FLASH_CAPSULE_HEADER>(image);
  if (!header || (header->IsCapsule() && header->CapsuleImageSize != image.size())) return EFI_UNSUPPORTED;

  *flash.Info->Options = FIRMWARE_FLASH_INFO::kUpdateOptions;
  return flash.CheckImage(image.data(), IgnoreProgress, flash.kProgressInterval) == 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

FlashModule::~FlashModule() {
  if (displaced_) UninstallFlashProtocols();
  if (driver_) gBS->UnloadImage(driver_);
  // Nothing is left to do when the old one cannot come back; the flash is done.
  if (displaced_) (void)InstallProtocol(*displaced_);
}

ImageVerdict FlashModule::LoadFlashModuleFromImage(Bytes image) {
  DebugPrint("flash: checking %d bytes\n", image.size());
  const auto header = ReadAt<FLASH_CAPSULE_HEADER>(image);
  if (!header) return ImageVerdict::NotFirmware;
  const size_t offset = header->IsCapsule() && header->CapsuleImageSize == image.size() ? header->ImageOffset : 0;
  if (offset > image.size()) return ImageVerdict::NotFirmware;

  VolumeWalk walk;
  const auto driver = walk.FindFfsFileSection(image.subspan(offset), kFlashModuleFile, EFI_SECTION_PE32);
  if (!driver) return ImageVerdict::NotFirmware;

  auto* running = Locate<FIRMWARE_FLASH_PROTOCOL>();
  if (!running || EFI_ERROR(CheckFirmwareImage(image, *running))) return ImageVerdict::NotProper;
  if (EFI_ERROR(Start(*driver, *running))) return ImageVerdict::NotFirmware;

  protocol_ = Locate<FIRMWARE_FLASH_PROTOCOL>();
  return protocol_ && !EFI_ERROR(CheckFirmwareImage(image, *protocol_)) ? ImageVerdict::Good : ImageVerdict::NotProper;
}

EFI_STATUS FlashModule::Start(Bytes driver, FIRMWARE_FLASH_PROTOCOL& running) {
  RETURN_IF_ERROR(gBS->LoadImage(false, gImageHandle, nullptr, driver.data(), driver.size(), &driver_));
  displaced_ = &running;
  UninstallFlashProtocols();
  const EFI_STATUS status = gBS->StartImage(driver_, nullptr, nullptr);
  if (EFI_ERROR(status)) driver_ = nullptr;  // The platform has unloaded it.
  return status;
}

Bytes FindUpdateCapsule() {
  const EFI_GUID outerGuid = kOuterCapsuleGuid.ReadAs<EFI_GUID>().value_or(kUsualOuterCapsule);
  for (const Bytes block : FindHobs(EFI_HOB_TYPE_UEFI_CAPSULE)) {
    const auto hob = ReadAt<EFI_HOB_UEFI_CAPSULE>(block);
    if (!hob) continue;
    ByteReader in(hardware::PhysicalMemory(hob->BaseAddress, hob->Length));
    const auto outer = in.Peek<FLASH_CAPSULE_HEADER>();
    if (outer && EFI_GUID(outer->CapsuleGuid) == outerGuid && !in.Skip(outer->HeaderSize)) continue;

    const auto inner = in.Peek<FLASH_CAPSULE_HEADER>();
    if (!inner || !inner->IsCapsule()) continue;
    if (const auto capsule = in.Take(inner->CapsuleImageSize)) return *capsule;
  }
  return {};
}

}  // namespace update
