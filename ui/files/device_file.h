// The file layer: files of the firmware or of a volume, opened by path for reading, and files over bytes in memory.
#pragma once

#include <string_view>

#include "platform/memory.h"

namespace ui {

/// An open file, for reading.
class UI_FILE {
 public:
  virtual ~UI_FILE() = default;

  uint64_t Size() const { return size_; }
  uint64_t Position() const { return position_; }
  /// The count of bytes really read: fewer at the end of the file, none after a failure.
  size_t Read(MutableBytes buffer);
  /// Both fail, and leave the position, when it would lie past the end.
  bool Seek(uint64_t position);
  bool Skip(uint64_t count) { return count <= size_ - position_ && Seek(position_ + count); }

 protected:
  explicit UI_FILE(uint64_t size) : size_(size) {}

 private:
  /// The range lies inside the file.
  virtual size_t ReadAt(uint64_t position, MutableBytes buffer) = 0;

  uint64_t size_, position_ = 0;
};

/// Null for an empty buffer.
std::unique_ptr<UI_FILE> FileOver(Buffer contents);

/// The number in a device name such as "fs2".
std::optional<uint64_t> VolumeNumberIn(std::string_view device);

/// Opens "DEVICE:PATH"; null when that fails. A device's number is its place in the list of its kind, and the other
/// numbers are hexadecimal:
///
///   fs0:\dir\file       a file on a volume, which may also be named by the start of its label ("_" for a blank)
///   fv0:NAME[:TYPE]     a firmware file by GUID or name: its section of that type, or all of it for type 0
///   fv0:                the whole firmware volume
///   a:START[:LENGTH]    memory
///   b0:OFFSET[:LENGTH]  bytes of a block device
///   l0:                 what a load-file device gives
std::unique_ptr<UI_FILE> FsOpenPath(std::string_view name, uint8_t sectionType = 3);

}  // namespace ui
