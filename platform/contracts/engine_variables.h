// The variables that the engine shares with the platform.
#pragma once

#include <array>

#include "platform/variable.h"

/// What the platform, or a key, asks of the boot flow.
enum class BootFlowValue : uint32_t {
  None = 0,
  ErrorPage = 1,
  RecoveryPage = 2,
  FirmwareUi = 4,
  RetryBootOrder = 5,
  BootMenu = 6,
  FastBoot = 7,
  SecurityPage = 9,
  HotKeyBoot = 0x0A,
  PlatformImage = 0x0B,
  Proceed = 0x1005,
  FirmwareUpdate = 0xA001,
  EnterSetup = 0xA002,
};

inline constexpr Variable kBootFlow{u"BootFlow", "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid, kBootTimeVariable};
inline constexpr Variable kTpmBootFlow{u"TPMBootFlow", "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid};
inline constexpr Variable kEnterJyUpdate{u"EnterJyUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid,
                                         kPrivateVariable};
inline constexpr Variable kCmosFailFlag{u"CMOSfailflag", "C89DC9C7-5105-472C-A743-B1621E142B41"_guid};
inline constexpr Variable kCheckUserPassword{u"CheckUserPSW", "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};
inline constexpr Variable kTimeout{u"Timeout"};

inline constexpr EFI_GUID BOOT_SETUP_VARIABLE_GUID = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;
inline constexpr EFI_GUID DRIVER_MANAGER_GUID = "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid;
inline constexpr EFI_GUID kLegacyOrderGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;

// Counts, for the conditions of the forms.
inline constexpr Variable kBootManager{u"BootManager", BOOT_SETUP_VARIABLE_GUID, kBootTimeVariable};
inline constexpr Variable kDriverManager{u"DriverManager", DRIVER_MANAGER_GUID, kBootTimeVariable};
inline constexpr Variable kBootNowCount{u"BootNowCount", "052E6EB0-F240-42C5-8309-45874545C6B4"_guid,
                                        kBootTimeVariable};
inline constexpr Variable kDynamicPageCount{u"DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846"_guid,
                                            kBootTimeVariable};
inline constexpr Variable kLegacyDev{u"LegacyDev", kLegacyOrderGuid, kBootTimeVariable};
inline constexpr Variable kLegacyGroup{u"LegacyGroup", kLegacyOrderGuid, kBootTimeVariable};
inline constexpr Variable kSystemAccess{u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid,
                                        kBootTimeVariable};

/// The number of controller lines of the driver whose health is shown, as 64 bits.
inline constexpr Variable kDriverHealthControllerCount{u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid,
                                                       kBootTimeVariable};

/// The state of each secure-boot key variable.
inline constexpr Variable kSecureVarPresent{u"SecureVarPresent", "7B59104A-C00D-4158-87FF-F04D6396A915"_guid,
                                            kBootTimeVariable};

inline constexpr Variable kLegacyDevOrder{u"LegacyDevOrder", kLegacyOrderGuid};
inline constexpr Variable kDisabledDevs{u"DisabledDevs", BOOT_SETUP_VARIABLE_GUID, kPrivateVariable};

inline constexpr EFI_GUID kDefaultsGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;
inline constexpr Variable kStdDefaults{u"StdDefaults", kDefaultsGuid, kPrivateVariable};
inline constexpr Variable kMfgDefaults{u"MfgDefaults", kDefaultsGuid, kPrivateVariable};
inline constexpr Variable kDefaultBootOrder{u"DefaultBootOrder", "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
inline constexpr Variable kDefaultDriverOrder{u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid};
inline constexpr Variable kDefaultLegacyDevOrder{u"DefaultLegacyDevOrder", "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};

enum class QuietBoot : uint8_t { Off = 0, Logo = 1, FullScreenLogo = 2 };

/// A `PASSWORD_HASH`, or a password in the older reversible encoding; all zero when the password is not installed.
using PasswordField = std::array<char16_t, 20>;

#pragma pack(push, 1)
/// A password's stored form: PBKDF2 with HMAC-SHA-256 of its upper-cased UTF-16 text.
struct PASSWORD_HASH {
  /// Never the first character of the older encoding, whose high byte is that of the encoding's constant.
  static constexpr uint16_t kForm = 0x3150;

  uint16_t Form;
  uint16_t Rounds;
  uint8_t Salt[16];
  uint8_t Key[20];
};
#pragma pack(pop)
static_assert(sizeof(PASSWORD_HASH) == sizeof(PasswordField) && offsetof(PASSWORD_HASH, Key) == 20);

#pragma pack(push, 1)
struct ENGINE_SETUP {
  uint8_t UserPassword[sizeof(PasswordField)];
  uint8_t AdministratorPassword[sizeof(PasswordField)];
  QuietBoot Quiet;
};
#pragma pack(pop)
static_assert(sizeof(ENGINE_SETUP) == 81);

inline constexpr Variable kEngineSetup{u"QALOVUSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid, kPrivateVariable};
