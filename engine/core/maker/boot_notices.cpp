#include "engine/core/maker/boot_notices.h"

#include "engine/core/boot/setup_lock.h"
#include "platform/contracts/boot_observers.h"
#include "platform/contracts/milestones.h"
#include "platform/device_path.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/file.h"

namespace engine {
namespace {

constexpr Variable kUpdateCount{u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid};

void WaitForConsoleInput() {
  static bool signalled = false;
  static Event arrival;
  if (signalled) return;
  if (gST->ConIn) {
    signalled = true;
    arrival.Close();
    // Signalling a group only fails for a bad argument; its members may be none.
    (void)SignalEventGroup(kConsoleReadyGroup);
  } else if (!arrival) {
    arrival = Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, WaitForConsoleInput);
  }
}

std::optional<std::u16string> RedirectedPath() {
  auto* platform = Locate<BOOT_REDIRECT_PROTOCOL>();
  BOOT_REDIRECT_RECORD record{};
  if (!platform || EFI_ERROR(platform->GetRecord(&record)) || record.Requested != 1 || !platform->IsDue())
    return std::nullopt;
  return u"EFI\\" + TextIn(BytesOf(record).subspan(offsetof(BOOT_REDIRECT_RECORD, Directory))) +
         u"\\Boot\\bootmgfw.efi";
}

bool FixedDiskHolds(EFI_HANDLE volume, const std::u16string& path) {
  auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
  auto* fileSystem = ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL *root = nullptr, *file = nullptr;
  if (!blocks || blocks->Media->RemovableMedia || !fileSystem || EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root)))
    return false;
  const bool found = !EFI_ERROR(root->Open(root, &file, path.c_str(), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

}  // namespace

void SignalConsoleReadyGroup() {
  if (!gST->ConIn) return WaitForConsoleInput();
  // Signalling a group only fails for a bad argument; its members may be none.
  (void)SignalEventGroup(kConsoleReadyGroup);
}

void CallPlatformPostPoll() {
  if (auto* platform = Locate<POST_POLL_PROTOCOL>()) platform->Poll(platform, 0);
}

void NotifySetupEntry() {
  if (auto* platform = Locate<BOOT_REDIRECT_PROTOCOL>()) platform->OnSetupEntry();
}

void NotifyImageStart() {
  if (auto* platform = Locate<IMAGE_NOTIFY_PROTOCOL>()) platform->BeforeStart();
}

void NotifyImageReturn() {
  if (auto* platform = Locate<IMAGE_NOTIFY_PROTOCOL>()) platform->AfterReturn();
}

void LaunchRedirectedBootManager() {
  const auto path = RedirectedPath();
  if (!path) return;
  for (EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!FixedDiskHolds(volume, *path)) continue;
    const DevicePath file = DevicePath::Of(volume).Append(DevicePath::File(*path));
    EFI_HANDLE image = nullptr;
    if (EFI_ERROR(gBS->LoadImage(true, gImageHandle, file.Get(), nullptr, 0, &image))) {
      if (image) gBS->UnloadImage(image);  // An image that secure boot refuses is loaded all the same.
      continue;
    }
    LockSetupVariables();
    SignalGuidEvent(BEFORE_IMAGE_START_GUID);
    gBS->StartImage(image, nullptr, nullptr);
  }
}

// A count that is not written is only one short.
void IncrementUpdateCount() { (void)kUpdateCount.WriteAs<uint32_t>(kUpdateCount.ReadAs<uint32_t>().value_or(0) + 1); }

}  // namespace engine
