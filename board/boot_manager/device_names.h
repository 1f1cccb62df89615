// How the board names the boot options that it makes: the bus and the place of the device, then the device.
#pragma once

#include <string>

#include "platform/device_path.h"

namespace board {

/// The function of the board's own SATA controller, to whose ports the connectors SATA6G_1 on are wired.
inline constexpr PCI_DEVICE_PATH kBoardSataController{.Function = 0, .Device = 0x11};

/// "SATA6G_2", "USB 1.3", "PCI 1C.0/0.0 NVMe": the same in every language. Empty when the path names no place.
std::u16string DevicePlaceText(const DevicePath& path);

/// "UEFI: SATA6G_2 NORV SSD S300". Without a model the kind of the device stands in.
std::u16string BootOptionName(const DevicePath& path, std::u16string_view model);

}  // namespace board
