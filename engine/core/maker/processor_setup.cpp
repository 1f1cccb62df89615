#include "engine/core/maker/processor_setup.h"

#include <array>

#include "engine/core/var_cache.h"
#include "platform/contracts/processor_family.h"
#include "platform/protocol.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr Variable kProcessorSetup{u"AmdSetup", "3A997502-647A-4C82-998E-52EF9486A247"_guid};
constexpr size_t kProcessorSetupSize = 1553;

constexpr size_t kFamilyThatReadsIt = 2;

std::array<ProcessorSetupCopy, 3> gCopies{};

/// The board knows its processor; without it, the processor is of none of the families.
bool IsProcessorOf(size_t family) {
  const auto* processor = Locate<PROCESSOR_FAMILY_PROTOCOL>();
  return processor && processor->GetSetupFamily() == family;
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
