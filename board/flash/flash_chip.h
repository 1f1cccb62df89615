#pragma once

#include "platform/bytes.h"

namespace board {

inline constexpr size_t kFlashBlockSize = 0x1000;

/// The chip that holds the firmware, by physical address.
class FlashChip {
 public:
  virtual Bytes Read(uint64_t address, size_t size) const = 0;
  /// Erases one block and programs `data`, which may be shorter or empty, into its start.
  virtual bool WriteBlock(uint64_t address, Bytes data) = 0;

 protected:
  ~FlashChip() = default;
};

/// The board's chip, which speaks the common flash interface's first command set.
FlashChip& BoardFlashChip();

}  // namespace board
