#pragma once

#include <string>
#include <vector>

#include "platform/device_path.h"

namespace frontend {

/// A line for each of the board's SATA ports, with the model and size of its drive.
std::vector<std::u16string> BuildSataPortTexts();

/// Whether the path leads through a SATA or NVMe controller other than the chipset's own.
bool IsAddInStorageController(const DevicePath& path);

}  // namespace frontend
