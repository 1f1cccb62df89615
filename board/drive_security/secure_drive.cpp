#include "board/drive_security/secure_drive.h"

#include "board/device_models.h"
#include "board/hash/sha256.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/vendor/milestones.h"
#include "platform/vendor/platform_requests.h"
#include "platform/vendor/setup_services.h"

namespace board {
namespace {

constexpr uint8_t kControllerDevice = 0x1E;

void FreezeDrives() {
  if (auto* setup = Locate<ENGINE_STATUS_PROTOCOL>()) setup->QueryDriveSecurity();
}

/// The drive keeps no setting over a reset anyway.
EFI_STATUS RunNonDataCommand(SATA_DEVICE_RECORD*, const ATA_COMMAND_BLOCK* block) {
  constexpr uint8_t kSetFeatures = 0xEF;
  return block->Command == kSetFeatures ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

DevicePath DrivePath() {
  constexpr uint32_t kPciRootBridge = 0x0A0341D0;
  return DevicePath()
      .AppendNode(ACPI_HID_DEVICE_PATH{.HID = kPciRootBridge})
      .AppendNode(PCI_DEVICE_PATH{.Device = kControllerDevice})
      .AppendNode(SATA_DEVICE_PATH{.PortMultiplierPortNumber = UINT16_MAX});
}

}  // namespace

SecureDrive::SecureDrive(std::string_view model, DriveBusKind bus, const Variable& store)
    : DRIVE_SECURITY_PROTOCOL{.GetStatus = Thunk<&SecureDrive::OnGetStatus>,
                              .SetPassword = Thunk<&SecureDrive::OnSetPassword>,
                              .Unlock = Thunk<&SecureDrive::OnUnlock>,
                              .DisablePassword = Thunk<&SecureDrive::OnDisablePassword>,
                              .Freeze = Thunk<&SecureDrive::OnFreeze>,
                              .GetPasswordFlags = Thunk<&SecureDrive::OnGetPasswordFlags>,
                              .BusKind = bus},
      store_(store),
      secrets_(store.ReadAs<Secrets>().value_or(Secrets{hardware::ReadTsc()})),
      locked_(Enabled()) {
  std::fill(std::begin(ModelName), std::end(ModelName), ' ');
  CopyBytes(MutableBytesOf(ModelName), BytesIn(model));
}

EFI_STATUS SecureDrive::Install(DevicePath path) {
  path_ = std::move(path);
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.Get(), &handle_));
  RETURN_IF_ERROR(InstallProtocol<DRIVE_SECURITY_PROTOCOL>(*this, &handle_));
  return InstallProtocol(kDriveSecurityAnnounced, nullptr, &handle_);
}

EFI_STATUS SecureDrive::OnGetStatus(uint16_t* status) {
  *status = kSupported | (Enabled() ? kEnabled : 0) | (locked_ ? kLocked : 0) | (frozen_ ? kFrozen : 0) |
            (attemptsLeft_ == 0 ? kCountExpired : 0);
  return EFI_SUCCESS;
}

EFI_STATUS SecureDrive::OnGetPasswordFlags(uint32_t* flags) {
  *flags = kMasterUsable | (Enabled() ? kUserInstalled : 0);
  return EFI_SUCCESS;
}

EFI_STATUS SecureDrive::OnSetPassword(bool master, const char* password) {
  if (locked_ || frozen_) return EFI_ACCESS_DENIED;
  Secrets changed = secrets_;
  (master ? changed.master : changed.user) = DigestOf(password);
  return Store(changed);
}

EFI_STATUS SecureDrive::OnUnlock(bool master, const char* password) {
  RETURN_IF_ERROR(Check(master, password));
  locked_ = false;
  return EFI_SUCCESS;
}

EFI_STATUS SecureDrive::OnDisablePassword(bool master, const char* password) {
  if (locked_ || frozen_) return EFI_ACCESS_DENIED;
  if (!Enabled()) return EFI_SUCCESS;
  RETURN_IF_ERROR(Check(master, password));
  return Store({secrets_.salt, {}, secrets_.master});
}

EFI_STATUS SecureDrive::OnFreeze() {
  frozen_ = !locked_;
  return frozen_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

Sha256Digest SecureDrive::DigestOf(const char* password) const {
  const Bytes pieces[] = {BytesOf(secrets_.salt), BytesAt(password, kDrivePasswordLength)};
  return Sha256Of(pieces);
}

EFI_STATUS SecureDrive::Check(bool master, const char* password) {
  if (frozen_ || attemptsLeft_ == 0) return EFI_ACCESS_DENIED;
  if (DigestOf(password) == (master ? secrets_.master : secrets_.user)) return EFI_SUCCESS;
  --attemptsLeft_;
  return EFI_ACCESS_DENIED;
}

EFI_STATUS SecureDrive::Store(const Secrets& secrets) {
  RETURN_IF_ERROR(store_.WriteAs(secrets));
  secrets_ = secrets;
  return EFI_SUCCESS;
}

EFI_STATUS InstallDriveSecurity() {
  static SecureDrive drive("NORV Vault SSD 512GB", DriveBusKind::NameOnly,
                           {u"VaultDrive", kDeviceModelGuid, kPrivateVariable});
  static SATA_DEVICE_RECORD device{.Flags = SATA_DEVICE_RECORD::kPresent, .Kind = SATA_DEVICE_RECORD::kDisk};
  static SATA_STORAGE_PROTOCOL controller{&device, Exported<RunNonDataCommand>};
  static const Event beforeBoot = Event::OnGroup(EFI_EVENT_GROUP_READY_TO_BOOT, FreezeDrives);
  static const Event beforeApplication = Event::OnProtocol(BEFORE_IMAGE_START_GUID, FreezeDrives);
  RETURN_IF_ERROR(drive.Install(DrivePath()));
  return InstallProtocol(controller);
}

}  // namespace board
