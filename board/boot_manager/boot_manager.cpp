#include "board/boot_manager/boot_manager.h"

#include "board/boot_manager/volume_options.h"
#include "board/console/console.h"
#include "board/flash/update_modes.h"
#include "board/legacy/legacy_bios.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware_version.h"
#include "platform/protocol.h"
#include "platform/uefi/pci.h"
#include "platform/vendor/post_manager.h"

namespace board {
namespace {

/// The platform publishes its ACPI tables when this group is signalled.
constexpr EFI_GUID kRootBridgesConnected = "24A2D66F-EEDD-4086-9042-F26E4797EE69"_guid;

void EnumeratePci() {
  for (EFI_HANDLE bridge : HandlesWith(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID))
    gBS->ConnectController(bridge, nullptr, nullptr, false);
  SignalEventGroup(kRootBridgesConnected);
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

void EFIAPI Run() {
  DebugPrint("firmware version %a\n", FirmwareVersion().c_str());
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  EnumeratePci();
  SignalEventGroup(EFI_END_OF_DXE_EVENT_GROUP);
  EnablePciFunctions();
  ConnectAllControllers();
  ConnectConsoles();
  SyncVolumeBootOptions();
  SyncLegacyBoot();
  EnterRequestedUpdateMode();
  InstallConsoleControl();  // Last: its arrival starts the POST screen.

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
