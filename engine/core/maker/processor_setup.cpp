#include "engine/core/maker/processor_setup.h"

#include <array>

#include "engine/core/var_cache.h"
#include "platform/chipset.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr Variable kProcessorSetup{u"AmdSetup", "3A997502-647A-4C82-998E-52EF9486A247"_guid};
constexpr size_t kProcessorSetupSize = 1553;

constexpr uint32_t kFamilyBits = 0x0FFF0F00;
constexpr uint8_t kDesktopPackage = 2;
constexpr size_t kFamilyThatReadsIt = 2;

std::array<ProcessorSetupCopy, 3> gCopies{{{0x00800F00}, {0x00810F00}, {0x00870F00}}};

bool IsProcessorOf(size_t family) {
  const chipset::Processor processor = chipset::IdentifyProcessor();
  return processor.package == kDesktopPackage && (processor.signature & kFamilyBits) == gCopies[family].family;
}

}  // namespace

std::span<const ProcessorSetupCopy> ProcessorSetupCopies() { return gCopies; }

template <size_t family>
void KeepCpuSetupCopy() {
  if (!IsProcessorOf(family)) return;
  // A formset with this GUID may also have a "Setup" record of its own, so the name counts too.
  const auto index = FindVariableByName(kProcessorSetup.name, kProcessorSetup.guid);
  if (!index) return;
  gCopies[family].value = CopyVarCacheEntry(*index);
  gCopies[family].kept = true;
}

template void KeepCpuSetupCopy<0>();
template void KeepCpuSetupCopy<1>();
template void KeepCpuSetupCopy<2>();

void ReadCpuVendorSetup() {
  // Only the read is asked for; the value is not used.
  if (IsProcessorOf(kFamilyThatReadsIt)) (void)kProcessorSetup.ReadAs<std::array<uint8_t, kProcessorSetupSize>>();
}

}  // namespace engine
