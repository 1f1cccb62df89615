// Setup knows the built-in shell under another file name than the platform gives its own. This application has that
// name, and starts the platform's.
#include "platform/device_path.h"
#include "platform/entry.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"

[[nodiscard]] EFI_STATUS ImageMain() {
  constexpr EFI_GUID kPlatformShell = "7C04A583-9E3E-4F1C-AD65-E05268D0B4D1"_guid;
  for (EFI_HANDLE volume : HandlesWith(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
    DevicePath path = DevicePath::Of(volume);
    path.AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{{}, kPlatformShell});
    EFI_HANDLE shell = nullptr;
    if (EFI_ERROR(gBS->LoadImage(false, gImageHandle, path.Get(), nullptr, 0, &shell))) continue;
    return gBS->StartImage(shell, nullptr, nullptr);
  }
  return EFI_NOT_FOUND;
}
