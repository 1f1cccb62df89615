#include "board/flash/flash_service.h"

#include "board/flash/capsule.h"
#include "board/flash/slot.h"
#include "generated/settings.h"
#include "platform/firmware_version.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr size_t kAccepted = 0;
constexpr size_t kRefused = 1;

struct Service {
  FlashChip* chip = nullptr;
  CAPSULE_LABEL label{};
  uint32_t options = 0;
  uint32_t remainingBlocks = 0;
  FIRMWARE_FLASH_INFO info{.MajorVersion = label.MajorVersion,
                           .MinorVersion = label.MinorVersion,
                           .Date = label.Date,
                           .Options = &options,
                           .RemainingWork = &remainingBlocks,
                           .Model = label.Model,
                           .ErrorText = ""};
} gService;

CAPSULE_LABEL RunningLabel() {
  CAPSULE_LABEL label{};
  const std::string version = FirmwareVersion();
  const size_t half = version.size() / 2;
  settings::kModel.copy(label.Model, sizeof label.Model - 1);
  version.substr(0, half).copy(label.MajorVersion, sizeof label.MajorVersion - 1);
  version.substr(half).copy(label.MinorVersion, sizeof label.MinorVersion - 1);
  settings::kDate.copy(label.Date, sizeof label.Date - 1);
  return label;
}

/// Verifies the capsule at `image` and makes it the one that the information record describes.
std::optional<Bytes> AcceptVolume(const void* image) {
  const auto header = image ? ReadAt<FLASH_CAPSULE_HEADER>(BytesAt(image, sizeof(FLASH_CAPSULE_HEADER))) : std::nullopt;
  if (!header || !header->IsCapsule()) return std::nullopt;
  const auto capsule = VerifyCapsule(BytesAt(image, header->CapsuleImageSize));
  if (!capsule) return std::nullopt;

  gService.label = capsule->label;
  gService.remainingBlocks = AlignUp(capsule->volume.size(), kFlashBlockSize) / kFlashBlockSize;
  return capsule->volume;
}

size_t Fail(const char* reason) {
  gService.info.ErrorText = reason;
  return kRefused;
}

bool WriteAndCompare(uint64_t address, Bytes data) {
  return gService.chip->WriteBlock(address, data) && SameBytes(gService.chip->Read(address, data.size()), data);
}

size_t EFIAPI Flash(const void* image, FIRMWARE_FLASH_PROTOCOL::Progress progress, size_t interval) {
  static constexpr char kWriteFailed[] = "The flash chip could not be written.\nThe current BIOS is unchanged.";
  const auto volume = AcceptVolume(image);
  if (!volume) return Fail("The file is not a signed BIOS for this board.");

  const auto active = FindActiveSlot(*gService.chip);
  const uint64_t idle = kSlotAddresses[active && active->address == kSlotAddresses[0] ? 1 : 0];
  if (!gService.chip->WriteBlock(idle, {})) return Fail(kWriteFailed);

  ByteReader in(*volume);
  for (uint64_t block = idle + kFlashBlockSize; !in.AtEnd(); block += kFlashBlockSize) {
    if (!WriteAndCompare(block, *in.Take(std::min(kFlashBlockSize, in.Remaining())))) return Fail(kWriteFailed);
    --gService.remainingBlocks;
    if (progress && interval != 0 && gService.remainingBlocks % interval == 0) progress();
  }

  // Only now can the loader take the slot for valid.
  const SLOT_HEADER header = MakeSlotHeader(*volume, active ? active->sequence + 1 : 1);
  return WriteAndCompare(idle, BytesOf(header)) ? kAccepted : Fail(kWriteFailed);
}

size_t EFIAPI CheckImage(const void* image, FIRMWARE_FLASH_PROTOCOL::Progress, size_t) {
  return AcceptVolume(image) ? kAccepted : kRefused;
}

}  // namespace

EFI_STATUS InstallFlashService(FlashChip& chip) {
  static FIRMWARE_FLASH_PROTOCOL protocol{.Info = &gService.info, .Flash = Flash, .CheckImage = CheckImage};
  gService.chip = &chip;
  gService.label = RunningLabel();
  return InstallProtocol(protocol);
}

}  // namespace board
