#include "frontend/questions/special_controls.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/launch.h"
#include "engine/core/settings/save.h"
#include "engine/core/settings/special_actions.h"
#include "engine/forms/special_controls.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/session.h"

namespace frontend {
namespace {

using engine::SPECIAL_GUID_RECORD;

void RunApplication(const SPECIAL_GUID_RECORD& record) {
  bool started = false;
  if (LaunchFromSetup([&] { started = engine::StartApplication(record); }) && !started)
    ShowConfirmationBox(Str::Warning, Str::ShellRefused);
}

bool RunTypedAction(engine::CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& record, uint16_t value) {
  switch (record.kind) {
    // An entry that does not start returns to setup, which the user sees.
    case SpecialKind::BootEntry: LaunchFromSetup([value] { (void)engine::LaunchBootEntry(value); }); return true;
    case SpecialKind::ExitAction: RunExitAction(static_cast<ExitAction>(value)); return true;
    default: engine::PrepareSpecialLink(control, record, value); return false;
  }
}

}  // namespace

bool HandleSpecialControl(engine::CONTROL_RECORD& control) {
  const auto special = engine::FindSpecialCondition(control);
  if (!special) return false;
  const SPECIAL_GUID_RECORD& record = *special->record;
  if (record.flags.typedAction) return RunTypedAction(control, record, special->value);
  if (!record.flags.launchVolumeFile && !record.flags.launchPaths) return false;
  RunApplication(record);
  return true;
}

}  // namespace frontend
