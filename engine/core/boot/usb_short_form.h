#pragma once

#include "platform/device_path.h"

namespace engine {

/// Whether the path names a USB device by its class or its serial number, rather than by its port.
bool IsUsbShortForm(const DevicePath& path);

/// The first file system with a loader on a device that such a path names, or null.
EFI_HANDLE FindUsbShortFormVolume(const DevicePath& path);

}  // namespace engine
