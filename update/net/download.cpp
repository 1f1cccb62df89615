#include "update/net/download.h"

#include "platform/text.h"
#include "update/net/unzip.h"

namespace update {
namespace {

/// What the protocol's `FileName` points to, once an archive has been unpacked.
std::u16string gEntryName;

}  // namespace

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

  EFI_STATUS copied = EFI_NOT_FOUND;
  if (copyToUsb && http.keepOnSticks) copied = http.keepOnSticks(ViewOf(self->FileName), http.download);
  *data = http.download.data();
  *size = http.download.size();
  // The update goes on without the copy; a warning tells that a stick did not take it.
  return copied == EFI_NOT_FOUND || !EFI_ERROR(copied) ? EFI_SUCCESS : EFI_WARN_WRITE_FAILURE;
}

EFI_STATUS GetDownloadProgress(NET_DOWNLOAD_PROTOCOL* self, size_t* total, size_t* received) {
  *total = self->Instance ? self->Instance->expected : 0;
  *received = self->Instance ? self->Instance->received : 0;
  return EFI_SUCCESS;
}

}  // namespace update
