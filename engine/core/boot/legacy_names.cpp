// Names for legacy devices whose option ROM gives none.
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/strings.h"
#include "platform/algorithm.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"

namespace engine {
namespace {

constexpr size_t kLongestName = 50;

bool IsSataDrive(const BbsInfo& bbs, uint16_t index) {
  constexpr size_t kSataCapabilitiesAt = 76 * sizeof(uint16_t);
  constexpr uint16_t kSataSpeeds = 0x0006;
  if (index == 0 || (index - 1U) / 2 >= bbs.drives.size()) return false;
  const uint16_t word = *ReadAt<uint16_t>(bbs.drives[(index - 1) / 2].Identify[(index - 1) % 2], kSataCapabilitiesAt);
  return word != UINT16_MAX && (word & kSataSpeeds);
}

std::u16string AtaLocation(size_t channel, bool sata) {
  constexpr const char16_t* kPlaces[] = {u"Primary Master", u"Primary Slave", u"Secondary Master", u"Secondary Slave"};
  if (channel >= std::size(kPlaces)) return {};
  return sata ? Format(u"SATA %d", channel) : kPlaces[channel];
}

std::u16string UsbClassLocation(uint64_t deviceClass) {
  constexpr uint8_t kPhysical = 5, kMassStorage = 8;
  return Format(u"USB %xh - %s Device", deviceClass,
                deviceClass == kPhysical      ? u"Physical"
                : deviceClass == kMassStorage ? u"Mass Storage"
                                              : u"Class");
}

std::optional<std::u16string> LocationOf(const DevicePathNode& node, bool sata) {
  // Offsets count from the end of the node's header.
  const auto field = [&node](size_t at, size_t size) {
    return NumberIn(Slice(node.Payload(), at, size).value_or(Bytes()));
  };
  if (node.Type() != MESSAGING_DEVICE_PATH) return std::nullopt;
  switch (node.SubType()) {
    case MSG_ATAPI_DP: return AtaLocation(field(0, 1) * 2 + field(1, 1), sata);
    case MSG_SCSI_DP: return Format(u"SCSI %d LUN %d", field(0, 2), field(2, 2));
    case MSG_FIBRECHANNEL_DP: return Format(u"Fibre Channel %ld LUN %ld", field(4, 8), field(12, 8));
    case MSG_1394_DP: return u"1394 Device";
    case MSG_USB_DP: return Format(u"USB %d", field(0, 1));
    case MSG_I2O_DP: return Format(u"I20 (Tid: %x)", field(0, 4));
    case MSG_INFINIBAND_DP: return Format(u"InfiniBand Device %ld", field(36, 8));
    case MSG_VENDOR_DP: return u"Vendor Specific Device";
    case MSG_MAC_ADDR_DP: return Format(u"Mac: %012X", __builtin_bswap64(field(0, 6)) >> 16);
    case MSG_IPv4_DP: return Format(u"Network IPv4 Device %d", field(8, 2));
    case MSG_IPv6_DP: return Format(u"Network IPv6 Device %d", field(32, 2));
    case MSG_UART_DP: return Format(u"UART Device (Baud Rate: %ld)", field(4, 8));
    case MSG_USB_CLASS_DP: return UsbClassLocation(field(4, 1));
    case MSG_DEVICE_LOGICAL_UNIT_DP: return Format(u"USB Logical Device %d", field(0, 1));
    case MSG_SATA_DP: return Format(u"USB SATA Device %d", field(0, 2));
    case MSG_ISCSI_DP: return Format(u"USB iSCSI Device %ld", field(4, 8));
    default: return std::nullopt;
  }
}

/// The last link of the path decides.
std::u16string GetDeviceLocationText(const DevicePath& path, bool sata) {
  std::u16string text;
  for (const DevicePathNode& node : path.Nodes()) text = LocationOf(node, sata).value_or(text);
  return text.empty() ? Text(Str::UnknownDevice) : text;
}

std::u16string TypeText(BbsType type) {
  switch (type) {
    case BbsType::Floppy: return u"FDD";
    case BbsType::HardDisk: return u"HDD";
    case BbsType::CdRom: return u"CD/DVD ROM";
    case BbsType::Usb: return u"USB";
    case BbsType::Network: return u"Embedded Network";
    case BbsType::Bev: return u"BEV";
  }
  return Text(Str::UnknownDevice);
}

/// A disk that only the legacy BIOS drives has a node with its PCI place and drive number.
DevicePath FindLegacyDisk(const BBS_TABLE& device) {
  constexpr uint8_t kLegacyDiskNode = 9;
  const auto wanted =
      ByteWriter().U8(device.Bus).U8(device.Device).U8(device.Function).U64(device.AssignedDriveNumber).Take();
  for (EFI_HANDLE handle : HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    DevicePath path = DevicePath::Of(handle);
    for (const DevicePathNode& node : path.Nodes()) {
      if (node.Is(BBS_DEVICE_PATH, kLegacyDiskNode) &&
          SameBytes(Slice(node.Payload(), 0, wanted.size()).value_or(Bytes()), wanted))
        return path;
    }
  }
  return {};
}

}  // namespace

std::u16string LegacyDeviceName(const BbsInfo& bbs, uint16_t index) {
  const BBS_TABLE device = *bbs.Find(index);
  DevicePath path = bbs.PathOf(index);
  const uint32_t description = device.DescStringSegment * 16 + device.DescStringOffset;
  std::u16string name = description != 0 ? Widen(AsciiIn(hardware::PhysicalMemory(description, kLongestName)))
                                         : Format(u"%s %s", GetDeviceLocationText(path, IsSataDrive(bbs, index)),
                                                  TypeText(device.DeviceType));
  if (path.Empty() && device.DeviceType != BbsType::CdRom) path = FindLegacyDisk(device);
  if (const std::u16string size = GetBootDeviceSizeText(path); !size.empty())
    name = Format(u"%s %s ", name.substr(0, name.find_last_not_of(u' ') + 1), size);
  return name.substr(0, kLongestName);
}

}  // namespace engine
