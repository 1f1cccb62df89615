#include "board/forms/form_writer.h"

namespace board {
namespace {

void Command(FormWriter& f, ExitAction action, Label label) {
  f.SpecialAction(Var::ExitAction, static_cast<uint16_t>(action), label);
}

}  // namespace

void WriteToolTab(FormWriter& f) {
  f.SettingsForm(Form::Tool, S::ToolTab, [&] {
    Command(f, ExitAction::FlashUtility, {S::FlashUtility, S::FlashUtilityHelp});
    f.Link({S::SystemInformation, S::SystemInformationHelp}, Form::SystemInformation);
    f.Button({S::SettingsProfiles, S::SettingsProfilesHelp});
    f.Choice({S::Animations, S::AnimationsHelp}, InSetup(SetupByte::NoTabTransition),
             {{S::Enabled, false}, {S::Disabled, true}}, false, 0);
  });
  f.Form(Form::SystemInformation, S::SystemInformation, [&] {
    f.Subtitle(S::FirmwareInformation);
    f.Text(S::BoardModel, S::BoardModelValue);
    f.Text(S::FirmwareVersion, S::FirmwareVersionValue);
    f.Text(S::PlatformFirmware, S::PlatformFirmwareValue);
    f.Subtitle(S::MemoryInformation);
    f.Text(S::FirstModule, S::FirstModuleValue);
    f.Text(S::SecondModule, S::SecondModuleValue);
  });
}

void WriteExitTab(FormWriter& f) {
  f.Form(Form::Exit, S::ExitTab, [&] {
    Command(f, ExitAction::SaveAndReset, {S::SaveAndReset, S::SaveAndResetHelp});
    Command(f, ExitAction::SaveAndExit, {S::SaveAndExit, S::SaveAndExitHelp});
    Command(f, ExitAction::ExitWithoutSaving, {S::DiscardAndExit, S::DiscardAndExitHelp});
    Command(f, ExitAction::ResetWithoutSaving, {S::DiscardAndReset, S::DiscardAndResetHelp});
    f.Rule();
    Command(f, ExitAction::SaveValues, {S::SaveChanges, S::SaveChangesHelp});
    Command(f, ExitAction::LoadPreviousValues, {S::DiscardChanges, S::DiscardChangesHelp});
    f.ForAdministrator([&] {
      Command(f, ExitAction::LoadOptimizedDefaults, {S::LoadDefaults, S::LoadDefaultsHelp});
      Command(f, ExitAction::SaveUserDefaults, {S::SaveUserDefaults, S::SaveUserDefaultsHelp});
      Command(f, ExitAction::RestoreUserDefaults, {S::RestoreUserDefaults, S::RestoreUserDefaultsHelp});
      f.Rule();
      f.SpecialAction(Var::ShellLaunch, true, {S::LaunchShell, S::LaunchShellHelp});
      f.Button({S::StartPage, S::StartPageHelp});
    });
  });
}

}  // namespace board
