#include "board/forms/form_writer.h"

namespace board {
namespace {

constexpr uint16_t kStandardTimeout = 3;
/// The first option of a delete list; setup adds the others.
constexpr uint16_t kNothingToDelete = 0xFFFF;

void WriteCompatibility(FormWriter& f) {
  enum : uint8_t { Auto, On, Off };
  enum : uint8_t { LegacyOnly = 5, UefiFirst = 6, NotAtAll = 7 };
  const Place choice = InSetup(SetupByte::CsmChoice);
  f.SettingsForm(Form::Compatibility, S::Compatibility, [&] {
    f.Choice({S::LaunchCsm, S::LaunchCsmHelp}, choice, {{S::Auto, Auto}, {S::Enabled, On}, {S::Disabled, Off}}, Off);
    f.SuppressIf(IsNot(choice, On), [&] {
      const FormWriter::Options roms = {{S::LegacyOnly, LegacyOnly}, {S::UefiFirst, UefiFirst}, {S::Ignore, NotAtAll}};
      f.Choice({S::BootDeviceControl, S::BootDeviceControlHelp}, InSetup(SetupByte::BootDeviceFilter),
               {{S::UefiAndLegacy, 0}, {S::LegacyOnly, 1}, {S::UefiOnly, 2}}, 0);
      f.Choice({S::NetworkRoms, S::OptionRomHelp}, InSetup(SetupByte::NetworkRoms), roms, LegacyOnly);
      f.Choice({S::StorageRoms, S::OptionRomHelp}, InSetup(SetupByte::StorageRoms), roms, LegacyOnly);
    });
  });
  f.Preset(InSetup(SetupByte::CsmInEffect), Off);
}

void WriteSecureBoot(FormWriter& f) {
  const FormWriter::Options keyStates = {
      {S::NotInstalled, 0}, {S::Installed, 1}, {S::FactoryKeys, 2}, {S::FactoryAndOwnKeys, 3}, {S::TestKey, 4}};
  enum : size_t { Forbidden = 0, Allowed = 3, Exchange = 4, Platform = 5 };
  f.SettingsForm(Form::SecureBoot, S::SecureBoot, [&] {
    f.Status({S::SecureBootState}, {BoardVar::SecureBootState}, {{S::Disabled, false}, {S::Enabled, true}});
    f.Choice({S::OsType, S::OsTypeHelp}, {BoardVar::SecureBootChoice}, {{S::OtherOs, false}, {S::UefiOnly, true}},
             false);
    f.Rule();
    f.Status({S::PlatformKey}, {BoardVar::SecureBootKeys, Platform}, keyStates);
    f.Status({S::ExchangeKeys}, {BoardVar::SecureBootKeys, Exchange}, keyStates);
    f.Status({S::AllowedSignatures}, {BoardVar::SecureBootKeys, Allowed}, keyStates);
    f.Status({S::ForbiddenSignatures}, {BoardVar::SecureBootKeys, Forbidden}, keyStates);
  });
}

void WriteDeleteOption(FormWriter& f) {
  const auto deleteList = [&](VariableIndex list, BoardString prompt) {
    f.Choice({prompt, S::DeleteOptionHelp}, WordOf(list), {{S::SelectOneToDelete, kNothingToDelete}}, kNothingToDelete,
             0);
  };
  f.SettingsForm(Form::DeleteOption, S::DeleteBootOption, [&] {
    deleteList(Var::DeleteBootOption, S::DeleteBootOption);
    deleteList(Var::DeleteDriverOption, S::DeleteDriverOption);
  });
}

}  // namespace

void WriteBootTab(FormWriter& f) {
  const auto logo = [](BoardString text, QuietBoot mode) { return Option{text, static_cast<uint8_t>(mode)}; };
  f.SettingsForm(Form::Boot, S::BootTab, [&] {
    f.Choice({S::BootLogo, S::BootLogoHelp}, PLACE_OF(Var::Passwords, ENGINE_SETUP, Quiet),
             {logo(S::Auto, QuietBoot::FullScreenLogo), logo(S::OriginalSize, QuietBoot::Logo),
              logo(S::Disabled, QuietBoot::Off)},
             static_cast<uint8_t>(QuietBoot::FullScreenLogo), 0);
    f.Number({S::PostDelay, S::PostDelayHelp}, WordOf(Var::Timeout), {0, UINT16_MAX}, kStandardTimeout);
    f.Choice({S::SetupMode, S::SetupModeHelp}, InSetup(SetupByte::StartInDashboard),
             {{S::AdvancedMode, false}, {S::DashboardMode, true}}, true, 0);
    f.Link({S::Compatibility, S::CompatibilityHelp}, Form::Compatibility);
    f.Link({S::SecureBoot, S::SecureBootHelp}, Form::SecureBoot);
    f.Subtitle(S::BootPriorities);
    f.ChoiceList(Var::BootOptionCount, {S::BootOption, S::BootOptionHelp}, Var::BootOrder);
    f.ChoiceList(Var::DriverOptionCount, {S::DriverOption, S::DriverOptionHelp}, Var::DriverOrder);
    f.LinkList(Var::LegacyGroupCount, {S::LegacyOrder, S::LegacyOrderHelp}, Form::LegacyOrder);
    f.Link({S::DeleteBootOption, S::DeleteOptionHelp}, Form::DeleteOption);
    f.Subtitle(S::BootOverride);
    f.LinkList(Var::BootEntryCount, {S::BootOverride, S::BootOverrideHelp});
  });
  f.SettingsForm(Form::LegacyOrder, S::LegacyOrder, [&] {
    f.ChoiceList(Var::LegacyDeviceCount, {S::BootOption, S::LegacyOrderHelp}, Var::LegacyOrder);
  });
  WriteCompatibility(f);
  WriteSecureBoot(f);
  WriteDeleteOption(f);
}

}  // namespace board
