// The ATA security feature set of one drive, and the record that setup's drive page shows.
#pragma once

#include "platform/variable.h"

inline constexpr size_t kDrivePasswordLength = 32;

enum class DriveBusKind : uint32_t { Other = 0, NumberedPort = 1, NameOnly = 2 };

/// One instance on the handle of each drive. A password is ASCII, padded with zeros to 33 bytes.
struct DRIVE_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;
  using Self = DRIVE_SECURITY_PROTOCOL;

  // The status word.
  static constexpr uint16_t kSupported = 0x01, kEnabled = 0x02, kLocked = 0x04, kFrozen = 0x08, kCountExpired = 0x10;
  // The password flags.
  static constexpr uint32_t kMasterUsable = 1 << 16, kUserInstalled = 1 << 17;

  EFI_STATUS(EFIAPI* GetStatus)(Self*, uint16_t* status);
  EFI_STATUS(EFIAPI* SetPassword)(Self*, bool master, const char* password);
  EFI_STATUS(EFIAPI* Unlock)(Self*, bool master, const char* password);
  EFI_STATUS(EFIAPI* DisablePassword)(Self*, bool master, const char* password);
  EFI_STATUS(EFIAPI* Freeze)(Self*);
  void* Reserved;
  EFI_STATUS(EFIAPI* GetPasswordFlags)(Self*, uint32_t* flags);

  DriveBusKind BusKind;
  /// Filled in by the setup driver: where it keeps its drive count and the pointer to its drive list.
  const uint16_t* DriveCount;
  const void* DriveList;
  char ModelName[40];  ///< Padded with blanks.
};

/// The platform has drives with security.
inline constexpr EFI_GUID kDriveSecurityAnnounced = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
/// Setup has dealt with the announcement on this handle.
inline constexpr EFI_GUID kDriveSecurityHandled = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
inline constexpr EFI_GUID kDriveUnlockingDone = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;
inline constexpr EFI_GUID kDrivePromptStarted = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
inline constexpr EFI_GUID kDrivePromptEnded = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;

struct DRIVE_SECURITY_RECORD {
  uint16_t DriveCount;
  uint16_t Supported;
  uint16_t Enabled;
  uint16_t Locked;
  uint16_t Frozen;
  uint16_t UserInstalled;
  uint16_t MasterUsable;
  uint16_t ShowMaster;
  uint16_t MasterAllowedByBoard;
  char16_t UserPassword[kDrivePasswordLength];
  char16_t MasterPassword[kDrivePasswordLength];
};
static_assert(sizeof(DRIVE_SECURITY_RECORD) == 146 && offsetof(DRIVE_SECURITY_RECORD, UserPassword) == 18);

inline constexpr Variable kIdeSecDev{u"IDESecDev", "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid, kBootTimeVariable};
