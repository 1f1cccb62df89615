#include "engine/core/settings/special_actions.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/launch.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/drive_security.h"
#include "engine/core/driver_health.h"
#include "engine/core/front_end.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/layout.h"
#include "engine/core/settings/save.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/special_controls.h"
#include "platform/text.h"

namespace engine {
namespace {

/// Gives `start` a cleared screen, unless the settings must be saved first or nothing may be started.
template <typename Start>
SpecialOutcome Launch(Start start) {
  if (gSave.resetPending) return SaveChangesAndReset() ? SpecialOutcome::SavedForReset : SpecialOutcome::Handled;
  if (gBoot.stayInSetup) return SpecialOutcome::Handled;
  PoolPtr<TEXT_SCREEN> before = SaveTextScreen();
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  ClearConsole(EFI_WHITE);
  const bool started = start();
  ApplyScreenLayout();
  if (started) return SpecialOutcome::Launched;
  RestoreTextScreen(std::move(before));
  Inform(Text(Str::Warning), Text(Str::ShellRefused));
  return SpecialOutcome::LaunchFailed;
}

SpecialOutcome RunTypedAction(CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& record, uint16_t value) {
  switch (record.kind) {
    case SpecialKind::BootEntry:
      return Launch([value] {
        // An entry that does not start returns to setup, which the user sees.
        (void)LaunchBootEntry(value);
        return true;
      });
    case SpecialKind::ExitAction:
      if (gFrontEnd) gFrontEnd->RunExitAction(value);
      return SpecialOutcome::Handled;
    default: PrepareSpecialLink(control, record, value); return SpecialOutcome::Continue;
  }
}

}  // namespace

bool StartApplication(const SPECIAL_GUID_RECORD& record) {
  if (record.flags.launchVolumeFile && !EFI_ERROR(LaunchFvApplication(record.guid))) return true;
  const std::u16string paths = record.flags.launchPaths ? TextIn(BytesOf(record.paths)) : u"";
  for (std::u16string_view rest = paths; !rest.empty();) {
    if (!EFI_ERROR(LaunchApplicationByPath(NextField(rest, '|')))) return true;
  }
  return false;
}

void PrepareSpecialLink(CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& record, uint16_t value) {
  switch (record.kind) {
    // The driver's own answer is told by the driver.
    case SpecialKind::DriverCallback: (void)CallSpecialControlCallback(control.handle, value, record); break;
    case SpecialKind::LegacyGroup:
      SelectLegacyGroup(value);
      PublishLegacyDeviceCount();
      break;
    case SpecialKind::DriveSecurity: SelectDrive(value); break;
    case SpecialKind::HealthDriver: RebuildDriverHealthList(value); break;
    case SpecialKind::HealthController: ProcessDriverHealthAction(control, value); break;
    default: break;
  }
}

SpecialOutcome HandleSpecialControlAction(CONTROL_RECORD& control) {
  const auto special = FindSpecialCondition(control);
  if (!special) return SpecialOutcome::Continue;
  const SPECIAL_GUID_RECORD& record = *special->record;
  if (record.flags.typedAction) return RunTypedAction(control, record, special->value);
  if (!record.flags.launchVolumeFile && !record.flags.launchPaths) return SpecialOutcome::Continue;
  return Launch([&record] { return StartApplication(record); });
}

}  // namespace engine
