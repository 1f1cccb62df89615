// What a disk says about itself.
#pragma once

#include <string>

#include "platform/device_path.h"

/// The whole disk on which a path ends, also when the path names a partition or a file; null when there is none.
EFI_HANDLE WholeDiskOf(const DevicePath& path);

/// The model name from the disk's ATA or SCSI identification; empty when it gives none.
std::u16string DiskModelName(EFI_HANDLE disk);
