#include "board/boot_manager/boot_manager.h"

#include "board/boot_manager/volume_options.h"
#include "board/console/console.h"
#include "board/flash/update_modes.h"
#include "board/legacy/legacy_bios.h"
#include "platform/contracts/post_manager.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware_version.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

/// The platform publishes its ACPI tables when this group is signalled.
constexpr EFI_GUID kRootBridgesConnected = "24A2D66F-EEDD-4086-9042-F26E4797EE69"_guid;

void EnumeratePci() {
  for (EFI_HANDLE bridge : HandlesWith(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID))
    gBS->ConnectController(bridge, nullptr, nullptr, false);
  // A notice to whoever listens; the boot goes on without it.
  (void)SignalEventGroup(kRootBridgesConnected);
}

// The keyboard controller sits behind a bridge that no driver would enable.
void EnablePciFunctions() {
  using enum EFI_PCI_IO_PROTOCOL::AttributeOperation;
  for (EFI_HANDLE handle : HandlesWith(EFI_PCI_IO_PROTOCOL::kGuid)) {
    auto* function = ProtocolOn<EFI_PCI_IO_PROTOCOL>(handle);
    uint64_t supported = 0;
    function->Attributes(function, Supported, 0, &supported);
    function->Attributes(function, Enable, supported & EFI_PCI_IO_PROTOCOL::kDeviceEnable, nullptr);
  }
}

/// Images loaded before the end of DXE, cards' option ROMs among them, were only noted by the security policy. A card
/// whose driver fails to load or start leaves the others and the boot alone.
void DispatchDeferredImages() {
  for (EFI_HANDLE owner : HandlesWith(EFI_DEFERRED_IMAGE_LOAD_PROTOCOL::kGuid)) {
    auto* deferred = ProtocolOn<EFI_DEFERRED_IMAGE_LOAD_PROTOCOL>(owner);
    EFI_DEVICE_PATH_PROTOCOL* path = nullptr;
    void* data = nullptr;
    size_t size = 0;
    bool bootOption = false;
    for (size_t index = 0; !EFI_ERROR(deferred->GetImageInfo(deferred, index, &path, &data, &size, &bootOption));
         ++index) {
      EFI_HANDLE image = nullptr;
      EFI_STATUS status = gBS->LoadImage(bootOption, gImageHandle, path, data, data ? size : 0, &image);
      if (!EFI_ERROR(status)) status = gBS->StartImage(image, nullptr, nullptr);
      DebugPrint("deferred image %d - %r\n", index, status);
    }
  }
}

void EFIAPI Run() {
  DebugPrint("firmware version %a\n", FirmwareVersion().c_str());
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  EnumeratePci();
  // Signalling a group only fails for a bad argument; its members may be none.
  (void)SignalEventGroup(EFI_END_OF_DXE_EVENT_GROUP);
  EnablePciFunctions();
  DispatchDeferredImages();
  ConnectAllControllers();
  ConnectConsoles();
  SyncVolumeBootOptions();
  SyncLegacyBoot();
  EnterRequestedUpdateMode();
  // Without it the POST screen never starts, and the platform's text console stays.
  (void)InstallConsoleControl();  // Last: its arrival starts the POST screen.

  const auto* post = Locate<POST_MANAGER_PROTOCOL>();
  if (!post) Panic("the setup driver did not start");
  for (;;) post->RunBootFlow();
}

}  // namespace

EFI_STATUS InstallBootManager() {
  static BOOT_MANAGER_PROTOCOL protocol{Run};
  return InstallProtocol(protocol);
}

}  // namespace board
