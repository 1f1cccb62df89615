#include "engine/core/maker/drive_names.h"

#include "engine/core/boot/boot_options.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/strings.h"
#include "platform/disk.h"
#include "platform/driver_names.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "platform/uefi/pci.h"

namespace engine {
namespace {

/// The device id in the upper half, the vendor's in the lower.
uint32_t ControllerId(const DevicePath& path) {
  auto* controller = ProtocolOn<EFI_PCI_IO_PROTOCOL>(path.LocateHandle(EFI_PCI_IO_PROTOCOL::kGuid));
  uint32_t id = 0;
  if (controller) controller->ReadConfiguration(controller, EFI_PCI_IO_PROTOCOL::kWidth32, 0, 1, &id);
  return id;
}

std::optional<size_t> PortOnController(const PCI_DEVICE_PATH& place, uint32_t id, size_t channel) {
  constexpr uint32_t kChipsets[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
  constexpr size_t kChipsetPorts[] = {0, 1, 4, 5, 2, 3, 6, 7};
  constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};
  constexpr uint8_t kHubDevice = 0x11;
  if (place.Device == 0 && place.Function == 1 && Contains(kChipsets, id))
    return channel < std::size(kChipsetPorts) ? std::optional(kChipsetPorts[channel]) : std::nullopt;
  const bool inProcessor =
      place.Device == 0 && (place.Function == 0 || place.Function == 2) && Contains(kProcessorControllers, id >> 16);
  return inProcessor || (place.Device == kHubDevice && place.Function == 0) ? std::optional(channel) : std::nullopt;
}

}  // namespace

std::u16string GetDiskModelName(EFI_HANDLE disk) {
  constexpr size_t kLongestName = 100;
  const DevicePath path = DevicePath::Of(disk);
  std::u16string name = ControllerNameFromDrivers(disk, nullptr);
  for (size_t count = path.NodeCount(); name.empty() && count-- > 1;) {
    if (EFI_HANDLE parent = path.Part(0, count).LocateHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid))
      name = ControllerNameFromDrivers(parent, disk);
  }
  return name.substr(0, name.find_last_not_of(u' ', kLongestName - 1) + 1);
}

std::optional<size_t> GetSataPortIndex(EFI_HANDLE disk) {
  constexpr size_t kIdePorts = 6;
  constexpr uint8_t kSecondIdeFunction = 5;
  const DevicePath path = DevicePath::Of(disk);
  std::optional<PCI_DEVICE_PATH> place;
  std::optional<uint8_t> link;
  for (const DevicePathNode& node : path.Nodes()) {
    if (const auto pci = node.As<PCI_DEVICE_PATH>()) place = pci;
    if (node.Type() == MESSAGING_DEVICE_PATH) link = node.SubType();
  }
  auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0, device = 0;
  if (!place || !link || link == MSG_NVME_NAMESPACE_DP || !info || EFI_ERROR(info->WhichIde(info, &channel, &device)))
    return std::nullopt;
  if (link != MSG_ATAPI_DP) return PortOnController(*place, ControllerId(path), channel);
  const size_t port = channel + size_t{2} * device + (place->Function == kSecondIdeFunction ? 4 : 0);
  return port < kIdePorts ? std::optional(port) : std::nullopt;
}

std::optional<std::u16string> BuildDriveOptionName(const DevicePath& path, std::u16string_view name) {
  const auto whole = ExpandHardDriveShortPath(path);
  if (!whole) return std::nullopt;
  if (!whole->LocateHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) return Format(Text(Str::DriveNotPresent), name);
  EFI_HANDLE disk = WholeDiskOf(*whole);
  if (!disk) return std::nullopt;
  const std::u16string model = GetDiskModelName(disk);
  if (const auto port = GetSataPortIndex(disk)) return Format(u"%s (SATA6G_%d: %s)", name, *port + 1, model);
  return model.empty() ? std::u16string(name) : Format(u"%s (%s)", name, model);
}

void RenameDriveBootOptions() {
  for (BOOT_OPTION& option : BootOptionList.options)
    option.name = BuildDriveOptionName(option.path, option.name).value_or(option.name);
}

}  // namespace engine
