// The one driver that lives in the platform's own volume. It takes the place of the platform's boot manager, brings
// our volume in from the newest valid slot, and hands over to the boot manager in it.
#include "board/boot_manager/boot_manager.h"
#include "board/flash/slot.h"
#include "generated/settings.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/runtime/fault.h"
#include "platform/text.h"

namespace board {
namespace {

struct EFI_BDS_ARCH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "665E3FF6-46CC-11D4-9A38-0090273FC14D"_guid;

  void(EFIAPI* Entry)(EFI_BDS_ARCH_PROTOCOL*);
};

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

  EFI_TABLE_HEADER Hdr;
  void* AddressSpaceServices[13];
  EFI_STATUS(EFIAPI* Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};

/// The name is for the operating system to read, so it lies in memory that outlasts the boot services.
void PublishFirmwareVendor() {
  const std::u16string name = Widen(settings::kMaker);
  const size_t length = name.size() + 1;
  void* block = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiRuntimeServicesData, length * sizeof(char16_t), &block))) return;
  gST->FirmwareVendor = static_cast<char16_t*>(block);
  std::copy_n(name.c_str(), length, static_cast<char16_t*>(block));
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &gST->Hdr.CRC32);
}

void EFIAPI StartOurFirmware(EFI_BDS_ARCH_PROTOCOL*) {
  CatchProcessorExceptions();
  PublishFirmwareVendor();
  const auto slot = FindActiveSlot(BoardFlashChip());
  const Buffer volume = slot ? CopyOf(slot->volume) : Buffer();
  if (volume.empty()) Panic("neither flash slot holds a valid volume");

  const auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle))) Panic("the volume was refused");
  dxe->Dispatch();

  if (const auto* manager = Locate<BOOT_MANAGER_PROTOCOL>()) manager->Run();
  Panic("the volume has no boot manager");
}

void ReplaceBootManager() {
  if (auto* bds = Locate<EFI_BDS_ARCH_PROTOCOL>()) bds->Entry = StartOurFirmware;
}

}  // namespace
}  // namespace board

[[nodiscard]] EFI_STATUS ImageMain() {
  static const Event arrival = Event::OnProtocol(board::EFI_BDS_ARCH_PROTOCOL::kGuid, board::ReplaceBootManager);
  board::ReplaceBootManager();
  return arrival ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
