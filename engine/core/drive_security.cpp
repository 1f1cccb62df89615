#include "engine/core/drive_security.h"

#include "engine/core/drive_prompt.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/post_screen.h"
#include "engine/core/var_cache.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"
#include "platform/contracts/board_variables.h"
#include "platform/device_path.h"
#include "platform/event.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/secret_text.h"
#include "platform/uefi/file.h"

namespace engine {
namespace {

using Security = DRIVE_SECURITY_PROTOCOL;

struct {
  std::vector<DRIVE_SECURITY_ENTRY> list;
  // The platform's drivers hold the addresses of these two.
  uint16_t count = 0;
  DRIVE_SECURITY_ENTRY* first = nullptr;

  size_t current = 0;
  bool frozen = false;
  Event announced;
} gDrives;

std::u16string DisplayName(EFI_HANDLE handle, DriveBusKind bus, size_t position, const std::u16string& model) {
  if (bus == DriveBusKind::NameOnly) return model;
  auto* disk = bus == DriveBusKind::NumberedPort ? ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle) : nullptr;
  if (uint32_t port = 0, device = 0; disk && !EFI_ERROR(disk->WhichIde(disk, &port, &device)))
    return Format(u"P%d:%s", port, model);
  return Format(u"%s%d:%s", Text(Str::Hdd), position, model);
}

std::optional<DRIVE_SECURITY_ENTRY> DescribeDrive(EFI_HANDLE handle, size_t position) {
  auto* instance = ProtocolOn<Security>(handle);
  if (!instance) return std::nullopt;
  instance->DriveCount = &gDrives.count;
  instance->DriveList = &gDrives.first;
  uint16_t status = 0;
  if (!DevicePath::Of(handle).Find<PCI_DEVICE_PATH>() || EFI_ERROR(instance->GetStatus(instance, &status)))
    return std::nullopt;

  const std::u16string model = GetDriveModelName(handle).value_or(u"");
  return DRIVE_SECURITY_ENTRY{
      .instance = instance,
      .hiiHandle = gEngineStrings,
      .modelName = NewStringAllLanguages(kOwnStrings, model),
      .displayName = NewStringAllLanguages(kOwnStrings, DisplayName(handle, instance->BusKind, position, model)),
      .locked = (status & Security::kLocked) != 0,
      .handle = handle,
  };
}

bool AwaitsPrompt(const DRIVE_SECURITY_ENTRY& drive) { return drive.locked && !drive.prompted; }

void UnlockLockedDrives() {
  if (gDrives.frozen || !FindIf(gDrives.list, AwaitsPrompt)) return;
  const BltImage logo = SaveGraphicsScreen();
  while (DRIVE_SECURITY_ENTRY* drive = FindIf(gDrives.list, AwaitsPrompt)) {
    drive->prompted = true;
    PromptDriveUnlock(*drive);
  }
  RestoreGraphicsScreen(logo);
}

void AnnounceUnlockingDone() {
  if (const HandleList handles = HandlesWith(kDriveUnlockingDone); !handles.empty()) {
    gBS->ReinstallProtocolInterface(handles[0], &kDriveUnlockingDone, nullptr, nullptr);
  } else {
    // Only a notice to other drivers; the drives are unlocked without it.
    (void)InstallProtocol(kDriveUnlockingDone, nullptr);
  }
}

void OnDriveSecurityReady() {
  HandleList announced = HandlesWith(kDriveSecurityAnnounced);
  BuildDriveList();
  UnlockLockedDrives();
  // The record only shows the drives to the forms; it is made again at each start.
  (void)kIdeSecDev.WriteAs(DRIVE_SECURITY_RECORD{.DriveCount = gDrives.count});
  // The partitions of a drive can be read only once it is unlocked.
  for (const DRIVE_SECURITY_ENTRY& drive : gDrives.list) gBS->ConnectController(drive.handle, nullptr, nullptr, true);
  for (EFI_HANDLE& handle : announced) {
    // The marker only spares a drive a second look.
    if (!IsInstalledOn(handle, kDriveSecurityHandled)) (void)InstallProtocol(kDriveSecurityHandled, nullptr, &handle);
  }
  AnnounceUnlockingDone();
}

DrivePassword KindOf(const CONTROL_RECORD& control) {
  return IfrGetVarOffset(control) == offsetof(DRIVE_SECURITY_RECORD, UserPassword) ? DrivePassword::User
                                                                                   : DrivePassword::Master;
}

std::optional<DRIVE_SECURITY_RECORD> CachedRecord() {
  return ReadAt<DRIVE_SECURITY_RECORD>(CachedVariable(Var::DriveSecurity));
}

bool BoardAllowsMasterPassword() {
  constexpr size_t kMasterPasswordItem = 21;
  return ReadAt<uint8_t>(kBoardItemControl.Read(), kMasterPasswordItem) == 1;
}

}  // namespace

AsciiPassword::AsciiPassword(std::u16string_view text) {
  std::copy_n(text.begin(), std::min(text.size(), kDrivePasswordLength), characters.begin());
}

uint16_t DRIVE_SECURITY_ENTRY::Status() const {
  uint16_t status = 0;
  return EFI_ERROR(instance->GetStatus(instance, &status)) ? 0 : status;
}

uint32_t DRIVE_SECURITY_ENTRY::PasswordFlags() const {
  uint32_t flags = 0;
  return EFI_ERROR(instance->GetPasswordFlags(instance, &flags)) ? 0 : flags;
}

uint8_t RegisterDriveSecurityNotify() {
  gDrives.announced = Event::OnProtocol(kDriveSecurityAnnounced, OnDriveSecurityReady);
  // Signalling an event that was just made does not fail.
  (void)gDrives.announced.Signal();
  return 0;
}

void QueryDriveSecurity() {
  if (gDrives.frozen) return;
  for (EFI_HANDLE handle : HandlesWith(Security::kGuid)) {
    auto* instance = ProtocolOn<Security>(handle);
    if (instance && !EFI_ERROR(instance->Freeze(instance))) gDrives.frozen = true;
  }
}

size_t BuildDriveList() {
  std::vector<DRIVE_SECURITY_ENTRY> list;
  for (EFI_HANDLE handle : HandlesWith(Security::kGuid)) {
    const auto* known = FindBy(gDrives.list, &DRIVE_SECURITY_ENTRY::handle, handle);
    const bool same = known && known->instance == ProtocolOn<Security>(handle);
    if (const auto drive = same ? std::optional(*known) : DescribeDrive(handle, list.size())) list.push_back(*drive);
  }
  gDrives.list = std::move(list);
  gDrives.first = gDrives.list.data();
  gDrives.count = static_cast<uint16_t>(gDrives.list.size());
  return gDrives.count;
}

DRIVE_SECURITY_ENTRY* GetDriveEntry(size_t index) {
  if (gDrives.list.empty()) BuildDriveList();
  return index < gDrives.list.size() ? &gDrives.list[index] : nullptr;
}

std::optional<std::u16string> GetDriveModelName(EFI_HANDLE drive) {
  const auto* instance = ProtocolOn<Security>(drive);
  return instance ? std::optional(Widen(Trimmed(AsciiIn(BytesOf(instance->ModelName))))) : std::nullopt;
}

[[nodiscard]] EFI_STATUS UnlockDrive(std::u16string_view password, DRIVE_SECURITY_ENTRY& drive, DrivePassword kind) {
  const AsciiPassword ascii(password);
  const bool master = kind == DrivePassword::Master;
  if (EFI_ERROR(drive.instance->Unlock(drive.instance, master, ascii.characters.data()))) return EFI_ACCESS_DENIED;
  drive.password = ascii;
  drive.passwordKind = kind;
  drive.unlockedWithMaster |= master;
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SetDrivePasswordOnDrive(size_t index, std::u16string_view password, DrivePassword kind) {
  const DRIVE_SECURITY_ENTRY* drive = GetDriveEntry(index);
  if (!drive) {
    Inform({}, Text(Str::DrivePasswordUnsupported));
    return EFI_NOT_FOUND;
  }
  if (drive->Status() & Security::kLocked) return EFI_ACCESS_DENIED;

  SecretText upper(kDrivePasswordLength, password);
  WideUpperCase(upper.Field());
  Security* instance = drive->instance;
  const EFI_STATUS status = upper.Empty()
                                ? instance->DisablePassword(instance, drive->passwordKind == DrivePassword::Master,
                                                            drive->password.characters.data())
                                : instance->SetPassword(instance, kind == DrivePassword::Master,
                                                        AsciiPassword(upper.View()).characters.data());
  return EFI_ERROR(status) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
}

void FillDriveSecurityRecord(DRIVE_SECURITY_RECORD& record, size_t index) {
  gDrives.current = index;
  const DRIVE_SECURITY_ENTRY* drive = GetDriveEntry(index);
  if (!drive) return;
  const uint16_t status = drive->Status();
  const uint32_t flags = drive->PasswordFlags();
  record.Supported = (status & Security::kSupported) != 0;
  record.Enabled = (status & Security::kEnabled) != 0;
  record.Locked = (status & Security::kLocked) != 0;
  record.Frozen = (status & Security::kFrozen) != 0;
  record.UserInstalled = (flags & Security::kUserInstalled) != 0;
  record.MasterUsable = (flags & Security::kMasterUsable) != 0;
  record.ShowMaster = record.Locked || drive->unlockedWithMaster || !record.UserInstalled;
  if (record.MasterUsable && BoardAllowsMasterPassword()) record.MasterAllowedByBoard = true;
}

void SelectDrive(size_t index) {
  gDrives.current = index;
  auto record = CachedRecord();
  if (!record) return;
  FillDriveSecurityRecord(*record, index);
  // A record that cannot be cached leaves the page its earlier one.
  (void)SetVarCacheValue(Var::DriveSecurity, 0, BytesOf(*record));
}

void RefreshDriveSecurityRecord() { SelectDrive(gDrives.current); }

EFI_STRING_ID UpdateIdeSecDev(size_t index) {
  const DRIVE_SECURITY_ENTRY* drive = GetDriveEntry(index);
  if (!drive) return 0;
  auto record = kIdeSecDev.ReadAs<DRIVE_SECURITY_RECORD>().value_or(DRIVE_SECURITY_RECORD{.DriveCount = gDrives.count});
  FillDriveSecurityRecord(record, index);
  // The record only shows the drives to the forms; it is made again at each start.
  (void)kIdeSecDev.WriteAs(record);
  return drive->displayName;
}

[[nodiscard]] EFI_STATUS ValidateDrivePassword(const CONTROL_RECORD& control,
                                               std::optional<std::u16string_view> password) {
  const auto record = CachedRecord();
  if (!record) return EFI_NOT_FOUND;
  const DrivePassword kind = KindOf(control);
  if (!record->Enabled || (kind == DrivePassword::Master && !record->MasterUsable)) return EFI_UNSUPPORTED;
  if (!password) return EFI_SUCCESS;
  DRIVE_SECURITY_ENTRY* drive = GetDriveEntry(gDrives.current);
  return drive && !EFI_ERROR(UnlockDrive(*password, *drive, kind)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

[[nodiscard]] EFI_STATUS SetDrivePassword(const CONTROL_RECORD& control, std::u16string_view password) {
  if (control.variable != Var::DriveSecurity) return EFI_UNSUPPORTED;
  return SetDrivePasswordOnDrive(gDrives.current, password, KindOf(control));
}

}  // namespace engine
