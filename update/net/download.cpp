#include "update/net/download.h"

#include "frontend/volumes/volume_list.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "update/flash/flash_module.h"
#include "update/net/unzip.h"

namespace update {
namespace {

/// What the protocol's `FileName` points to, once an archive has been unpacked.
std::u16string gEntryName;

bool IsUsbVolume(EFI_HANDLE volume) {
  const DevicePath path = DevicePath::Of(volume);
  const auto nodes = path.Nodes();
  return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, ACPI_DP) && nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) &&
         nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

/// A stick may hold a good capsule of the same name, which only one that the running firmware accepts may replace.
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
    }
  }
  return status;
}

EFI_STATUS Download_File(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                         const void** data, size_t* size) {
  DebugPrint("Download_File\n");
  if (!self->Instance || !host || !path || !data || !size) return EFI_INVALID_PARAMETER;
  HTTP_INSTANCE& http = *self->Instance;
  http.download = {};
  *data = nullptr;
  *size = 0;

  Buffer archive;
  RETURN_IF_ERROR(Logged(HttpGetFile(http, host, path, archive), "HTTP_RecieveFile Fail\n"));
  DebugPrint("HTTPptr->zipRomSize = %d\n", archive.size());
  if (unzip) {
    RETURN_IF_ERROR(Logged(UnzipFirstEntry(archive, gEntryName, http.download), "File Unzip fail, Status = %r\n"));
    DebugPrint("gStg2BackupFileNames1[0].FileName = %s, outFileName = %s\n", ViewOf(self->FileName), gEntryName);
    self->FileName = gEntryName.c_str();
    DebugPrint("gStg2BackupFileNames1[0].FileName = %s\n*Rom = %x\n*RomSize = %d\n", gEntryName, http.download.data(),
               http.download.size());
  } else {
    http.download = std::move(archive);
  }

  // The update goes on without the copy.
  if (copyToUsb && IsVouchedFor(http.download)) (void)CopyFileToUSB(ViewOf(self->FileName), http.download);
  *data = http.download.data();
  *size = http.download.size();
  return EFI_SUCCESS;
}

EFI_STATUS GetDownloadProgress(NET_DOWNLOAD_PROTOCOL* self, size_t* total, size_t* received) {
  *total = self->Instance ? self->Instance->expected : 0;
  *received = self->Instance ? self->Instance->received : 0;
  return EFI_SUCCESS;
}

}  // namespace update
