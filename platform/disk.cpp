#include "platform/disk.h"

#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"

namespace {

std::u16string Printable(Bytes field) { return Widen(Trimmed(AsciiIn(field))); }

std::u16string AtaModel(EFI_DISK_INFO_PROTOCOL& info) {
  constexpr size_t kModelAt = 54, kModelSize = 40;
  uint8_t identify[512] = {};
  uint32_t size = sizeof identify;
  if (EFI_ERROR(info.Identify(&info, identify, &size))) return {};
  const MutableBytes model = MutableBytes(identify).subspan(kModelAt, kModelSize);
  for (size_t i = 0; i < model.size(); i += 2) std::swap(model[i], model[i + 1]);  // Stored as big-endian words.
  return Printable(model);
}

std::u16string ScsiModel(EFI_DISK_INFO_PROTOCOL& info) {
  constexpr size_t kProductAt = 16, kProductSize = 16;
  uint8_t inquiry[96] = {};
  uint32_t size = sizeof inquiry;
  if (EFI_ERROR(info.Inquiry(&info, inquiry, &size))) return {};
  return Printable(Bytes(inquiry).subspan(kProductAt, kProductSize));
}

}  // namespace

EFI_HANDLE WholeDiskOf(const DevicePath& path) {
  for (size_t count = path.NodeCount(); count > 0; --count) {
    EFI_HANDLE handle = path.Part(0, count).LocateHandle(EFI_BLOCK_IO_PROTOCOL::kGuid);
    if (!handle) break;
    if (!ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition) return handle;
  }
  return nullptr;
}

std::u16string DiskModelName(EFI_HANDLE disk) {
  auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
  if (!info) return {};
  const bool ata = info->Interface == EFI_DISK_INFO_PROTOCOL::kAhciInterface ||
                   info->Interface == EFI_DISK_INFO_PROTOCOL::kIdeInterface;
  return ata ? AtaModel(*info) : ScsiModel(*info);
}
