#include "board/chipset/chipset.h"
#include "board/chipset/operating_point.h"
#include "platform/contracts/setup_services.h"
#include "platform/contracts/system_info.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace board {
namespace {

constexpr uint32_t kReferenceMhz = 100, kModuleMb = 8192;
constexpr const char16_t* kSlotNames[] = {u"DIMM_A1", u"DIMM_B1"};
/// A module in each slot.
constexpr uint32_t kModuleCount = std::size(kSlotNames);
constexpr CPU_NAME_PROTOCOL::Record kProcessor{{}, "NORV Reference Eight-Core Processor"};
/// Device 2, function 4.
constexpr FCH_INFO_PROTOCOL::Record kChipset{{}, 3};

[[nodiscard]] EFI_STATUS EFIAPI GetProcessor(CPU_NAME_PROTOCOL*, size_t index,
                                             const CPU_NAME_PROTOCOL::Record** record) {
  *record = index == 0 ? &kProcessor : nullptr;
  return *record ? EFI_SUCCESS : EFI_NOT_FOUND;
}

[[nodiscard]] EFI_STATUS EFIAPI GetModule(uint8_t slot, DIMM_INFO_PROTOCOL::Record* record) {
  if (slot >= kModuleCount) return EFI_NOT_FOUND;
  *record = {u"NORV", kModuleMb, kMemoryProfiles[0].speedMhz};
  return EFI_SUCCESS;
}

// The chosen profile is one of the settings in setup's cache, so it is saved or discarded with the others.

constexpr uint8_t kProfileCount = std::size(kMemoryProfiles) - 1;

uint8_t* ChosenProfile() {
  const auto* setup = Locate<SETUP_SERVICE_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  if (!setup || EFI_ERROR(setup->FindCachedVariable(kOcSettings.name, &kOcSettings.guid, &value, &size)) ||
      size < sizeof(OC_SETTINGS))
    return nullptr;
  return &static_cast<OC_SETTINGS*>(value)->MemoryProfile;
}

uint8_t EFIAPI GetProfileMask() {
  return MEMORY_PROFILE_PROTOCOL::kFirstProfile | MEMORY_PROFILE_PROTOCOL::kSecondProfile;
}
void EFIAPI SetProfile(uint8_t option);
void EFIAPI GetSelection(uint8_t* option);

MEMORY_PROFILE_PROTOCOL gProfiles{GetProfileMask, SetProfile, GetSelection, {}};

void EFIAPI SetProfile(uint8_t option) {
  if (uint8_t* chosen = ChosenProfile()) *chosen = option < kProfileCount ? option + 1 : 0;
  GetSelection(&option);
}

/// Also brings the name up to date.
void EFIAPI GetSelection(uint8_t* option) {
  const uint8_t* chosen = ChosenProfile();
  if (!chosen || *chosen == 0 || *chosen > kProfileCount) {
    *option = kProfileCount;
    return StoreText(gProfiles.ActiveName, u"Disabled");
  }
  *option = *chosen - 1;
  const MemoryProfile& profile = kMemoryProfiles[*chosen];
  StoreText(gProfiles.ActiveName,
            Format(u"DDR4-%d %d-%d-%d-%d %d.%02dV", profile.speedMhz, profile.casLatency, profile.rasToCas,
                   profile.rasToCas, profile.rasActive, profile.millivolts / 1000, profile.millivolts % 1000 / 10));
}

CPU_INFO_PROTOCOL gClocks;
CPU_NAME_PROTOCOL gProcessors{GetProcessor};
DIMM_INFO_PROTOCOL gModules{GetModule};
DIMM_SLOTS_PROTOCOL gSlots{kModuleCount, kSlotNames};
FCH_INFO_PROTOCOL gChipset{{}, &kChipset};

}  // namespace

EFI_STATUS InstallSystemInformation() {
  const OC_SETTINGS& now = OperatingPoint();
  gClocks = {now.CpuRatio * kReferenceMhz, 10 * kReferenceMhz, 1000U * now.CpuRatio, now.MemorySpeedMhz,
             kModuleCount * kModuleMb};
  EFI_HANDLE handle = nullptr;
  RETURN_IF_ERROR(InstallProtocol(gClocks, &handle));
  RETURN_IF_ERROR(InstallProtocol(gProcessors, &handle));
  RETURN_IF_ERROR(InstallProtocol(gModules, &handle));
  RETURN_IF_ERROR(InstallProtocol(gSlots, &handle));
  RETURN_IF_ERROR(InstallProtocol(gChipset, &handle));
  return InstallProtocol(gProfiles, &handle);
}

}  // namespace board
