// What a disk says about itself.
#pragma once

#include <string>

#include "platform/device_path.h"
#include "platform/memory.h"

/// The whole disk on which a path ends, also when the path names a partition or a file; null when there is none.
EFI_HANDLE WholeDiskOf(const DevicePath& path);

/// A drive's answer to IDENTIFY.
class AtaIdentity {
 public:
  static std::optional<AtaIdentity> Of(EFI_HANDLE disk);

  std::u16string Model() const;
  bool IsPacketDevice() const;
  /// In bytes.
  uint64_t Capacity() const;

 private:
  /// The number that `count` words hold.
  uint64_t Words(size_t first, size_t count = 1) const;

  Buffer data_;
};

/// The model name from the disk's ATA or SCSI identification; empty when it gives none.
std::u16string DiskModelName(EFI_HANDLE disk);
