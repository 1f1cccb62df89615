/*
 * Turns device paths into the texts by which boot options are listed. One walk over a path's nodes
 * gathers a Place, from which the text of the place and then the whole name are built. A list of
 * devices is named in two rounds: first without USB controllers, then again with them for USB
 * devices whose plain name also belongs to a device behind other PCI functions.
 */
#include "board/boot_manager/device_names.h"

#include "platform/print.h"

namespace board {
namespace {

// An empty list or optional means that the path has no such node.
struct Place {
  std::vector<PCI_DEVICE_PATH> functions;
  std::vector<uint8_t> usbPorts;
  std::optional<SATA_DEVICE_PATH> sata;
  std::optional<uint32_t> nvmeNamespace;
  std::optional<std::pair<uint16_t, uint16_t>> scsi;  ///< Target and unit.
  bool network = false;
  /// The platform's boot agents on a card: one for each version of IP, and for HTTP another.
  std::optional<uint8_t> ipVersion;
  bool http = false;
};

// Functions and USB ports pile up in path order, so bridges and hubs come before the device; of
// the single values, the last node of its kind wins.
Place PlaceIn(const DevicePath& path) {
  Place place;
  for (const DevicePathNode& node : path.Nodes()) {
    const Bytes payload = node.Payload();
    const auto field = [payload](size_t at, size_t size) {
      return NumberIn(Slice(payload, at, size).value_or(Bytes()));
    };
    if (const auto function = node.As<PCI_DEVICE_PATH>()) place.functions.push_back(*function);
    if (const auto usb = node.As<USB_DEVICE_PATH>()) place.usbPorts.push_back(usb->ParentPortNumber);
    if (const auto sata = node.As<SATA_DEVICE_PATH>()) place.sata = sata;
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP)) place.nvmeNamespace = field(0, 4);
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_SCSI_DP)) place.scsi = {field(0, 2), field(2, 2)};
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP)) place.network = true;
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_IPv4_DP)) place.ipVersion = 4;
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_IPv6_DP)) place.ipVersion = 6;
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_URI_DP)) place.http = true;
  }
  return place;
}

// The single function matters: a card's controller that is also device 0x11 but sits behind a
// bridge has two functions in its path, and its ports are not the board's connectors.
bool IsBoardSataController(std::span<const PCI_DEVICE_PATH> functions) {
  return functions.size() == 1 && functions[0].Device == kBoardSataController.Device &&
         functions[0].Function == kBoardSataController.Function;
}

std::u16string FunctionsText(std::span<const PCI_DEVICE_PATH> functions) {
  std::u16string text;
  for (const PCI_DEVICE_PATH& function : functions)
    text += Format(text.empty() ? u"PCI %X.%X" : u"/%X.%X", function.Device, function.Function);
  return text;
}

}  // namespace

// People count ports from 1.
std::u16string DevicePlaceText(const DevicePath& path, bool withUsbController) {
  const Place place = PlaceIn(path);
  if (!place.usbPorts.empty()) {
    std::u16string text = u"USB";
    // Three is the length of "USB", so the first port follows a space and later ones a dot: ports
    // 0 and 2 give "USB 1.3".
    for (const uint8_t port : place.usbPorts) text += Format(text.size() == 3 ? u" %d" : u".%d", port + 1);
    return withUsbController && !place.functions.empty() ? FunctionsText(place.functions) + u" " + text : text;
  }
  if (place.sata && IsBoardSataController(place.functions)) return Format(u"SATA6G_%d", place.sata->HBAPortNumber + 1);

  std::u16string text = FunctionsText(place.functions);
  const auto add = [&text](const std::u16string& link) { text += text.empty() ? link : u" " + link; };
  if (place.sata) add(Format(u"SATA %d", place.sata->HBAPortNumber + 1));
  // The first namespace goes without a number.
  if (place.nvmeNamespace) add(*place.nvmeNamespace > 1 ? Format(u"NVMe %d", *place.nvmeNamespace) : u"NVMe");
  if (place.scsi) add(Format(u"SCSI %d.%d", place.scsi->first, place.scsi->second));
  return text;
}

std::u16string BootOptionName(const DevicePath& path, std::u16string_view model, bool withUsbController) {
  const Place place = PlaceIn(path);
  // SyncVolumeBootOptions knows its own options by this mark and the space that the first part
  // adds; with another mark it would no longer rename or delete those already stored.
  std::u16string name = u"UEFI:";
  const auto add = [&name](std::u16string_view part) {
    if (!part.empty()) name += u" " + std::u16string(part);
  };
  add(DevicePlaceText(path, withUsbController));
  // A URI node changes PXE to HTTP only beside an IP node; without one, neither is named.
  if (place.ipVersion) add(Format(u"%s IPv%d", place.http ? u"HTTP" : u"PXE", *place.ipVersion));
  add(!model.empty() ? model : place.network ? u"Network" : u"Disk");
  return name;
}

std::vector<std::u16string> BootOptionNames(std::span<const BootableDevice> devices) {
  std::vector<std::u16string> plain, names;
  for (const BootableDevice& device : devices) plain.push_back(BootOptionName(device.path, device.model));
  const auto controllerOf = [](const BootableDevice& device) { return FunctionsText(PlaceIn(device.path).functions); };
  for (size_t one = 0; one < devices.size(); ++one) {
    bool twin = false;
    // Two volumes of one stick share both name and controller, so the longer name would not tell
    // them apart. For the same reason a device is never its own twin.
    for (size_t other = 0; other < devices.size() && !twin; ++other)
      twin = plain[other] == plain[one] && controllerOf(devices[other]) != controllerOf(devices[one]);
    const bool onUsb = !PlaceIn(devices[one].path).usbPorts.empty();
    names.push_back(twin && onUsb ? BootOptionName(devices[one].path, devices[one].model, true) : plain[one]);
  }
  return names;
}

}  // namespace board
