// A drive with the ATA security feature set, which no emulated disk has. It holds no data.
#pragma once

#include "platform/contracts/drive_security.h"
#include "platform/contracts/platform_hash.h"
#include "platform/device_path.h"
#include "platform/uefi/file.h"

namespace board {

/// Comes up locked when it has a user password.
class SecureDrive : public DRIVE_SECURITY_PROTOCOL {
 public:
  /// `store` stands in for the drive's own non-volatile memory.
  SecureDrive(std::string_view model, DriveBusKind bus, const Variable& store);

  /// `info`, when there is one, describes the drive on the same handle.
  [[nodiscard]] EFI_STATUS Install(DevicePath path, EFI_DISK_INFO_PROTOCOL* info = nullptr);
  EFI_HANDLE Handle() const { return handle_; }

 private:
  /// Salted digests; all zero for a password that is not set.
  struct Secrets {
    uint64_t salt;
    Sha256Digest user, master;
  };

  [[nodiscard]] EFI_STATUS OnGetStatus(uint16_t* status);
  [[nodiscard]] EFI_STATUS OnSetPassword(bool master, const char* password);
  [[nodiscard]] EFI_STATUS OnUnlock(bool master, const char* password);
  [[nodiscard]] EFI_STATUS OnDisablePassword(bool master, const char* password);
  [[nodiscard]] EFI_STATUS OnFreeze();
  [[nodiscard]] EFI_STATUS OnGetPasswordFlags(uint32_t* flags);

  bool Enabled() const { return secrets_.user != Sha256Digest{}; }
  Sha256Digest DigestOf(const char* password) const;
  /// A wrong password costs one of the attempts that the drive allows until it is powered off.
  [[nodiscard]] EFI_STATUS Check(bool master, const char* password);
  [[nodiscard]] EFI_STATUS Store(const Secrets& secrets);

  Variable store_;
  Secrets secrets_;
  bool locked_;
  bool frozen_ = false;
  int attemptsLeft_ = 5;
  DevicePath path_;
  EFI_HANDLE handle_ = nullptr;
};

/// Gives the board one such drive, and has setup freeze it before anything is booted.
[[nodiscard]] EFI_STATUS InstallDriveSecurity();

}  // namespace board
