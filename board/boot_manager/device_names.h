// How the board names the boot options that it makes: the bus and the place of the device, then the device.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/device_path.h"

namespace board {

/// The function of the board's own SATA controller, to whose ports the connectors SATA6G_1 on are wired.
inline constexpr PCI_DEVICE_PATH kBoardSataController{.Function = 0, .Device = 0x11};

/// "SATA6G_2", "USB 1.3", "PCI 1C.0/0.0 NVMe": the same in every language. Empty when the path names no place. A USB
/// place names its controller only when asked: "PCI 2.0 USB 1.3".
std::u16string DevicePlaceText(const DevicePath& path, bool withUsbController = false);

/// "UEFI: SATA6G_2 NORV SSD S300". Without a model the kind of the device stands in.
std::u16string BootOptionName(const DevicePath& path, std::u16string_view model, bool withUsbController = false);

struct BootableDevice {
  DevicePath path;
  std::u16string model;
};

/// Their `BootOptionName`s, in order; USB devices on different controllers that would be named alike, such as two
/// sticks of one model in the first port of each, name their controllers too.
std::vector<std::u16string> BootOptionNames(std::span<const BootableDevice> devices);

}  // namespace board
