#include "platform/disk.h"

#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"

namespace {

std::u16string Printable(Bytes field) { return Widen(Trimmed(AsciiIn(field))); }

std::u16string ScsiModel(EFI_DISK_INFO_PROTOCOL& info) {
  constexpr size_t kProductAt = 16, kProductSize = 16;
  uint8_t inquiry[96] = {};
  uint32_t size = sizeof inquiry;
  if (EFI_ERROR(info.Inquiry(&info, inquiry, &size))) return {};
  return Printable(Bytes(inquiry).subspan(kProductAt, kProductSize));
}

/// Platforms answer Disk Info's identify with the namespace's data, which has no model, so the controller is asked.
std::u16string NvmeModel(EFI_HANDLE disk) {
  using PassThru = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;
  constexpr uint8_t kIdentify = 0x06;
  constexpr uint32_t kController = 1;
  constexpr size_t kModelAt = 24, kModelSize = 40, kIdentifySize = 4096;
  constexpr uint64_t kFiveSeconds = 50'000'000;
  auto* controller = ProtocolOn<PassThru>(DevicePath::Of(disk).LocateHandle(PassThru::kGuid));
  EFI_PHYSICAL_ADDRESS page = 0;  // Aligned for any controller.
  if (!controller || EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, 1, &page))) return {};
  auto* data = reinterpret_cast<uint8_t*>(page);
  PassThru::Command command{.Cdw0 = kIdentify, .Flags = PassThru::Command::kCdw10Valid, .Cdw10 = kController};
  PassThru::Completion completion{};
  PassThru::CommandPacket packet{.CommandTimeout = kFiveSeconds,
                                 .TransferBuffer = data,
                                 .TransferLength = kIdentifySize,
                                 .QueueType = PassThru::CommandPacket::kAdminQueue,
                                 .NvmeCmd = &command,
                                 .NvmeCompletion = &completion};
  const EFI_STATUS status = controller->PassThru(controller, 0, &packet, nullptr);
  const std::u16string model = EFI_ERROR(status) ? u"" : Printable(BytesAt(data + kModelAt, kModelSize));
  gBS->FreePages(page, 1);
  return model;
}

}  // namespace

std::optional<AtaIdentity> AtaIdentity::Of(EFI_HANDLE disk) {
  constexpr uint32_t kUsualSize = 512;
  auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
  if (!info) return std::nullopt;
  AtaIdentity identity;
  uint32_t size = kUsualSize;
  const auto ask = [&] {
    identity.data_ = Buffer::Allocate(std::max(size, kUsualSize)).value_or(Buffer());
    return identity.data_.empty() ? EFI_OUT_OF_RESOURCES : info->Identify(info, identity.data_.data(), &size);
  };
  EFI_STATUS status = ask();
  if (status == EFI_BUFFER_TOO_SMALL) status = ask();
  if (EFI_ERROR(status)) return std::nullopt;
  return identity;
}

uint64_t AtaIdentity::Words(size_t first, size_t count) const {
  return NumberIn(Bytes(data_).subspan(2 * first, 2 * count));
}

std::u16string AtaIdentity::Model() const {
  constexpr size_t kFirstWord = 27, kLastWord = 46;
  std::vector<uint8_t> model;
  for (size_t word = kFirstWord; word <= kLastWord; ++word) {
    model.push_back(Words(word) >> 8);
    model.push_back(Words(word));
  }
  return Printable(model);
}

bool AtaIdentity::IsPacketDevice() const {
  constexpr uint16_t kNotAta = 0x8000;
  return Words(0) & kNotAta;
}

uint64_t AtaIdentity::Capacity() const {
  constexpr size_t kShortCount = 60, kCommandSets = 83, kLongCount = 100, kSectorFormat = 106, kWordsPerSector = 117;
  constexpr uint16_t kLongAddresses = 0x0400, kFormatBits = 0xD000, kLongSectors = 0x5000;
  constexpr uint64_t kUsualSector = 512;
  if (!(Words(kCommandSets) & kLongAddresses)) return Words(kShortCount, 2) * kUsualSector;
  const bool longSectors = (Words(kSectorFormat) & kFormatBits) == kLongSectors;
  return Words(kLongCount, 4) * (longSectors ? 2 * Words(kWordsPerSector, 2) : kUsualSector);
}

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
  if (info->Interface == EFI_DISK_INFO_PROTOCOL::kNvmeInterface) return NvmeModel(disk);
  if (!ata) return ScsiModel(*info);
  const auto identity = AtaIdentity::Of(disk);
  return identity ? identity->Model() : u"";
}
