#include "engine/core/boot/device_path_text.h"

#include "platform/print.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr int Kind(uint8_t type, uint8_t subType) { return type << 8 | subType; }

std::u16string PartitionText(const HARDDRIVE_DEVICE_PATH& partition) {
  constexpr uint8_t kMbrSignature = 1, kGuidSignature = 2;
  const uint32_t number = partition.PartitionNumber;
  if (partition.SignatureType == kMbrSignature)
    return Format(u"HD(Part%d,Sig%08X)", number, *ReadAt<uint32_t>(partition.Signature));
  if (partition.SignatureType == kGuidSignature)
    return Format(u"HD(Part%d,Sig%g)", number, *ReadAt<EFI_GUID>(partition.Signature));
  return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.MBRType, partition.SignatureType);
}

std::u16string NodeText(const DevicePathNode& node) {
  const Bytes payload = node.Payload();
  const auto field = [payload](size_t at, size_t size) { return NumberIn(Slice(payload, at, size).value_or(Bytes())); };
  const EFI_GUID vendor = ReadAt<EFI_GUID>(payload).value_or(EFI_GUID{});
  if (node.Type() == ACPI_DEVICE_PATH) return {};
  if (node.Type() == UINT8_MAX) return u"|";
  if (const auto partition = node.As<HARDDRIVE_DEVICE_PATH>()) return PartitionText(*partition);
  switch (Kind(node.Type(), node.SubType())) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCI_DP): return Format(u"PCI(%X|%X)\\", field(1, 1), field(0, 1));
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP): return Format(u"Pccard(Socket %x)\\", field(0, 1));
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP): return Format(u"VenHw(%g)\\", vendor);
    case Kind(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP):
      return Format(u"ATA(%s,%s)\\", field(0, 1) ? u"Sec" : u"Pri", field(1, 1) ? u"Sl" : u"Ma");
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP): return Format(u"SCSI(%x,%x)\\", field(0, 2), field(2, 2));
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP): return Format(u"USB(%x,%x)\\", field(0, 1), field(1, 1));
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP): return Format(u"VenMsg(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP): return Format(u"CDROM(Entry%x)\\", field(0, 4));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP): return Format(u"VenMedia(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP): return TextIn(payload);
    default: return Format(u"DevicePath(Type %x, SubType %x)", node.Type(), node.SubType());
  }
}

}  // namespace

std::u16string DevicePathToDisplayText(const DevicePath& path) {
  constexpr size_t kLongestText = 511;
  std::u16string text;
  for (const DevicePathNode& node : path.Nodes()) text += NodeText(node);
  return text.substr(0, kLongestText);
}

}  // namespace engine
