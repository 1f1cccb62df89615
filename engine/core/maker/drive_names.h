// Naming a disk by its port and model.
#pragma once

#include "platform/device_path.h"

namespace engine {

/// The name of an option that points at a partition, with the disk added; nothing when it is to stay as it is.
std::optional<std::u16string> BuildDriveOptionName(const DevicePath& path, std::u16string_view name);

/// What the disk's drivers call it; empty when none does.
std::u16string GetDiskModelName(EFI_HANDLE disk);

/// Counted from 0, as the board numbers its ports; nothing for a disk on any other controller, or without the board.
std::optional<size_t> GetSataPortIndex(EFI_HANDLE disk);

}  // namespace engine
