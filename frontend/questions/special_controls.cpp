#include "frontend/questions/special_controls.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/launch.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/drive_security.h"
#include "engine/core/driver_health.h"
#include "engine/core/settings/save.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/special_controls.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/session.h"
#include "platform/text.h"

namespace frontend {
namespace {

using engine::SPECIAL_GUID_RECORD;

/// Nothing is started on settings that are waiting for a reset; the user is asked for that first.
bool MayLaunch() {
  if (engine::gSave.resetPending) ConfirmSaveAndReset();
  return !engine::gSave.resetPending && !engine::gBoot.stayInSetup;
}

bool StartApplication(const SPECIAL_GUID_RECORD& record) {
  if (record.flags.launchVolumeFile && !EFI_ERROR(engine::LaunchFvApplication(record.guid))) return true;
  const std::u16string paths = record.flags.launchPaths ? TextIn(BytesOf(record.paths)) : u"";
  for (std::u16string_view rest = paths; !rest.empty();) {
    if (!EFI_ERROR(engine::LaunchApplicationByPath(NextField(rest, u'|')))) return true;
  }
  return false;
}

void RunApplication(const SPECIAL_GUID_RECORD& record) {
  bool started = false;
  LaunchFromSetup([&] { started = StartApplication(record); });
  if (!started) ShowConfirmationBox(Str::Warning, Str::ShellRefused);
}

bool RunTypedAction(engine::CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& record, uint16_t value) {
  switch (record.kind) {
    case SpecialKind::BootEntry:
      if (MayLaunch()) LaunchFromSetup([value] { engine::LaunchBootEntry(value); });
      return true;
    case SpecialKind::ExitAction: RunExitAction(static_cast<ExitAction>(value)); return true;
    case SpecialKind::DriverCallback: engine::CallSpecialControlCallback(control.handle, value, record); return false;
    case SpecialKind::LegacyGroup:
      engine::SelectLegacyGroup(value);
      engine::PublishLegacyDeviceCount();
      return false;
    case SpecialKind::DriveSecurity: engine::SelectDrive(value); return false;
    case SpecialKind::HealthDriver: engine::RebuildDriverHealthList(value); return false;
    case SpecialKind::HealthController: engine::ProcessDriverHealthAction(control, value); return false;
    default: return false;
  }
}

}  // namespace

bool HandleSpecialControl(engine::CONTROL_RECORD& control) {
  const auto special = engine::FindSpecialCondition(control);
  if (!special) return false;
  const SPECIAL_GUID_RECORD& record = *special->record;
  if (record.flags.typedAction) return RunTypedAction(control, record, special->value);
  if (!record.flags.launchVolumeFile && !record.flags.launchPaths) return false;
  if (MayLaunch()) RunApplication(record);
  return true;
}

}  // namespace frontend
