// The two places in the flash chip that can hold our firmware volume.
#pragma once

#include "platform/bytes.h"

namespace board {

inline constexpr size_t kFlashBlockSize = 0x1000;
inline constexpr size_t kSlotSize = 6 << 20;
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

}  // namespace board
