// Bytes whose number is not known before they have all come.
#pragma once

#include "platform/memory.h"

namespace update {

class GrowingBuffer {
 public:
  explicit GrowingBuffer(size_t limit, size_t first = kFirstSize) : limit_(limit), first_(first) {}

  /// Room for one more byte at least, after what is there. EFI_BAD_BUFFER_SIZE once the limit is reached.
  [[nodiscard]] EFI_STATUS Room(MutableBytes& room) {
    if (used_ == buffer_.size()) {
      if (used_ >= limit_) return EFI_BAD_BUFFER_SIZE;
      if (!buffer_.Resize(std::min(limit_, std::max(first_, used_ * 2)))) return EFI_OUT_OF_RESOURCES;
    }
    room = MutableBytes(buffer_).subspan(used_);
    return EFI_SUCCESS;
  }

  /// Takes `count` bytes of the room as filled.
  void Filled(size_t count) { used_ += count; }

  [[nodiscard]] EFI_STATUS Append(Bytes bytes) {
    while (!bytes.empty()) {
      MutableBytes room;
      RETURN_IF_ERROR(Room(room));
      const size_t copied = CopyBytes(room, bytes);
      Filled(copied);
      bytes = bytes.subspan(copied);
    }
    return EFI_SUCCESS;
  }

  size_t size() const { return used_; }

  Buffer Take() {
    buffer_.Truncate(std::exchange(used_, 0));
    return std::move(buffer_);
  }

 private:
  static constexpr size_t kFirstSize = 64 << 10;

  size_t limit_, first_, used_ = 0;
  Buffer buffer_;
};

}  // namespace update
