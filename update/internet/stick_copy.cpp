#include "update/internet/stick_copy.h"

#include "frontend/volumes/volume_list.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "update/flash/flash_module.h"
#include "update/net/log.h"

namespace update {
namespace {

bool IsUsbVolume(EFI_HANDLE volume) {
  const DevicePath path = DevicePath::Of(volume);
  const auto nodes = path.Nodes();
  return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, ACPI_DP) && nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) &&
         nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

bool IsVouchedFor(Bytes image) {
  auto* running = Locate<FIRMWARE_FLASH_PROTOCOL>();
  if (running && !EFI_ERROR(CheckFirmwareImage(image, *running))) return true;
  return Dropped("CopyFileToUSB: the image is not one that this firmware accepts\n");
}

}  // namespace

EFI_STATUS CopyFileToUSB(std::u16string_view name, Bytes contents) {
  DebugPrint("CopyFileToUSB\ngStg2BackupFileNames1[0].FileName = %s\n", name);
  name.remove_prefix(name.find_last_of(u"\\/:") + 1);
  // The server chose the name and nothing is verified yet, so it must not be one that a machine would run.
  if (!name.ends_with(u".CAP") && !name.ends_with(u".cap")) return EFI_INVALID_PARAMETER;

  EFI_STATUS status = EFI_NOT_FOUND;
  const frontend::VOLUME_LIST list = frontend::BuildVolumeList();
  for (const frontend::Volume& volume : list.volumes) {
    const DevicePath path = DevicePath::Of(volume.handle);
    if (const auto nodes = path.Nodes(); !nodes.empty())
      DebugPrint("PartitionDevicePath->Type = %x\n", nodes[0].Type());
    if (!IsUsbVolume(volume.handle)) continue;
    switch (frontend::SaveVolumeFile(list, volume.name + std::u16string(name), contents)) {
      case frontend::SaveResult::Saved: status = EFI_SUCCESS; break;
      case frontend::SaveResult::NotCreated: status = EFI_INVALID_PARAMETER; break;
      case frontend::SaveResult::NotWritten: status = EFI_DEVICE_ERROR; break;
      case frontend::SaveResult::WriteProtected: status = EFI_WRITE_PROTECTED; break;
      case frontend::SaveResult::Gone:
      case frontend::SaveResult::Unnamed: status = EFI_NO_MEDIA; break;
    }
  }
  return status;
}

EFI_STATUS KeepOnSticksIfVouchedFor(std::u16string_view name, Bytes image) {
  return IsVouchedFor(image) ? CopyFileToUSB(name, image) : EFI_NOT_FOUND;
}

}  // namespace update
