#include "board/forms/form_writer.h"

namespace board {
namespace {

constexpr BoardString kTabTitles[] = {S::FavouritesTab, S::MainTab, S::TuningTab, S::AdvancedTab,
                                      S::MonitorTab,    S::BootTab, S::ToolTab,   S::ExitTab};
static_assert(std::size(kTabTitles) == std::size(kMainTabForms));

constexpr VariableIndex kCounters[] = {Var::BootOptionCount,   Var::BootEntryCount,        Var::DriverOptionCount,
                                       Var::LegacyGroupCount,  Var::LegacyDeviceCount,     Var::LanguageCodes,
                                       Var::DriveList,         Var::DriveSecurity,         Var::DynamicPageCount,
                                       Var::HealthDriverCount, Var::HealthControllerCount, Var::ExitAction,
                                       Var::ShellLaunch};

void WriteHiddenForms(FormWriter& f) {
  f.Form(Form::Hidden, S::Blank, [&] { f.Link({S::Blank}, Form::Counters); });
  f.Form(Form::Counters, S::Blank, [&] {
    for (const VariableIndex counter : kCounters) f.Counter(WordOf(counter));
    f.Counter({Var::SystemAccess});
  });
}

}  // namespace

MainFormSet BuildMainFormSet() {
  FormWriter f;
  f.FormSet(kMainFormSetGuid, S::Setup, S::Blank, [&] {
    f.Class(kMainFormSetClass, 0);
    for (const BoardVariable& entry : kBoardVariables) f.EfiVarStore(entry.StoreId(), entry.variable, entry.size);
    f.Preset(InSetup(SetupByte::LayoutVersion), kSetupLayoutVersion);
    f.Form(Form::TabGroup, S::Setup, [&] {
      for (size_t tab = 0; tab < std::size(kTabTitles); ++tab) f.Link({kTabTitles[tab]}, kMainTabForms[tab]);
    });
    f.Form(Form::Favourites, S::FavouritesTab);
    for (const auto write : {WriteMainTab, WriteTuningTab, WriteAdvancedTab, WriteMonitorTab, WriteBootTab,
                             WriteToolTab, WriteExitTab, WriteHiddenForms})
      write(f);
  });
  return f.Finish();
}

}  // namespace board
