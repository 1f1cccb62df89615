// Drives with the ATA security feature set: unlocking them at POST, their state and passwords in setup, and freezing.
#pragma once

#include <array>

#include "engine/forms/model.h"
#include "platform/contracts/drive_security.h"
#include "platform/uefi/hii.h"

namespace engine {

enum class DrivePassword : bool { User, Master };

/// A password as the drive takes it.
struct AsciiPassword {
  AsciiPassword() = default;
  explicit AsciiPassword(std::u16string_view text);
  AsciiPassword(const AsciiPassword&) = default;
  AsciiPassword& operator=(const AsciiPassword&) = default;
  ~AsciiPassword() { Wipe(MutableBytesOf(characters)); }

  std::array<char, kDrivePasswordLength + 1> characters{};
};

struct DRIVE_SECURITY_ENTRY {
  DRIVE_SECURITY_PROTOCOL* instance = nullptr;
  EFI_HII_HANDLE hiiHandle = nullptr;
  EFI_STRING_ID modelName = 0;
  EFI_STRING_ID displayName = 0;
  bool locked = false;  ///< When the drive was first seen.
  bool unlockedWithMaster = false;
  bool prompted = false;
  /// What last unlocked the drive; disabling the password needs it again.
  AsciiPassword password;
  DrivePassword passwordKind = DrivePassword::User;
  EFI_HANDLE handle = nullptr;

  /// The live status word; 0 when it cannot be read.
  uint16_t Status() const;
  uint32_t PasswordFlags() const;
};

/// Unlocks the drives that are there, and those that the platform announces later.
uint8_t RegisterDriveSecurityNotify();
/// Freezes the security state of every drive, for the rest of this start.
void QueryDriveSecurity();

/// Brings the list up to date and returns its length. Entries of drives that are still there keep their state.
size_t BuildDriveList();
/// Null past the end. Valid until the list is next built.
DRIVE_SECURITY_ENTRY* GetDriveEntry(size_t index);
std::optional<std::u16string> GetDriveModelName(EFI_HANDLE drive);

/// `EFI_ACCESS_DENIED` when the drive refuses.
[[nodiscard]] EFI_STATUS UnlockDrive(std::u16string_view password, DRIVE_SECURITY_ENTRY& drive, DrivePassword kind);
/// Sets the upper-cased password, or disables security for an empty one. A failure is never `EFI_UNSUPPORTED`.
[[nodiscard]] EFI_STATUS SetDrivePasswordOnDrive(size_t index, std::u16string_view password, DrivePassword kind);

/// Makes the drive the current one, and fills in the record's state fields.
void FillDriveSecurityRecord(DRIVE_SECURITY_RECORD& record, size_t index);
/// Makes the drive the current one, and puts its state into the cached record.
void SelectDrive(size_t index);
/// Puts the current drive's state into the cached record.
void RefreshDriveSecurityRecord();
/// Puts the drive's state into "IDESecDev". Returns its display name, or 0 when there is no such drive.
EFI_STRING_ID UpdateIdeSecDev(size_t index);

/// Succeeds when the current drive has the question's password and, if a text is given, takes it for that password.
/// `EFI_NOT_FOUND` without a cached record, otherwise `EFI_UNSUPPORTED`.
[[nodiscard]] EFI_STATUS ValidateDrivePassword(const CONTROL_RECORD& control,
                                               std::optional<std::u16string_view> password);
/// `EFI_UNSUPPORTED` means that the control is no drive password; any other failure is to be shown to the user.
[[nodiscard]] EFI_STATUS SetDrivePassword(const CONTROL_RECORD& control, std::u16string_view password);

}  // namespace engine
