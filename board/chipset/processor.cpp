#include "board/chipset/processor.h"

#include "board/chipset/chipset.h"
#include "platform/algorithm.h"
#include "platform/chipset.h"
#include "platform/contracts/processor_family.h"
#include "platform/protocol.h"

namespace board {
namespace {

/// In the order of the hooks that keep a copy of the processor's setup variable.
constexpr uint32_t kSetupFamilies[] = {0x00800F00, 0x00810F00, 0x00870F00};

uint8_t GetSetupFamily() {
  const auto family = DesktopProcessorFamily();
  const auto index = family ? IndexOf(kSetupFamilies, *family) : std::nullopt;
  return index ? static_cast<uint8_t>(*index) : PROCESSOR_FAMILY_PROTOCOL::kOtherFamily;
}

bool LacksPowerSaving() {
  constexpr uint32_t kFamilyAndModel = 0xFF0FF0, kWithoutPowerSaving = 0x800F80;
  return (chipset::IdentifyProcessor().signature & kFamilyAndModel) == kWithoutPowerSaving;
}

PROCESSOR_FAMILY_PROTOCOL gFamily{Exported<GetSetupFamily>, Exported<LacksPowerSaving>};

}  // namespace

std::optional<uint32_t> DesktopProcessorFamily() {
  constexpr uint32_t kFamilyBits = 0x0FFF0F00;
  constexpr uint8_t kDesktopPackage = 2;
  const chipset::Processor processor = chipset::IdentifyProcessor();
  if (processor.package != kDesktopPackage) return std::nullopt;
  return processor.signature & kFamilyBits;
}

EFI_STATUS InstallProcessorFamily() { return InstallProtocol(gFamily); }

}  // namespace board
