// The variables that have a fixed place in the setup model, and the GUIDs that make a control special.
#pragma once

#include "generated/board_ids.h"
#include "platform/contracts/engine_variables.h"

/// A variable's position in the setup model.
using VariableIndex = uint32_t;

namespace Var {
enum : VariableIndex {
  Setup = 0,
  Language = 1,  ///< Stored as a code, seen by controls as a position in the language list.
  Timeout = 2,
  Snapshot = 3,
  DriveList = 4,
  Passwords = 5,
  DriveSecurity = 6,
  BootOrder = 7,
  LegacyOrder = 8,
  DeleteBootOption = 9,
  AddBootOption = 10,
  BootOptionCount = 11,
  BootEntryCount = 12,
  DriveCount = 13,
  LegacyGroupCount = 14,
  LegacyDeviceCount = 15,
  LanguageCodes = 16,
  SystemAccess = 17,
  DynamicPageCount = 18,
  HealthDriverCount = 19,
  HealthControllerCount = 20,
  ResetRequest = 21,
  DriverOptionCount = 22,
  DriverOrder = 23,
  AddDriverOption = 24,
  DeleteDriverOption = 25,
  ExitAction = 26,
  ShellLaunch = 27,
  SpareLists = 28,          ///< Up to the spare settings, places whose writes change no setting.
  SpareSettings = 31,       ///< Up to the board's own variables, places for variables that their varstores place.
  FirstBoardVariable = 47,  ///< From here on, the board's own variables in NVRAM.
  FixedCount = 55,          ///< From here on, the drivers' variables.
  None = 0xFFFFFFFF,
};
}  // namespace Var

/// Where setup reads and writes a variable.
enum class VarHome : uint8_t {
  Nvram,     ///< In NVRAM, with `GetVariable` and `SetVariable`, whatever its varstore.
  VarStore,  ///< Where its varstore says: an EFI varstore in NVRAM, any other through its driver.
};

/// What a write to a variable means.
enum class VarRole : uint8_t {
  Setting,  ///< It holds settings: a write runs the change hook, and the save box counts what differs.
  List,     ///< It is a count or selection that drives the lists, and changes no setting.
};

/// A run of places in the setup model that setup treats alike.
struct FixedVariable {
  VariableIndex first;
  VarHome home;
  VarRole role;
};

/// Each row holds the places from its own up to the next row's; the last one holds every place after it.
inline constexpr FixedVariable kFixedVariables[] = {
    {Var::Setup, VarHome::VarStore, VarRole::Setting},
    {Var::Language, VarHome::Nvram, VarRole::Setting},
    {Var::Timeout, VarHome::Nvram, VarRole::Setting},
    {Var::Snapshot, VarHome::Nvram, VarRole::Setting},
    {Var::DriveList, VarHome::Nvram, VarRole::List},
    {Var::Passwords, VarHome::Nvram, VarRole::Setting},
    {Var::DriveSecurity, VarHome::Nvram, VarRole::Setting},
    {Var::BootOrder, VarHome::Nvram, VarRole::Setting},
    {Var::LegacyOrder, VarHome::Nvram, VarRole::Setting},
    {Var::DeleteBootOption, VarHome::Nvram, VarRole::List},
    {Var::AddBootOption, VarHome::Nvram, VarRole::List},
    {Var::BootOptionCount, VarHome::Nvram, VarRole::List},
    {Var::BootEntryCount, VarHome::Nvram, VarRole::List},
    {Var::DriveCount, VarHome::Nvram, VarRole::List},
    {Var::LegacyGroupCount, VarHome::Nvram, VarRole::List},
    {Var::LegacyDeviceCount, VarHome::Nvram, VarRole::List},
    {Var::LanguageCodes, VarHome::VarStore, VarRole::Setting},
    {Var::SystemAccess, VarHome::VarStore, VarRole::List},
    {Var::DynamicPageCount, VarHome::VarStore, VarRole::List},
    {Var::HealthDriverCount, VarHome::VarStore, VarRole::List},
    {Var::HealthControllerCount, VarHome::VarStore, VarRole::List},
    {Var::ResetRequest, VarHome::VarStore, VarRole::Setting},
    {Var::DriverOptionCount, VarHome::Nvram, VarRole::List},
    {Var::DriverOrder, VarHome::Nvram, VarRole::Setting},
    {Var::AddDriverOption, VarHome::Nvram, VarRole::List},
    {Var::DeleteDriverOption, VarHome::Nvram, VarRole::List},
    {Var::ExitAction, VarHome::VarStore, VarRole::List},
    {Var::ShellLaunch, VarHome::VarStore, VarRole::List},
    {Var::SpareLists, VarHome::VarStore, VarRole::List},
    {Var::SpareSettings, VarHome::VarStore, VarRole::Setting},
    {Var::FirstBoardVariable, VarHome::Nvram, VarRole::Setting},
    {Var::FixedCount, VarHome::VarStore, VarRole::Setting},
};

/// The row that holds a place.
constexpr const FixedVariable& FixedVariableAt(VariableIndex index) {
  const FixedVariable* row = &kFixedVariables[0];
  for (const FixedVariable& next : kFixedVariables) {
    if (next.first <= index) row = &next;
  }
  return *row;
}

static_assert(kFixedVariables[0].first == 0, "every place has a row");
static_assert(
    [] {
      for (size_t row = 1; row < std::size(kFixedVariables); ++row) {
        if (kFixedVariables[row].first <= kFixedVariables[row - 1].first) return false;
      }
      return true;
    }(),
    "rows go up by place");

inline constexpr uint16_t kResetRequestVarStoreId = 0xF017;

/// The board's own formset.
inline constexpr EFI_GUID kMainFormSetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
/// Its class, by which the boot flow finds the Main tab.
inline constexpr uint16_t kMainFormSetClass = 1;
/// The forms that are the tabs, in their order.
inline constexpr BoardFormId kMainTabForms[] = {BoardForm::Favourites, BoardForm::Main,    BoardForm::Tuning,
                                                BoardForm::Advanced,   BoardForm::Monitor, BoardForm::Boot,
                                                BoardForm::Tool,       BoardForm::Exit};

/// What selecting a special control does, or what a special list holds.
enum class SpecialKind : uint32_t {
  None = 0,
  BootEntry = 1,
  ExitAction = 2,
  DriverCallback = 3,
  Language = 5,
  LegacyGroup = 7,
  DriveSecurity = 8,
  DynamicPage = 14,
  HealthDriver = 16,
  HealthController = 17,
  DriverOrder = 18,
};

/// The values by which a special control names an item of the exit menu.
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

/// The value in a special control's condition that makes it stand for a whole list.
inline constexpr uint16_t kSpecialList = 0xFFFF;
/// What `GetSpecialControlValue` answers for an ordinary control.
inline constexpr uint16_t kNotSpecial = 0xFFFE;
