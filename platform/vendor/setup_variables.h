// The variables that have a fixed place in the setup model, and the GUIDs that make a control special.
#pragma once

#include "generated/board_ids.h"
#include "platform/vendor/engine_variables.h"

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
  FirstBoardVariable = 47,  ///< From here on, the board's own variables in NVRAM.
  FixedCount = 55,
  None = 0xFFFFFFFF,
};
}  // namespace Var

inline constexpr uint16_t kResetRequestVarStoreId = 0xF017;

/// The board's own formset.
inline constexpr EFI_GUID kMainFormSetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
/// Its class, by which the boot flow finds the Main tab.
inline constexpr uint16_t kMainFormSetClass = 1;
/// The forms that are the tabs, in their order.
inline constexpr uint16_t kMainTabForms[] = {BoardForm::Favourites, BoardForm::Main,    BoardForm::Tuning,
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
