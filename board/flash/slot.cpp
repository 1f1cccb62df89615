#include "board/flash/slot.h"

#include "platform/uefi/services.h"

namespace board {
namespace {

SLOT_HEADER HeaderAt(const FlashChip& chip, uint64_t address) {
  return *ReadAt<SLOT_HEADER>(chip.Read(address, sizeof(SLOT_HEADER)));
}

std::optional<Slot> ValidSlotAt(const FlashChip& chip, uint64_t address) {
  const SLOT_HEADER header = HeaderAt(chip, address);
  if (header.VolumeSize == 0 || header.VolumeSize > kLargestVolume) return std::nullopt;
  const Bytes volume = chip.Read(address + kFlashBlockSize, header.VolumeSize);
  if (!SameBytes(BytesOf(header), BytesOf(MakeSlotHeader(volume, header.Sequence)))) return std::nullopt;
  return Slot{address, header.Sequence, volume};
}

}  // namespace

std::optional<Slot> FindActiveSlot(const FlashChip& chip) {
  uint64_t newer = kSlotAddresses[0];
  uint64_t older = kSlotAddresses[1];
  if (HeaderAt(chip, older).Sequence > HeaderAt(chip, newer).Sequence) std::swap(newer, older);
  const auto slot = ValidSlotAt(chip, newer);
  return slot ? slot : ValidSlotAt(chip, older);
}

SLOT_HEADER MakeSlotHeader(Bytes volume, uint32_t sequence) {
  SLOT_HEADER header{.Sequence = sequence, .VolumeSize = static_cast<uint32_t>(volume.size())};
  CopyBytes(MutableBytesOf(header.Signature), BytesIn(SLOT_HEADER::kSignature));
  gBS->CalculateCrc32(volume.data(), volume.size(), &header.VolumeCrc32);
  return header;
}

}  // namespace board
