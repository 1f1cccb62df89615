#include "engine/core/maker/table_copy.h"

#include <array>

#include "engine/core/maker/csm_policy.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/vendor/boot_observers.h"

namespace engine {
namespace {

struct EntryStructure {
  EFI_GUID table;
  size_t size;
};

constexpr EntryStructure kRsdps[] = {{"8868E871-E4F1-11D3-BC22-0080C73C8881"_guid, 36},
                                     {"EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid, 20}};
constexpr EntryStructure kSmbios{"EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid, 31};
constexpr char kEfiMark[] = "IFE$";
constexpr size_t kParagraph = 16;

TABLE_PLACEMENT gPlacement{};

/// For a scope, sends reads and writes of E0000-FFFFF to DRAM. Only for processors that have SYSCFG.
class [[nodiscard]] LegacyRegionDram {
 public:
  LegacyRegionDram() {
    WithDramAttributes([this] {
      for (size_t i = 0; i < saved_.size(); ++i) {
        saved_[i] = hardware::ReadMsr(kFixedRanges[i]);
        hardware::WriteMsr(kFixedRanges[i], kEveryPageInDram);
      }
    });
  }
  LegacyRegionDram(const LegacyRegionDram&) = delete;
  ~LegacyRegionDram() {
    WithDramAttributes([this] {
      for (size_t i = 0; i < saved_.size(); ++i) hardware::WriteMsr(kFixedRanges[i], saved_[i]);
    });
  }

 private:
  static constexpr uint32_t kSyscfg = 0xC0010010;
  static constexpr uint64_t kDramAttributesEnabledAndWritable = 1 << 18 | 1 << 19;
  static constexpr uint32_t kFixedRanges[] = {0x26E, 0x26F, 0x26C, 0x26D};
  static constexpr uint64_t kEveryPageInDram = 0x1818181818181818;

  template <typename Work>
  static void WithDramAttributes(Work work) {
    const uint64_t before = hardware::ReadMsr(kSyscfg);
    hardware::WriteMsr(kSyscfg, before | kDramAttributesEnabledAndWritable);
    work();
    hardware::WriteMsr(kSyscfg, before);
  }

  std::array<uint64_t, std::size(kFixedRanges)> saved_{};
};

}  // namespace

void PublishTablesToPlatform() {
  auto* platform = Locate<TABLE_COPY_PROTOCOL>();
  if (!platform || kExitFlag.Exists()) return;
  const auto place = [platform](const EntryStructure& entry, TABLE_PLACEMENT* placement) {
    const void* structure = FindConfigurationTable(entry.table);
    if (structure) platform->Place(structure, kParagraph, entry.size, placement);
    return structure != nullptr;
  };
  if (!place(kRsdps[0], &gPlacement) && !place(kRsdps[1], &gPlacement)) return;
  platform->Place(kEfiMark, kParagraph, sizeof kEfiMark, nullptr);
  place(kSmbios, nullptr);
}

void ClearLegacyTableCopy() {
  if (gPlacement.Address == 0 || !IsCsmEnabled()) return;
  const LegacyRegionDram writable;
  for (uint64_t i = 0; i < gPlacement.Size; ++i) hardware::WriteMemory8(gPlacement.Address + i, 0);
}

}  // namespace engine
