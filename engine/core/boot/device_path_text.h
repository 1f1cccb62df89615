#pragma once

#include "platform/device_path.h"

namespace engine {

/// A short form of the path, of at most 511 characters.
std::u16string DevicePathToDisplayText(const DevicePath& path);

}  // namespace engine
