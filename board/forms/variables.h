// The variables behind the board's forms, at their places in the setup model.
#pragma once

#include "board/device_models.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/drive_security.h"
#include "platform/contracts/fan_variables.h"
#include "platform/contracts/setup_variables.h"
#include "platform/contracts/tuning_settings.h"
#include "platform/language.h"
#include "platform/load_option.h"
#include "platform/uefi/hii.h"

namespace board {

namespace BoardVar {
enum : VariableIndex {
  SecureBootKeys = Var::SpareSettings,
  SetupMode,
  SecureBootState,
  Fans = Var::FirstBoardVariable,
  FanCurves,
  Tuning,
  SecureBootChoice,
  NetworkStack,
  RaidHealth,
  SkipPostPassword,
};
}  // namespace BoardVar

enum class Storage {
  Saved,     ///< Setup writes it back.
  ReadOnly,  ///< Someone else keeps it; setup only reads it.
  Absent,    ///< Exists for its GUID alone, which makes controls special.
};

struct BoardVariable {
  VariableIndex index;
  Variable variable;
  uint16_t size;
  Storage storage = Storage::Saved;

  /// The id under which the forms know it.
  constexpr EFI_VARSTORE_ID StoreId() const { return index == Var::ResetRequest ? kResetRequestVarStoreId : index + 1; }
};

inline constexpr EFI_GUID kFormsVariableGuid = "A3C81F56-7D20-4E9B-8B64-52E0D9F7C13A"_guid;
inline constexpr EFI_GUID kShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;
inline constexpr Variable kDriveList{u"DriveList", "0B7E52D9-36A4-4C18-9F2D-E84A61C5B703"_guid, kBootTimeVariable};
inline constexpr Variable kExitAction{u"ExitAction", "F19C46A2-5E83-47D0-A6B9-3C72D8E0145F"_guid, kBootTimeVariable};
inline constexpr Variable kHealthDriverCount{u"DrvHealthCount", "8E35D0C7-B249-4F61-93AE-7D1C60F5A82B"_guid,
                                             kBootTimeVariable};

inline constexpr uint16_t kWord = sizeof(uint16_t);

inline constexpr BoardVariable kBoardVariables[] = {
    {Var::Setup, kSetupVariable, kSetupVariableSize},
    {Var::Language, kPlatformLang, kWord},
    {Var::Timeout, kTimeout, kWord},
    {Var::Snapshot, {u"UserDefaults", kFormsVariableGuid, kPrivateVariable}, sizeof(uint32_t)},
    {Var::DriveList, kDriveList, kWord, Storage::ReadOnly},
    {Var::Passwords, kEngineSetup, sizeof(ENGINE_SETUP)},
    {Var::DriveSecurity, kIdeSecDev, sizeof(DRIVE_SECURITY_RECORD), Storage::ReadOnly},
    {Var::BootOrder, kBootOrder, kWord},
    {Var::LegacyOrder, kLegacyDevOrder, kWord},
    {Var::DeleteBootOption, {u"DelBootOption", kFormsVariableGuid, kBootTimeVariable}, kWord, Storage::ReadOnly},
    {Var::BootOptionCount, kBootManager, kWord, Storage::ReadOnly},
    {Var::BootEntryCount, kBootNowCount, kWord, Storage::ReadOnly},
    {Var::LegacyGroupCount, kLegacyDev, kWord, Storage::ReadOnly},
    {Var::LegacyDeviceCount, kLegacyGroup, kWord, Storage::ReadOnly},
    {Var::LanguageCodes, kPlatformLangCodes, kWord, Storage::ReadOnly},
    {Var::SystemAccess, kSystemAccess, sizeof(bool), Storage::ReadOnly},
    {Var::DynamicPageCount, kDynamicPageCount, sizeof(uint64_t), Storage::ReadOnly},
    {Var::HealthDriverCount, kHealthDriverCount, kWord, Storage::ReadOnly},
    {Var::HealthControllerCount, kDriverHealthControllerCount, sizeof(uint64_t), Storage::ReadOnly},
    {Var::ResetRequest, {u"ResetRequest", kFormsVariableGuid, kBootTimeVariable}, kWord},
    {Var::DriverOptionCount, kDriverManager, kWord, Storage::ReadOnly},
    {Var::DriverOrder, kDriverOrder, kWord},
    {Var::DeleteDriverOption, {u"DelDriverOption", kFormsVariableGuid, kBootTimeVariable}, kWord, Storage::ReadOnly},
    {Var::ExitAction, kExitAction, kWord, Storage::Absent},
    {Var::ShellLaunch, {u"Shell", kShellFile, kBootTimeVariable}, kWord, Storage::Absent},
    {BoardVar::SecureBootKeys, kSecureVarPresent, 6, Storage::ReadOnly},
    {BoardVar::SetupMode, {u"SetupMode"}, sizeof(bool), Storage::ReadOnly},
    {BoardVar::SecureBootState, {u"SecureBoot"}, sizeof(bool), Storage::ReadOnly},
    {BoardVar::Fans, kAiron, sizeof(AIRON)},
    {BoardVar::FanCurves, kAironConfig, sizeof(AIRON_CONFIG), Storage::ReadOnly},
    {BoardVar::Tuning, kOcSettings, sizeof(OC_SETTINGS)},
    {BoardVar::SecureBootChoice, {u"SecureBootSetup", kMainFormSetGuid, kPrivateVariable}, sizeof(bool)},
    {BoardVar::NetworkStack, kNetworkStackVar, kNetworkStackVarSize},
    {BoardVar::RaidHealth, kRaidHealth, sizeof(uint8_t)},
    {BoardVar::SkipPostPassword, kSkipPostPassword, sizeof(bool)},
};

/// A control whose condition tests a variable with this GUID is an action or a list of that kind.
struct SpecialVariable {
  EFI_GUID guid;
  SpecialKind kind;
};

inline constexpr SpecialVariable kSpecialVariables[] = {
    {kBootManager.guid, SpecialKind::BootEntry},
    {kBootNowCount.guid, SpecialKind::BootEntry},
    {kExitAction.guid, SpecialKind::ExitAction},
    {kDriveList.guid, SpecialKind::DriverCallback},
    {kPlatformLangCodes.guid, SpecialKind::Language},
    {kLegacyDev.guid, SpecialKind::LegacyGroup},
    {kIdeSecDev.guid, SpecialKind::DriveSecurity},
    {kDynamicPageCount.guid, SpecialKind::DynamicPage},
    {kHealthDriverCount.guid, SpecialKind::HealthDriver},
    {kDriverHealthControllerCount.guid, SpecialKind::HealthController},
    {kDriverManager.guid, SpecialKind::DriverOrder},
};

/// Where the shell is looked for when the firmware volume has none.
inline constexpr std::u16string_view kShellPaths = u"\\Shell.efi|\\EFI\\BOOT\\Shellx64.efi";

/// The firmware files with the two default stores.
inline constexpr EFI_GUID kStdDefaultsFile = "4C9A27E1-D853-4B06-A17F-90E3B6D2584C"_guid;
inline constexpr EFI_GUID kMfgDefaultsFile = "72F05B3D-1E6A-49C4-8D28-C5A7401F9E6B"_guid;

}  // namespace board
