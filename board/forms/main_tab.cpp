#include "board/forms/form_writer.h"

namespace board {
namespace {

constexpr uint16_t kLongestPassword = std::tuple_size_v<PasswordField>;
constexpr Place kUserPassword{Var::Passwords, offsetof(ENGINE_SETUP, UserPassword)};
constexpr Place kAdministratorPassword{Var::Passwords, offsetof(ENGINE_SETUP, AdministratorPassword)};

void PasswordStatus(FormWriter& f, BoardString prompt, Place password) {
  f.SuppressIf(IsNot(password, 0), [&] { f.Text(prompt, S::NotInstalled); });
  f.SuppressIf(Is(password, 0), [&] { f.Text(prompt, S::Installed); });
}

void WriteSecurity(FormWriter& f) {
  f.Form(Form::Security, S::Security, [&] {
    f.Subtitle(S::PasswordDescription);
    PasswordStatus(f, S::AdministratorPassword, kAdministratorPassword);
    PasswordStatus(f, S::UserPassword, kUserPassword);
    f.Rule();
    f.ReserveForAdministrator(kAdministratorPassword);
    f.ForAdministrator([&] {
      f.Secret({S::AdministratorPassword, S::AdministratorPasswordHelp}, kAdministratorPassword, kLongestPassword);
    });
    f.Secret({S::UserPassword, S::UserPasswordHelp}, kUserPassword, kLongestPassword);
    f.ForAdministrator([&] {
      f.Choice({S::PasswordCheck, S::PasswordCheckHelp}, {BoardVar::SkipPostPassword},
               {{S::AtEveryStart, false}, {S::AtSetupOnly, true}}, false);
      f.Rule();
      f.Subtitle(S::DriveSecurity);
      f.LinkList(Var::DriveSecurity, {S::DriveSecurity, S::DriveSecurityHelp}, Form::DriveSecurity);
      f.LinkList(Var::DriveList, {S::DriveSecurity, S::DriveSecurityHelp});
    });
  });
}

void WriteDriveSecurity(FormWriter& f) {
#define DRIVE(field) PLACE_OF(Var::DriveSecurity, DRIVE_SECURITY_RECORD, field)
  const FormWriter::Options yesNo = {{S::No, false}, {S::Yes, true}};
  f.SettingsForm(Form::DriveSecurity, S::DriveSecurity, [&] {
    f.Status({S::DriveSecurityEnabled}, DRIVE(Enabled), yesNo);
    f.Status({S::DriveLocked}, DRIVE(Locked), yesNo);
    f.Status({S::DriveFrozen}, DRIVE(Frozen), yesNo);
    f.Status({S::DriveUserPassword}, DRIVE(UserInstalled), {{S::NotInstalled, false}, {S::Installed, true}});
    f.Counter(DRIVE(MasterAllowedByBoard));
    f.Rule();
    f.GrayOutIf(Is(DRIVE(Frozen), true), [&] {
      f.Secret({S::DriveUserPassword, S::DriveUserPasswordHelp}, DRIVE(UserPassword), kDrivePasswordLength);
      f.SuppressIf(Is(DRIVE(MasterAllowedByBoard), false), [&] {
        f.Secret({S::DriveMasterPassword, S::DriveMasterPasswordHelp}, DRIVE(MasterPassword), kDrivePasswordLength);
      });
    });
  });
#undef DRIVE
}

}  // namespace

void WriteMainTab(FormWriter& f) {
  f.Form(Form::Main, S::MainTab, [&] {
    f.Subtitle(S::FirmwareInformation);
    f.Text(S::FirmwareVersion, S::FirmwareVersionValue);
    f.Text(S::BuildDate, S::BuildDateValue);
    f.Subtitle(S::ProcessorInformation);
    f.Text(S::ProcessorName, S::ProcessorNameValue);
    f.Text(S::Speed, S::ProcessorSpeedValue);
    f.Subtitle(S::MemoryInformation);
    f.Text(S::TotalMemory, S::TotalMemoryValue);
    f.Text(S::Speed, S::MemorySpeedValue);
    f.Rule();
    f.ChoiceList(Var::LanguageCodes, {S::SystemLanguage, S::SystemLanguageHelp}, Var::Language);
    f.DateTime(EFI_IFR_DATE_OP, {S::SystemDate, S::SystemClockHelp}, EFI_QF_STORAGE_TIME);
    f.DateTime(EFI_IFR_TIME_OP, {S::SystemTime, S::SystemClockHelp}, EFI_QF_STORAGE_TIME);
    f.SuppressIf(Is({Var::SystemAccess}, true), [&] { f.Text(S::AccessLevel, S::Administrator); });
    f.SuppressIf(IsNot({Var::SystemAccess}, true), [&] { f.Text(S::AccessLevel, S::User); });
    f.Link({S::Security, S::SecurityHelp}, Form::Security);
  });
  WriteSecurity(f);
  WriteDriveSecurity(f);
}

}  // namespace board
