// Saving, discarding and leaving: what the exit menu, the function keys and drivers can ask for.
#pragma once

#include <cstdint>

namespace frontend {

/// The values of the exit menu's special controls.
enum class ExitAction : uint16_t {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveValues = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  FlashUtility = 39,
};

/// Asks the user, who may still cancel. An unknown action does nothing.
void RunExitAction(ExitAction action);

/// "Save & reset" without the list of changes: a launch has to wait for the reset that is pending.
void ConfirmSaveAndReset();
/// "Quit without saving?", leading to the front page.
void ConfirmLeaveToFrontPage();

/// Stores every change. On false the user has been told why not, and nothing is lost.
bool SaveSettings();

/// Ends the main loop after this turn.
void QuitSetup();

}  // namespace frontend
