#include "board/legacy/legacy_bios.h"

#include "platform/algorithm.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/debug.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "platform/uefi/legacy_bios.h"

namespace board {
namespace {

constexpr uint8_t kCsmOn = 1;
constexpr size_t kGroupHeaderSize = 6;

class LegacyBios : public EFI_LEGACY_BIOS_PROTOCOL {
 public:
  LegacyBios()
      : EFI_LEGACY_BIOS_PROTOCOL{.LegacyBoot = Thunk<&LegacyBios::OnBoot>,
                                 .GetBbsInfo = Thunk<&LegacyBios::OnGetBbsInfo>} {
    for (EFI_HANDLE disk : HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
      const bool whole = !ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(disk)->Media->LogicalPartition;
      if (whole && table_.size() <= UINT8_MAX)
        table_.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY, .DeviceType = BbsType::HardDisk, .Handle = disk});
    }
  }

  size_t DiskCount() const { return table_.size(); }

 private:
  [[nodiscard]] EFI_STATUS OnBoot(const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
    std::string priorities;
    for (const BBS_TABLE& device : table_) priorities += Format(" %x", +device.BootPriority);
    DebugPrint("legacy boot: priorities%a\n", priorities);
    return EFI_NOT_FOUND;
  }

  [[nodiscard]] EFI_STATUS OnGetBbsInfo(uint16_t* driveCount, HDD_INFO** drives, uint16_t* count, BBS_TABLE** table) {
    *driveCount = 0;
    *drives = nullptr;
    *count = table_.size();
    *table = table_.data();
    return EFI_SUCCESS;
  }

  std::vector<BBS_TABLE> table_;
};

/// The one group keeps its order and its disabled marks; new disks go last.
void SyncDeviceOrder(size_t diskCount) {
  const Buffer stored = kLegacyDevOrder.Read();
  std::vector<uint16_t> entries, indices;
  const auto add = [&](uint16_t entry) {
    const uint8_t index = entry & UINT8_MAX;
    if (index >= diskCount || Contains(indices, index)) return;
    indices.push_back(index);
    entries.push_back(entry);
  };
  for (const uint16_t entry : ElementsIn<uint16_t>(Bytes(stored).subspan(std::min(stored.size(), kGroupHeaderSize))))
    add(entry);
  for (size_t index = 0; index < diskCount; ++index) add(index);
  ByteWriter group;
  group.U32(static_cast<uint32_t>(BbsType::HardDisk))
      .U16((entries.size() + 1) * sizeof(uint16_t))
      .Append(BytesIn(entries));
  // The groups stand in memory; the next start settles the stored order again.
  (void)kLegacyDevOrder.Update(group.View());
}

void SyncGroupOption(bool wanted) {
  const LoadOption group{
      .description = u"Legacy Hard Drives",
      .path = DevicePath().Append(BBS_DEVICE_PATH, BBS_BBS_DP,
                                  ByteWriter().Write(BbsType::HardDisk).U16(0).Text("HDD").View()),
  };
  const std::vector<uint16_t> taken = OptionNumbers(ListVariables(), kBootPrefix);
  const uint16_t* own = FindIf(taken, [&group](uint16_t number) {
    return LoadOption::Parse(ReadOptionVariable(kBootPrefix, number)).value_or(LoadOption()).path == group.path;
  });
  // An option that cannot be deleted or written is settled again at the next start.
  if (own && !wanted) (void)WriteOptionVariable(kBootPrefix, *own, {});
  if (own || !wanted) return;
  uint16_t number = 0;
  while (Contains(taken, number)) ++number;
  // The same holds for a group option that cannot be written.
  (void)WriteOptionVariable(kBootPrefix, number, group.Serialize());
}

}  // namespace

void SyncLegacyBoot() {
  if (ReadAt<uint8_t>(kSetupVariable.Read(), SetupByte::CsmInEffect) != kCsmOn) {
    if (kLegacyDevOrder.Exists()) SyncGroupOption(false);
    return;
  }
  static LegacyBios bios;
  // Without it setup lists no legacy devices, which is all that the board offers.
  (void)InstallProtocol<EFI_LEGACY_BIOS_PROTOCOL>(bios);
  SyncDeviceOrder(bios.DiskCount());
  SyncGroupOption(bios.DiskCount() != 0);
}

}  // namespace board
