#include "engine/core/maker/csm_policy.h"

#include "engine/core/maker/setup_service.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/setup_variables.h"
#include "platform/event.h"

namespace engine {
namespace {

namespace Csm {
enum : uint8_t { Auto = 0, On = 1, Off = 2 };
}

constexpr uint8_t kAutomaticRomPolicies[] = {0, 5, 5, 2, 5};
static_assert(SetupByte::BootDeviceFilter + sizeof kAutomaticRomPolicies ==
                  SetupByte::FurtherRoms + WidthOf(SetupByte::FurtherRoms),
              "the policies run from the boot device filter to the last option ROM's");

constexpr Variable kVgaNotFound{u"VgaNotFoundFlag", kSetupVariable.guid};
constexpr Variable kForceCsm{u"ForceCsmEnable", kSetupVariable.guid};

struct {
  uint8_t atStart = Csm::On;
  bool forced = false;
  Event beforeSave;
} gCsm;

std::optional<uint8_t> StoredCsm() { return ReadAt<uint8_t>(kSetupVariable.Read(), SetupByte::CsmInEffect); }

void AdjustCsmSettingsOnSave() {
  gCsm.beforeSave.Close();
  const MutableBytes setup = FindCachedVariable(kSetupVariable.name, kSetupVariable.guid).value_or(MutableBytes());
  if (setup.size() < SetupByte::BootDeviceFilter + sizeof kAutomaticRomPolicies) return;

  if (setup[SetupByte::CsmChoice] != Csm::Auto) {
    setup[SetupByte::CsmInEffect] = setup[SetupByte::CsmChoice];
  } else {
    const bool secureBoot =
        ReadAt<uint8_t>(FindCachedVariable(u"SecureBootSetup", kMainFormSetGuid).value_or(MutableBytes())) == 1;
    setup[SetupByte::CsmInEffect] = secureBoot && !gCsm.forced ? Csm::Off : Csm::On;
    CopyBytes(setup.subspan(SetupByte::BootDeviceFilter), kAutomaticRomPolicies);
  }
  // The default orders were made without the legacy devices.
  if (gCsm.atStart == Csm::Off && setup[SetupByte::CsmInEffect] == Csm::On) {
    // An old default order that stays, of either kind, is reordered when it is read.
    (void)kDefaultBootOrder.Delete();
    (void)kDefaultLegacyDevOrder.Delete();
  }
}

}  // namespace

void PrepareCsmPolicy() {
  // Usually there is none to delete. One that stays only shows a notice that no longer holds.
  (void)kVgaNotFound.Delete();
  gCsm.atStart = StoredCsm().value_or(Csm::On);
  gCsm.forced = kForceCsm.Exists();
  gCsm.beforeSave = Event::OnProtocol(milestone::kBeforeSave, AdjustCsmSettingsOnSave);
}

bool IsCsmEnabled() { return StoredCsm() == Csm::On; }

}  // namespace engine
