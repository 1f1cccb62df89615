// The firmware archive: fetched, unpacked, and handed to the caller, who may keep it on the USB sticks.
#pragma once

#include "update/net/http.h"

namespace update {

/// `data` and `size` give the image, which the instance holds in `download` until its next download or its end. With
/// `copyToUsb`, it goes to the instance's `keepOnSticks` too, under the name that `FileName` then points to.
/// `EFI_WARN_WRITE_FAILURE`: the image is there, but a USB stick did not take its copy.
[[nodiscard]] EFI_STATUS Download_File(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip,
                                       bool copyToUsb, const void** data, size_t* size);
[[nodiscard]] EFI_STATUS GetDownloadProgress(NET_DOWNLOAD_PROTOCOL* self, size_t* total, size_t* received);

}  // namespace update
