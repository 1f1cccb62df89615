#include "board/drive_security/secure_drive.h"

#include "board/boot_manager/device_names.h"
#include "board/device_models.h"
#include "board/hash/sha256.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/platform_requests.h"
#include "platform/contracts/setup_services.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace board {
namespace {

/// The last of the board's connectors, which the machine's own disks leave free.
constexpr uint16_t kPort = 3;

void FreezeDrives() {
  if (auto* setup = Locate<ENGINE_STATUS_PROTOCOL>()) setup->QueryDriveSecurity();
}

/// The drive keeps no setting over a reset anyway.
[[nodiscard]] EFI_STATUS RunNonDataCommand(SATA_DEVICE_RECORD*, const ATA_COMMAND_BLOCK* block) {
  constexpr uint8_t kSetFeatures = 0xEF;
  return block->Command == kSetFeatures ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

DevicePath DrivePath() {
  constexpr uint32_t kPciRootBridge = 0x0A0341D0;
  return DevicePath()
      .AppendNode(ACPI_HID_DEVICE_PATH{.HID = kPciRootBridge})
      .AppendNode(kBoardSataController)
      .AppendNode(SATA_DEVICE_PATH{.HBAPortNumber = kPort, .PortMultiplierPortNumber = UINT16_MAX});
}

/// What the drive answers to IDENTIFY DEVICE: a fixed disk with 48-bit addresses and the security feature set.
struct AtaIdentifyData {
  std::array<uint16_t, 256> words{};

  explicit AtaIdentifyData(std::string_view model) {
    constexpr size_t kModel = 27, kModelWords = 20, kSataSpeeds = 76, kFeatureSets = 82, kCommandSets = 83,
                     kSectors = 100;
    constexpr uint16_t kSixGigabits = 0x000E, kSecurity = 0x0002, kLongAddresses = 0x0400;
    constexpr uint64_t kSectorCount = 1'000'215'216;  // 512.1 GB
    std::array<char, 2 * kModelWords> padded;
    padded.fill(' ');
    std::copy_n(model.begin(), std::min(model.size(), padded.size()), padded.begin());
    for (size_t word = 0; word < kModelWords; ++word)  // Each word holds two characters, the first one high.
      words[kModel + word] = static_cast<uint16_t>(padded[2 * word] << 8 | padded[2 * word + 1]);
    words[kSataSpeeds] = kSixGigabits;
    words[kFeatureSets] = kSecurity;
    words[kCommandSets] = kLongAddresses;
    for (size_t word = 0; word < 4; ++word) words[kSectors + word] = static_cast<uint16_t>(kSectorCount >> 16 * word);
  }
};

/// Tells setup which connector the drive is on and what it is, as the platform's AHCI driver does for a real disk.
class DriveInfo : public EFI_DISK_INFO_PROTOCOL {
 public:
  explicit DriveInfo(std::string_view model)
      : EFI_DISK_INFO_PROTOCOL{.Interface = kAhciInterface,
                               .Inquiry = Thunk<&DriveInfo::OnUnsupported>,
                               .Identify = Thunk<&DriveInfo::OnIdentify>,
                               .SenseData = Thunk<&DriveInfo::OnSenseData>,
                               .WhichIde = Thunk<&DriveInfo::OnWhichIde>},
        identity_(model) {}

 private:
  [[nodiscard]] EFI_STATUS OnUnsupported(void*, uint32_t*) { return EFI_NOT_FOUND; }
  [[nodiscard]] EFI_STATUS OnSenseData(void*, uint32_t*, uint8_t*) { return EFI_NOT_FOUND; }

  [[nodiscard]] EFI_STATUS OnIdentify(void* data, uint32_t* size) {
    const bool fits = *size >= sizeof identity_.words;
    *size = sizeof identity_.words;
    if (!fits) return EFI_BUFFER_TOO_SMALL;
    CopyBytes(MutableBytesAt(data, *size), BytesOf(identity_.words));
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnWhichIde(uint32_t* channel, uint32_t* device) {
    *channel = kPort;
    *device = 0;
    return EFI_SUCCESS;
  }

  AtaIdentifyData identity_;
};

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

EFI_STATUS SecureDrive::Install(DevicePath path, EFI_DISK_INFO_PROTOCOL* info) {
  path_ = std::move(path);
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.Get(), &handle_));
  if (info) RETURN_IF_ERROR(InstallProtocol(*info, &handle_));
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
  constexpr std::string_view kModel = "NORV Vault SSD 512GB";
  static SecureDrive drive(kModel, DriveBusKind::NameOnly, {u"VaultDrive", kDeviceModelGuid, kPrivateVariable});
  static DriveInfo info(kModel);
  static SATA_DEVICE_RECORD device{.Flags = SATA_DEVICE_RECORD::kPresent, .Kind = SATA_DEVICE_RECORD::kDisk};
  static SATA_STORAGE_PROTOCOL controller{&device, Exported<RunNonDataCommand>};
  static const Event beforeBoot = Event::OnGroup(EFI_EVENT_GROUP_READY_TO_BOOT, FreezeDrives);
  static const Event beforeApplication = Event::OnProtocol(BEFORE_IMAGE_START_GUID, FreezeDrives);
  RETURN_IF_ERROR(drive.Install(DrivePath(), &info));
  return InstallProtocol(controller);
}

}  // namespace board
