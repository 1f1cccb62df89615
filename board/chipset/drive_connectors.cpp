#include "board/chipset/chipset.h"
#include "board/chipset/processor.h"
#include "platform/algorithm.h"
#include "platform/chipset.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/contracts/system_info.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

using chipset::PciFunction;

// Configuration registers, and what they hold.
constexpr uint32_t kIdentity = 0x00, kClassCode = 0x08, kSubclass = 0x0A, kSecondaryBus = 0x19;
constexpr uint8_t kIdeSubclass = 0x01;
constexpr uint16_t kSataClass = 0x0106, kNvmeClass = 0x0108;

constexpr uint8_t kChipsetSataFunction = 1;
constexpr uint32_t kChipsetSataIdentities[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43BD1022, 0x43C81022};
/// The connector to which each AHCI port of the chipset is wired.
constexpr uint8_t kChipsetConnectors[] = {0, 1, 4, 5, 2, 3, 6, 7};

struct ProcessorLayout {
  uint32_t family;
  /// Where the paths to the processor's own ports start, and the controller's function if that is a bridge.
  PciFunction ownPorts;
  std::optional<uint8_t> functionBehindBridge;
  PciFunction chipsetBridge;
};

constexpr ProcessorLayout kLayouts[] = {
    {0x660F00, {0, 0x11, 0}, std::nullopt, {0, 2, 4}},
    {0x800F00, {0, 8, 1}, 2, {0, 1, 3}},
    {0x810F00, {0, 8, 2}, 0, {0, 1, 2}},
    {0x870F00, {0, 8, 3}, 0, {0, 1, 3}},
};

const ProcessorLayout* LayoutOfProcessor() {
  const auto family = DesktopProcessorFamily();
  return family ? FindBy(kLayouts, &ProcessorLayout::family, *family) : nullptr;
}

PciFunction Behind(PciFunction bridge, uint8_t function) {
  return {chipset::Read8(bridge.Address(kSecondaryBus)), 0, function};
}

/// The platform counts the processor's bridges: five on device 2, then seven on device 1.
std::optional<PciFunction> ChipsetController() {
  constexpr uint8_t kOnSecondDevice = 5, kBridgeCount = 12;
  const auto* info = Locate<FCH_INFO_PROTOCOL>();
  if (!info || !info->Chipset || info->Chipset->BridgeIndex >= kBridgeCount) return std::nullopt;
  const uint8_t index = info->Chipset->BridgeIndex;
  const PciFunction bridge = index < kOnSecondDevice
                                 ? PciFunction{0, 2, static_cast<uint8_t>(index + 1)}
                                 : PciFunction{0, 1, static_cast<uint8_t>(index - kOnSecondDevice + 1)};
  return Behind(bridge, kChipsetSataFunction);
}

/// The connectors alternate between the two channels. The second controller of a pair has the upper four.
size_t IdeConnector(uint32_t channel, uint32_t device, uint8_t pciFunction) {
  constexpr uint8_t kUpperController = 5;
  constexpr size_t kPerController = 4;
  size_t port = device + size_t{2} * channel;
  if (port == 1 || port == 2) port = 3 - port;
  return pciFunction == kUpperController ? port + kPerController : port;
}

/// Whether the path leads through a SATA or NVMe controller other than the chipset's own.
bool IsAddInStorageController(const DevicePath& path) {
  auto* pci = ProtocolOn<EFI_PCI_IO_PROTOCOL>(path.LocateHandle(EFI_PCI_IO_PROTOCOL::kGuid));
  const auto place = pci ? chipset::LocationOf(*pci) : std::nullopt;
  if (!place) return false;
  if (place->device == 0 && place->function == kChipsetSataFunction &&
      Contains(kChipsetSataIdentities, chipset::Read32(place->Address(kIdentity))))
    return false;
  const uint16_t kind = chipset::Read32(place->Address(kClassCode)) >> 16;
  return kind == kSataClass || kind == kNvmeClass;
}

/// Nothing for a drive that is not on one of the board's own connectors.
std::optional<size_t> ConnectorOf(EFI_HANDLE drive, const ProcessorLayout& layout) {
  const DevicePath path = DevicePath::Of(drive);
  const auto first = path.Find<PCI_DEVICE_PATH>();
  if (!first || !path.Contains(MESSAGING_DEVICE_PATH, MSG_SATA_DP)) return std::nullopt;

  const PciFunction start{0, first->Device, first->Function};
  const bool onChipset = start == layout.chipsetBridge;
  std::optional<PciFunction> controller;
  if (onChipset && !IsAddInStorageController(path)) controller = ChipsetController();
  if (start == layout.ownPorts)
    controller = layout.functionBehindBridge ? Behind(start, *layout.functionBehindBridge) : start;

  auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(drive);
  uint32_t channel = 0, device = 0;
  if (!controller || !info || EFI_ERROR(info->WhichIde(info, &channel, &device))) return std::nullopt;
  if (chipset::Read8(controller->Address(kSubclass)) == kIdeSubclass)
    return IdeConnector(channel, device, start.function);
  if (!onChipset) return channel;
  return channel < std::size(kChipsetConnectors) ? std::optional<size_t>(kChipsetConnectors[channel]) : std::nullopt;
}

/// The device id in the upper half, the vendor's in the lower.
uint32_t ControllerId(const DevicePath& path) {
  auto* controller = ProtocolOn<EFI_PCI_IO_PROTOCOL>(path.LocateHandle(EFI_PCI_IO_PROTOCOL::kGuid));
  uint32_t id = 0;
  if (controller) controller->ReadConfiguration(controller, EFI_PCI_IO_PROTOCOL::kWidth32, 0, 1, &id);
  return id;
}

/// The boot options know the chipset's controllers by one fewer id than the dashboard does.
std::optional<size_t> PortOnController(const PCI_DEVICE_PATH& place, uint32_t id, size_t channel) {
  constexpr uint32_t kChipsets[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
  constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};
  constexpr uint8_t kHubDevice = 0x11;
  if (place.Device == 0 && place.Function == kChipsetSataFunction && Contains(kChipsets, id))
    return channel < std::size(kChipsetConnectors) ? std::optional<size_t>(kChipsetConnectors[channel]) : std::nullopt;
  const bool inProcessor =
      place.Device == 0 && (place.Function == 0 || place.Function == 2) && Contains(kProcessorControllers, id >> 16);
  return inProcessor || (place.Device == kHubDevice && place.Function == 0) ? std::optional(channel) : std::nullopt;
}

/// By the last PCI node of the disk's path, and the last messaging one.
std::optional<size_t> BootOptionPort(EFI_HANDLE disk) {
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

[[nodiscard]] EFI_STATUS Answer(std::optional<size_t> found, uint32_t* place) {
  if (!found) return EFI_NOT_FOUND;
  *place = static_cast<uint32_t>(*found);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GetPortIndex(EFI_HANDLE disk, uint32_t* port) { return Answer(BootOptionPort(disk), port); }

[[nodiscard]] EFI_STATUS GetConnector(EFI_HANDLE drive, uint32_t* connector) {
  const ProcessorLayout* layout = LayoutOfProcessor();
  return Answer(layout ? ConnectorOf(drive, *layout) : std::nullopt, connector);
}

/// Those that the dashboard lists, SATA6G_1 to SATA6G_4; a drive on another is listed on none.
constexpr uint32_t kConnectorCount = 4;

SATA_CONNECTOR_PROTOCOL gConnectors{Exported<GetConnector>, Exported<GetPortIndex>, kConnectorCount};

}  // namespace

EFI_STATUS InstallSataConnectors() { return InstallProtocol(gConnectors); }

}  // namespace board
