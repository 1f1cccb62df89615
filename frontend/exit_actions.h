// Saving, discarding and leaving: what the exit menu, the function keys and drivers can ask for.
#pragma once

#include <cstdint>

#include "engine/core/settings/save.h"
#include "platform/contracts/setup_variables.h"

namespace frontend {

/// Asks the user, who may still cancel. An unknown action does nothing.
void RunExitAction(ExitAction action);

/// "Save & reset" without the list of changes: a launch has to wait for the reset that is pending.
void ConfirmSaveAndReset();
/// "Quit without saving?", leading to the front page.
void ConfirmLeaveToFrontPage();

/// Stores every change, after the record where there is one. On false the user has been told why not, and nothing is
/// lost.
bool SaveSettings(const engine::SaveRecord& record = {});

/// Ends the main loop after this turn.
void QuitSetup();

}  // namespace frontend
