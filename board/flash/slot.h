// The two places in the flash chip that can hold our firmware volume. The machine starts from the newer of those that
// are whole, and an update goes to the other.
#pragma once

#include "board/flash/flash_chip.h"

namespace board {

inline constexpr size_t kSlotSize = 6 << 20;
inline constexpr size_t kLargestVolume = kSlotSize - kFlashBlockSize;
inline constexpr uint64_t kSlotAddresses[] = {0xFF000000, 0xFF000000 + kSlotSize};

/// Has the slot's first block to itself, so that it can be written after the volume that follows it.
struct SLOT_HEADER {
  static constexpr std::string_view kSignature = "NORVSLOT";

  char Signature[8];
  uint32_t Sequence;  ///< The higher one is the newer.
  uint32_t VolumeSize;
  uint32_t VolumeCrc32;
};
static_assert(sizeof(SLOT_HEADER) == 20);

struct Slot {
  uint64_t address = 0;
  uint32_t sequence = 0;
  Bytes volume;
};

/// The slot to start from; nothing when both are blank, half written or damaged.
std::optional<Slot> FindActiveSlot(const FlashChip& chip);

/// The header that makes a slot holding `volume` valid.
SLOT_HEADER MakeSlotHeader(Bytes volume, uint32_t sequence);

}  // namespace board
