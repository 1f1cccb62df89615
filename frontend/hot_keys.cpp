#include "frontend/hot_keys.h"

#include "frontend/access.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/boot/boot_menu_popup.h"
#include "frontend/pages/dashboard/dashboard.h"
#include "frontend/pages/fans/fan_page.h"
#include "frontend/pages/favourites/favourites_page.h"
#include "frontend/pages/screenshot.h"
#include "generated/setup_strings.h"
#include "ui/application.h"

namespace frontend {
namespace {

using engine::SetupHotKey;

bool OnAnyPage() { return true; }
/// The pages on which settings are changed.
bool OnSettingsPage() { return IsAdvancedModeShown() || IsDashboardShown(); }
bool MayChangeSettingsHere() { return OnSettingsPage() && MayChangeSettings(); }
/// The forms grey the boot override for the user too.
bool MayBootFromDashboard() { return IsDashboardShown() && MayChangeSettings(); }

template <ExitAction kAction>
void Run() {
  RunExitAction(kAction);
}

/// For a page that reads the settings before it comes to the front: a field commits only as it loses the focus.
template <void (*kShow)()>
void CommitAnd() {
  if (const ItemRef field(FocusedItem()); field && field->record.type == WidgetType::EditBox) {
    ui::App().FocusChain().Unfocus(*field->view);
    FocusItem(*field);
  }
  kShow();
}

void OnGeneralHelpKey() { ShowConfirmationBox(Str::GeneralHelp, Str::GeneralHelpText); }
void OnEscapeKey() { IsAdvancedModeShown() ? ConfirmLeaveToFrontPage() : ReturnToPreviousPage(); }

struct HotKeyHandler {
  SetupHotKey key;
  bool (*applies)();
  void (*run)();
};

constexpr HotKeyHandler kHandlers[] = {
    {SetupHotKey::SaveAndReset, OnSettingsPage, Run<ExitAction::SaveAndReset>},
    {SetupHotKey::PreviousValues, IsAdvancedModeShown, Run<ExitAction::LoadPreviousValues>},
    {SetupHotKey::OptimizedDefaults, MayChangeSettingsHere, Run<ExitAction::LoadOptimizedDefaults>},
    {SetupHotKey::Favourites, IsAdvancedModeShown, ShowFavouritesPage},
    {SetupHotKey::FanControl, MayChangeSettingsHere, CommitAnd<ShowFanControlPage>},
    {SetupHotKey::SwitchMode, OnSettingsPage, CommitAnd<ToggleJyMode>},
    {SetupHotKey::BootMenu, MayBootFromDashboard, OnBootMenuKey},
    {SetupHotKey::Help, IsAdvancedModeShown, OnGeneralHelpKey},
    {SetupHotKey::Screenshot, OnAnyPage, TakeScreenshot},
    {SetupHotKey::Exit, OnAnyPage, OnEscapeKey},
};

}  // namespace

void OnHotKey(SetupHotKey key) {
  for (const HotKeyHandler& handler : kHandlers) {
    if (handler.key == key && handler.applies()) return handler.run();
  }
}

}  // namespace frontend
