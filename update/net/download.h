// The firmware archive: fetched, unpacked, and kept on the USB sticks.
#pragma once

#include "update/net/http.h"

namespace update {

[[nodiscard]] EFI_STATUS Download_File(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip,
                                       bool copyToUsb, const void** data, size_t* size);
[[nodiscard]] EFI_STATUS GetDownloadProgress(NET_DOWNLOAD_PROTOCOL* self, size_t* total, size_t* received);

/// Writes a *.CAP into the root folder of every USB volume. The name is the server's, so its folders are ignored.
[[nodiscard]] EFI_STATUS CopyFileToUSB(std::u16string_view name, Bytes contents);

}  // namespace update
