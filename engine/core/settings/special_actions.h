// Controls that do something when they are selected, rather than change a setting.
#pragma once

#include "engine/forms/model.h"

namespace engine {

enum class SpecialOutcome {
  /// Nothing was started. A link goes on to its page.
  Continue,
  /// The action took the place of the control's own.
  Handled,
  /// A loader or an application had the screen and has returned.
  Launched,
  /// None would start; the user has been told.
  LaunchFailed,
  /// A reset was pending, so the settings were saved instead and setup is to end.
  SavedForReset,
};

/// Tries the record's firmware-volume file, then each of its paths. True when one has run.
bool StartApplication(const SPECIAL_GUID_RECORD& record);

/// Calls the driver, or selects what the page behind the control shows. Does nothing for the other kinds.
void PrepareSpecialLink(CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& record, uint16_t value);

/// Boots an entry, runs an exit action, starts an application, calls the driver or selects what a sub-page shows.
SpecialOutcome HandleSpecialControlAction(CONTROL_RECORD& control);

}  // namespace engine
