#include "board/boot_manager/device_names.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace board {
namespace {

DevicePath Root() { return DevicePath().AppendNode(ACPI_HID_DEVICE_PATH{.HID = 0x0A0341D0}); }
DevicePath Pci(uint8_t device, uint8_t function = 0) {
  return DevicePath().AppendNode(PCI_DEVICE_PATH{.Function = function, .Device = device});
}
DevicePath Sata(uint16_t port) {
  return DevicePath().AppendNode(SATA_DEVICE_PATH{.HBAPortNumber = port, .PortMultiplierPortNumber = 0xFFFF});
}
DevicePath Usb(uint8_t port) { return DevicePath().AppendNode(USB_DEVICE_PATH{.ParentPortNumber = port}); }
DevicePath Nvme(uint32_t space) {
  return DevicePath().Append(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP, ByteWriter().U32(space).U64(0).View());
}
DevicePath Node(uint8_t subType, size_t size = 0) {
  return DevicePath().Append(MESSAGING_DEVICE_PATH, subType, std::vector<uint8_t>(size));
}
DevicePath Partition() { return DevicePath().AppendNode(HARDDRIVE_DEVICE_PATH{.PartitionNumber = 1}); }
DevicePath Mac() { return DevicePath().AppendNode(MAC_ADDR_DEVICE_PATH{.MacAddress = {0x52, 0x54}, .IfType = 1}); }

DevicePath Path(std::initializer_list<DevicePath> nodes) {
  DevicePath path = Root();
  for (const DevicePath& node : nodes) path.Append(node);
  return path;
}

TEST(DeviceNames, EveryOptionNamesItsBusAndPlaceBeforeTheDevice) {
  const struct {
    const char* what;
    DevicePath path;
    std::u16string_view model, name;
  } cases[] = {
      {"board's SATA port", Path({Pci(0x11), Sata(1), Partition()}), u"QEMU HARDDISK", u"UEFI: SATA6G_2 QEMU HARDDISK"},
      {"USB stick, same model", Path({Pci(1), Usb(1), Partition()}), u"QEMU HARDDISK", u"UEFI: USB 2 QEMU HARDDISK"},
      {"USB behind a hub", Path({Pci(1), Usb(0), Usb(3), Partition()}), u"Stick", u"UEFI: USB 1.4 Stick"},
      {"another SATA controller", Path({Pci(0x1F, 2), Sata(0), Partition()}), u"SSD", u"UEFI: PCI 1F.2 SATA 1 SSD"},
      {"SATA behind a bridge", Path({Pci(0x1C), Pci(0), Sata(0)}), u"SSD", u"UEFI: PCI 1C.0/0.0 SATA 1 SSD"},
      {"NVMe", Path({Pci(2), Nvme(1), Partition()}), u"QEMU NVMe Ctrl", u"UEFI: PCI 2.0 NVMe QEMU NVMe Ctrl"},
      {"NVMe, second namespace", Path({Pci(2), Nvme(2), Partition()}), u"X", u"UEFI: PCI 2.0 NVMe 2 X"},
      {"virtio disk, no model", Path({Pci(3), Partition()}), u"", u"UEFI: PCI 3.0 Disk"},
      {"SCSI", Path({Pci(6), Node(MSG_SCSI_DP, 4), Partition()}), u"", u"UEFI: PCI 6.0 SCSI 0.0 Disk"},
      {"card's own boot agent", Path({Pci(4), Mac()}), u"iPXE 82574l", u"UEFI: PCI 4.0 iPXE 82574l"},
      {"card without a name", Path({Pci(4), Mac()}), u"", u"UEFI: PCI 4.0 Network"},
      {"platform's PXE", Path({Pci(4), Mac(), Node(MSG_IPv4_DP, 23)}), u"Card", u"UEFI: PCI 4.0 PXE IPv4 Card"},
      {"platform's HTTP boot", Path({Pci(4), Mac(), Node(MSG_IPv6_DP, 56), Node(MSG_URI_DP)}), u"Card",
       u"UEFI: PCI 4.0 HTTP IPv6 Card"},
      {"no place at all", DevicePath::File(u"x"), u"", u"UEFI: Disk"},
  };
  for (const auto& c : cases) EXPECT_EQ(BootOptionName(c.path, c.model), c.name) << c.what;
}

TEST(DeviceNames, UsbDevicesThatWouldBeNamedAlikeNameTheirControllers) {
  const BootableDevice devices[] = {
      {Path({Pci(1), Usb(0), Partition()}), u"QEMU HARDDISK"},
      {Path({Pci(2), Usb(0), Partition()}), u"QEMU HARDDISK"},
      {Path({Pci(1), Usb(1), Partition()}), u"QEMU HARDDISK"},
      {Path({Pci(2), Usb(1), Partition()}), u"Stick"},
      {Path({Pci(0x11), Sata(0), Partition()}), u"QEMU HARDDISK"},
  };
  EXPECT_EQ(BootOptionNames(devices),
            (std::vector<std::u16string>{u"UEFI: PCI 1.0 USB 1 QEMU HARDDISK", u"UEFI: PCI 2.0 USB 1 QEMU HARDDISK",
                                         u"UEFI: USB 2 QEMU HARDDISK", u"UEFI: USB 2 Stick",
                                         u"UEFI: SATA6G_1 QEMU HARDDISK"}));
  const BootableDevice partitions[] = {{Path({Pci(1), Usb(0), Partition()}), u"Stick"},
                                       {Path({Pci(1), Usb(0), Partition()}).Append(Partition()), u"Stick"}};
  EXPECT_EQ(BootOptionNames(partitions), (std::vector<std::u16string>(2, u"UEFI: USB 1 Stick")))
      << "the controller tells apart only what lies on different ones";
}

}  // namespace
}  // namespace board
