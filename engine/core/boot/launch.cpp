#include "engine/core/boot/launch.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/setup_lock.h"
#include "engine/core/boot/usb_short_form.h"
#include "engine/core/drive_security.h"
#include "engine/core/driver_health.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/consoles.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/text_screen.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_services.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "platform/uefi/image.h"
#include "platform/uefi/status_code.h"

namespace engine {
namespace {

constexpr uint32_t kReadyToBoot = 0x03051001, kOptionLoadError = 0x03051002, kOptionFailed = 0x03051003;

void ShowCursor(bool visible) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, visible);
}

/// Hands a shell that the started image runs a clean text screen.
class ShellWatch {
 public:
  ShellWatch() {
    constexpr EFI_GUID kShells[] = {"6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid,
                                    "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid};
    for (size_t i = 0; i < std::size(kShells); ++i)
      events_[i] = Event::OnProtocol(kShells[i], [this] { OnShellStarted(); });
  }
  ShellWatch(const ShellWatch&) = delete;

 private:
  void OnShellStarted() {
    constexpr size_t kShellTextMode = 3;
    for (Event& event : events_) event.Close();
    RefreshBootGraphicsTable();
    ClearGraphicsScreen();
    ClearConsole();
    ShowCursor(true);
    if (gST->ConOut) gST->ConOut->SetMode(gST->ConOut, kShellTextMode);
  }

  Event events_[2];
};

void ShowSecureBootViolation(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION) return;
  // The notice is shown in whatever mode the console keeps.
  (void)RestoreTextMode();
  ClearTextScreen();
  const EFI_STRING_ID button = HiiId(Str::Ok);
  uint8_t answer = 0;
  gPostManager.ShowPostMessageBoxEx(Text(Str::SecureBootViolation).c_str(), Text(Str::SecureBootViolationText).c_str(),
                                    nullptr, 0, MessageBoxType::OwnButtons, &button, 1, nullptr, 0, &answer, nullptr);
}

void ShowSecureBootViolationEx(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const ScopedValue state(gBoot.state, BootFlowState::GraphicalSetup);
  ShowSecureBootViolation(EFI_SECURITY_VIOLATION);
  RefreshBootGraphicsTable();
}

[[nodiscard]] EFI_STATUS Load(const DevicePath& path, EFI_HANDLE& image) {
  image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &image);
  if (status == EFI_SECURITY_VIOLATION && image) gBS->UnloadImage(image);
  ShowSecureBootViolationEx(status);
  return status;
}

EFI_HANDLE VolumeNamedBy(const DevicePath& path) {
  if (IsUsbShortForm(path)) return FindUsbShortFormVolume(path);
  DevicePath rest;
  EFI_HANDLE volume = path.LocateHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &rest);
  return rest.Empty() ? volume : nullptr;
}

/// A read makes the driver notice that the medium was changed.
void ProbeMedia(EFI_HANDLE volume) {
  auto* disk = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (auto block = disk ? Buffer::Allocate(disk->Media->BlockSize) : std::nullopt)
    disk->ReadBlocks(disk, disk->Media->MediaId, 0, block->size(), block->data());
}

[[nodiscard]] EFI_STATUS LoadWithFallbacks(const DevicePath& given, EFI_HANDLE& image) {
  const DevicePath path = ExpandHardDriveShortPath(given).value_or(given);
  if (!EFI_ERROR(Load(path, image))) return EFI_SUCCESS;
  if (!EFI_ERROR(CheckBootDeviceHealth(path)) && !EFI_ERROR(Load(path, image))) return EFI_SUCCESS;
  EFI_HANDLE volume = VolumeNamedBy(path);
  if (!volume) return EFI_NOT_FOUND;
  const DevicePath loader = DevicePath::Of(volume).Append(DevicePath::File(kRemovableMediaLoader));
  ProbeMedia(volume);
  return Load(loader, image);
}

void PrepareImageStart() {
  InvokeHook(Hook::BeforeImageStart, StopPostTimer);
  const Resolution saved = gGraphics.savedResolution;
  if (saved.width != 0 && saved != GetScreenResolution()) SetNearestGraphicsMode(saved);
  LockSetupVariables();
  SignalGuidEvent(BEFORE_IMAGE_START_GUID);
}

void PrepareLegacyBoot() {
  InvokeHook(Hook::BeforeLegacyBoot);
  RemoveBootGraphicsTable();
}

[[nodiscard]] EFI_STATUS Start(EFI_HANDLE image, Bytes loadOptions) {
  ShowCursor(false);
  Buffer options = CopyOf(loadOptions);  // The image may write to them, and may cause the lists to be rebuilt.
  if (auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = options.data();
    loaded->LoadOptionsSize = options.size();
  }
  PrepareImageStart();
  const EFI_STATUS status = (ShellWatch(), gBS->StartImage(image, nullptr, nullptr));
  InvokeHook(Hook::AfterImageReturn);
  SignalGuidEvent(AFTER_IMAGE_RETURN_GUID);
  ClearGraphicsScreen();
  RefreshBootGraphicsTable();
  if (EFI_ERROR(status)) {
    ShowCursor(false);
    ClearConsole(EFI_WHITE);
    MarkRowsDirty();
  }
  return status;
}

[[nodiscard]] EFI_STATUS LaunchEfiImage(const DevicePath& path, Bytes loadOptions, bool isBootOption) {
  const ApplicationTpl mayWait;
  const auto reported = [isBootOption](EFI_STATUS status, uint32_t code) {
    if (EFI_ERROR(status) && isBootOption) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
    return status;
  };
  EFI_HANDLE image = nullptr;
  RETURN_IF_ERROR(reported(LoadWithFallbacks(path, image), kOptionLoadError));
  return reported(Start(image, loadOptions), kOptionFailed);
}

[[nodiscard]] EFI_STATUS LaunchLegacy(const DevicePath& path) {
  if (GetConsoleMode() == ConsoleScreenMode::Graphics) {
    SetConsoleMode(ConsoleScreenMode::Text);
    RefreshBootGraphicsTable();
  }
  PrepareLegacyBoot();
  auto* legacy = GetLegacyBiosProtocol();
  const EFI_STATUS status = legacy ? legacy->LegacyBoot(legacy, path.Get(), 0, nullptr) : EFI_NOT_FOUND;
  ShowSecureBootViolation(status);
  InvokeHook(Hook::AfterLegacyBoot);
  return status;
}

[[nodiscard]] EFI_STATUS LaunchThroughPlatform(bool legacy) {
  std::optional<ShellWatch> watch;
  if (legacy) {
    PrepareLegacyBoot();
  } else {
    PrepareImageStart();
    watch.emplace();
  }
  const auto* platform = Locate<PLATFORM_BOOT_PROTOCOL>();
  return platform ? platform->Boot() : EFI_UNSUPPORTED;
}

[[nodiscard]] EFI_STATUS LaunchAsCurrent(BOOT_OPTION option) {
  // BootCurrent only tells the loader; the option starts without it.
  (void)kBootCurrent.WriteAs(option.number);
  const EFI_STATUS status = LaunchImage(option.path, option.optionalData, true);
  // Only one that the write above could not make is missing; the variable is volatile, and the next start writes it.
  (void)kBootCurrent.Delete();
  return status;
}

[[nodiscard]] EFI_STATUS LaunchFromAny(const EFI_GUID& protocol, const DevicePath& file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (EFI_HANDLE handle : HandlesWith(protocol)) {
    DevicePath path = DevicePath::Of(handle);
    if (!path.Empty() && !EFI_ERROR(status = LaunchImage(path.Append(file), {}, false))) break;
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchImage(const DevicePath& path, Bytes loadOptions, bool isBootOption) {
  const bool fast = gBoot.value == BootFlowValue::FastBoot,
             legacy = path.Part(0, 1).Contains(BBS_DEVICE_PATH, BBS_BBS_DP);
  if (fast) gBoot.state = BootFlowState::Booting;
  const ScopedValue state(gBoot.state, BootFlowState::Booting);
  RETURN_IF_ERROR(SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT));
  ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBoot);
  QueryDriveSecurity();

  if (!fast) gGrid = kFullGrid;
  if (!fast && !legacy) return LaunchEfiImage(path, loadOptions, isBootOption);
  const EFI_STATUS status = fast ? LaunchThroughPlatform(legacy) : LaunchLegacy(path);
  SignalGuidEvent(AFTER_IMAGE_RETURN_GUID);
  return status;
}

EFI_STATUS LaunchBootEntry(size_t entry) {
  InvokeHook(Hook::BeforeBootEntry);
  const std::vector<BootEntry> entries = BootEntries();
  if (BootOptionList.options.empty()) return EFI_NOT_FOUND;
  if (entry >= entries.size()) return EFI_OUT_OF_RESOURCES;
  const auto [option, device] = entries[entry];
  if (option->IsLegacy() && EFI_ERROR(PrioritizeBbsDevice(*option, device))) return EFI_UNSUPPORTED;
  InstalledProtocol marker;
  // Only a notice to other drivers; the boot goes on without it.
  (void)marker.Install(BOOT_IN_PROGRESS_PROTOCOL, nullptr);
  return LaunchAsCurrent(*option);
}

EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> order) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  // The option starts in the order that the devices already had.
  if (gBoot.value != BootFlowValue::FastBoot) (void)UpdateBbsPriorities(*option, order);
  return LaunchAsCurrent(*option);
}

EFI_STATUS LaunchFvApplication(const EFI_GUID& file) {
  return LaunchFromAny(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
                       DevicePath().AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.FvFileName = file}));
}

EFI_STATUS LaunchApplicationByPath(std::u16string_view path) {
  return LaunchFromAny(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath::File(path));
}

}  // namespace engine
