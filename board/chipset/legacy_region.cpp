/*
 * Switches the four fixed ranges from E0000 to FFFFF to DRAM and back through the processor's
 * MSRs, offered as a protocol.
 */
#include <array>

#include "board/chipset/chipset.h"
#include "platform/contracts/legacy_region.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace board {
namespace {

/// Only for processors that have SYSCFG.
constexpr uint32_t kSyscfg = 0xC0010010;
constexpr uint64_t kDramAttributesEnabledAndWritable = 1 << 18 | 1 << 19;
/// F0000, F8000, E0000 and E8000.
constexpr uint32_t kFixedRanges[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kEveryPageInDram = 0x1818181818181818;

// The ranges' values from the last switch to DRAM; switching back relies on one having come first.
std::array<uint64_t, std::size(kFixedRanges)> gSaved{};

template <typename Work>
void WithDramAttributes(Work work) {
  const uint64_t before = hardware::ReadMsr(kSyscfg);
  hardware::WriteMsr(kSyscfg, before | kDramAttributesEnabledAndWritable);
  work();
  hardware::WriteMsr(kSyscfg, before);
}

void SetLegacyRegionDram(bool on) {
  // Reading needs the opened SYSCFG too: otherwise the DRAM bits read as zero and the saved values
  // would lack them.
  WithDramAttributes([on] {
    for (size_t i = 0; i < gSaved.size(); ++i) {
      if (on) gSaved[i] = hardware::ReadMsr(kFixedRanges[i]);
      hardware::WriteMsr(kFixedRanges[i], on ? kEveryPageInDram : gSaved[i]);
    }
  });
}

LEGACY_REGION_PROTOCOL gRegion{Exported<SetLegacyRegionDram>};

}  // namespace

EFI_STATUS InstallLegacyRegion() { return InstallProtocol(gRegion); }

}  // namespace board
