#include "frontend/exit_actions.h"

#include "engine/core/hooks.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/features.h"
#include "frontend/flash_utility_link.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/change_log.h"
#include "frontend/pages/front_page.h"
#include "frontend/pages/language_popup.h"
#include "platform/algorithm.h"
#include "ui/application.h"

namespace frontend {
namespace {

using engine::gSave;

/// The whole cache has changed under the pages.
void ShowReloadedValues(Feature::Step Feature::*moment) {
  NotifyFeatures(moment);
  FollowLanguageSetting();
  RebuildAdvancedPage(CurrentAdvancedPageIndex());
  ReturnToCurrentPage();
}

void LoadPreviousValues() {
  engine::DiscardChanges(false);
  NotifyFeatures(&Feature::afterDiscard);
  ShowReloadedValues(&Feature::afterReload);
}

void LoadOptimizedDefaults() {
  engine::HookApplyDefaults(engine::Caches().standardDefaults, nullptr);
  ShowReloadedValues(&Feature::afterDefaults);
}

void RestoreUserDefaults() {
  engine::RestoreSettingsSnapshot();
  ShowReloadedValues(&Feature::afterReload);
}

void SaveUserDefaults() {
  NotifyFeatures(&Feature::beforeSave);
  gSave.keptLanguage = ToVector(engine::ReadSetupVariable(Var::Language));
  if (const EFI_STATUS status = engine::SaveSettingsSnapshot(); EFI_ERROR(status))
    ShowMessageBox(Str::Error, status == EFI_VOLUME_FULL ? Str::VariableStoreFull : Str::SaveFailed);
}

void SaveAndExit() {
  if (SaveSettings()) QuitSetup();
}

void SaveAndReset() {
  if (!SaveSettings()) return;
  gSave.resetPending = true;
  QuitSetup();
}

/// A reset stays pending for what was saved earlier in this run.
void Discard() {
  LoadPreviousValues();
  gSave.saved = false;
}

void DiscardAndExit() {
  Discard();
  QuitSetup();
}

// The language and deleted options are stored as soon as they change, so they too go back.
void ResetWithoutSaving() {
  Discard();
  gSave.resetPending = true;
  QuitSetup();
}

void DiscardAndShowFrontPage() {
  Discard();
  ShowFrontPage();
}

struct EXIT_ACTION_ENTRY {
  ExitAction action;
  void (*run)();
  /// Without a question it runs at once.
  SetupString title = {}, question = {};
};

constexpr EXIT_ACTION_ENTRY kExitActions[] = {
    // The flash utility tells its own failures.
    {ExitAction::FlashUtility, [] { (void)RunFlashUtility(); }},
    {ExitAction::SaveAndExit, SaveAndExit, Str::SaveAndExit, Str::SaveAndExitQuestion},
    {ExitAction::ExitWithoutSaving, DiscardAndExit, Str::ExitWithoutSaving, Str::ExitWithoutSavingQuestion},
    {ExitAction::SaveAndReset, ShowSaveResetPage},
    {ExitAction::ResetWithoutSaving, ResetWithoutSaving, Str::ResetWithoutSaving, Str::ResetWithoutSavingQuestion},
    {ExitAction::SaveValues, [] { SaveSettings(); }, Str::SaveValues, Str::SaveQuestion},
    {ExitAction::LoadPreviousValues, LoadPreviousValues, Str::LoadPreviousValues, Str::LoadPreviousValuesQuestion},
    {ExitAction::LoadOptimizedDefaults, LoadOptimizedDefaults, Str::LoadOptimizedDefaults,
     Str::LoadOptimizedDefaultsQuestion},
    {ExitAction::SaveUserDefaults, SaveUserDefaults, Str::SaveUserDefaults, Str::SaveQuestion},
    {ExitAction::RestoreUserDefaults, RestoreUserDefaults, Str::RestoreUserDefaults, Str::RestoreUserDefaultsQuestion},
};

}  // namespace

void RunExitAction(ExitAction action) {
  const EXIT_ACTION_ENTRY* entry = FindBy(kExitActions, &EXIT_ACTION_ENTRY::action, action);
  if (entry)
    entry->question != SetupString{} ? ShowConfirmationBox(entry->title, entry->question, entry->run) : entry->run();
}

void ConfirmSaveAndReset() { ShowConfirmationBox(Str::SaveAndReset, Str::SaveAndResetQuestion, SaveAndReset); }

void ConfirmLeaveToFrontPage() {
  ShowConfirmationBox(Str::ExitWithoutSaving, Str::ExitWithoutSavingQuestion, DiscardAndShowFrontPage);
}

bool SaveSettings(const engine::SaveRecord& record) {
  NotifyFeatures(&Feature::beforeSave);
  const engine::SaveResult result = engine::SaveChangesNoPrompt(record);
  // Even a save that failed has stored the other variables, so no discard may call off the reset that they need.
  if (engine::WroteAnything(result)) gSave.saved = true;
  if (engine::FailedToWrite(result)) ShowMessageBox(Str::Error, Str::SaveFailed);
  if (result == engine::SaveResult::NoRoom) ShowMessageBox(Str::Error, Str::VariableStoreFull);
  if (result != engine::SaveResult::Saved) return false;
  if (EFI_ERROR(StoreFeatureVariables())) {
    // Every setting is stored by now, and only what the pages keep beside them is not.
    ShowMessageBox(Str::Error, Str::ExtrasNotSaved);
    return false;
  }
  return true;
}

void QuitSetup() { ui::App().quit = true; }

}  // namespace frontend
