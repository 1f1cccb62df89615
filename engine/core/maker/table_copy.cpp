#include "engine/core/maker/table_copy.h"

#include "engine/core/maker/csm_policy.h"
#include "platform/contracts/boot_observers.h"
#include "platform/contracts/legacy_region.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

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

/// For a scope, sends reads and writes of the legacy region to DRAM.
class [[nodiscard]] LegacyRegionDram {
 public:
  explicit LegacyRegionDram(const LEGACY_REGION_PROTOCOL& region) : region_(region) {
    region_.SetLegacyRegionDram(true);
  }
  LegacyRegionDram(const LegacyRegionDram&) = delete;
  ~LegacyRegionDram() { region_.SetLegacyRegionDram(false); }

 private:
  const LEGACY_REGION_PROTOCOL& region_;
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
  // Without the board's word the region may still be the flash chip's, so nothing is written.
  const auto* region = Locate<LEGACY_REGION_PROTOCOL>();
  if (gPlacement.Address == 0 || !IsCsmEnabled() || !region) return;
  const LegacyRegionDram writable(*region);
  for (uint64_t i = 0; i < gPlacement.Size; ++i) hardware::WriteMemory8(gPlacement.Address + i, 0);
}

}  // namespace engine
