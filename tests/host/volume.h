// Disks with a file system in memory.
#pragma once

#include <map>

#include "platform/device_path.h"
#include "platform/uefi/file.h"

namespace host {

/// Lives until the process ends.
struct Volume : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  /// By full path, such as u"\\EFI\\a.efi". A folder exists while a file is in it.
  std::map<std::u16string, std::vector<uint8_t>> files;
  std::u16string label;
  size_t capacity = 64 << 20;
  bool readOnly = false;
  /// Every access fails from now on.
  bool pulled = false;
  /// The stick is pulled once this many more bytes have been written.
  size_t pulledAfter = SIZE_MAX;
  /// The stick is pulled as soon as a file has been removed.
  bool pulledOnDelete = false;
  size_t openFiles = 0;

  DevicePath path;
  EFI_HANDLE disk = nullptr;
  EFI_HANDLE handle = nullptr;  ///< The partition's.
};

/// A disk at `diskPath` with one partition.
Volume& AddVolume(const DevicePath& diskPath, uint64_t megabytes = 64);
Volume& AddUsbStick(uint8_t port = 1);
Volume& AddSataDisk(uint16_t port = 0);

}  // namespace host
