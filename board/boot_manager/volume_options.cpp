#include "board/boot_manager/volume_options.h"

#include "board/boot_manager/device_names.h"
#include "platform/algorithm.h"
#include "platform/disk.h"
#include "platform/driver_names.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

constexpr std::u16string_view kOurMark = u"UEFI: ";

// Optional data would be the plainer mark, but the loader receives that as its command line.
bool IsOurs(const LoadOption& option) {
  return option.description.starts_with(kOurMark) && option.path.Find<ACPI_HID_DEVICE_PATH>() &&
         !option.path.Contains(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
}

/// What the device says of itself, or else what its driver calls it.
std::u16string ModelOf(EFI_HANDLE device) {
  if (!device) return {};
  std::u16string model = DiskModelName(device);
  return model.empty() ? ControllerNameFromDrivers(device, nullptr) : model;
}

/// A card's driver names the interface that it makes for the card, whose path ends at the card's address. The boot
/// agents that the platform puts over that interface have no names of their own.
std::u16string CardNameOf(EFI_HANDLE loader) {
  const DevicePath path = DevicePath::Of(loader);
  const std::vector<DevicePathNode> nodes = path.Nodes();
  const auto address = std::find_if(nodes.begin(), nodes.end(), [](const DevicePathNode& node) {
    return node.Is(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP);
  });
  DevicePath rest;
  EFI_HANDLE interface = path.Part(0, address - nodes.begin() + 1).LocateHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid, &rest);
  EFI_HANDLE card = path.LocateHandle(EFI_PCI_IO_PROTOCOL::kGuid);
  std::u16string name = interface && rest.Empty() && card ? ControllerNameFromDrivers(card, interface) : u"";
  return name.empty() ? ControllerNameFromDrivers(loader, nullptr) : name;
}

/// A file system's own path leaves the choice of the file to the removable-media rule. A device that loads the file
/// itself, such as a network card's boot agent, is booted through its own path.
std::vector<LoadOption> BootableDevices() {
  std::vector<BootableDevice> found;
  const auto add = [&](EFI_HANDLE handle, const std::u16string& model) {
    DevicePath path = DevicePath::Of(handle);
    if (!path.Empty()) found.push_back({std::move(path), model});
  };
  for (EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid))
    add(volume, ModelOf(WholeDiskOf(DevicePath::Of(volume))));
  for (EFI_HANDLE loader : HandlesWith(EFI_LOAD_FILE_PROTOCOL::kGuid)) {
    if (!IsInstalledOn(loader, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) add(loader, CardNameOf(loader));
  }
  const std::vector<std::u16string> names = BootOptionNames(found);
  std::vector<LoadOption> devices;
  for (size_t i = 0; i < found.size(); ++i) devices.push_back({.description = names[i], .path = found[i].path});
  return devices;
}

}  // namespace

void SyncVolumeBootOptions() {
  std::vector<LoadOption> devices = BootableDevices();

  // A number that is given up now stays taken for this boot, or a new disk would inherit its place in "BootOrder".
  const std::vector<uint16_t> taken = OptionNumbers(ListVariables(), kBootPrefix);
  for (const uint16_t number : taken) {
    auto option = LoadOption::Parse(ReadOptionVariable(kBootPrefix, number));
    if (!option) continue;
    const auto device = std::find_if(devices.begin(), devices.end(), [&](auto& d) { return d.path == option->path; });
    if (device == devices.end()) {
      // An option that cannot be deleted or written is settled again at the next start.
      if (IsOurs(*option)) (void)WriteOptionVariable(kBootPrefix, number, {});
      continue;
    }
    // An option made before the device's name was known, or by an older firmware, gets the name it has now.
    if (IsOurs(*option) && option->description != device->description) {
      option->description = device->description;
      // An option that cannot be renamed keeps its old name until the next start renames it.
      (void)WriteOptionVariable(kBootPrefix, number, option->Serialize());
    }
    devices.erase(device);
  }

  uint16_t number = 0;
  for (const LoadOption& device : devices) {
    while (Contains(taken, number)) ++number;
    // A device whose option cannot be written is left out of this start's list, and offered again at the next.
    (void)WriteOptionVariable(kBootPrefix, number++, device.Serialize());
  }
}

}  // namespace board
