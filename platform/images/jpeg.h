// Baseline JPEG (ITU T.81): three 8-bit components in one scan, sampled 4:4:4 or 4:2:0.
#pragma once

#include "platform/images/blt_image.h"

/// The start of image, and the marker that must follow it.
inline bool IsJpeg(Bytes file) { return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF; }

enum class JpegProfile {
  Any,
  /// A JFIF file without restart intervals that has its end marker.
  PlainJfif,
};

/// Anything outside the subset, or a file cut short, is `EFI_UNSUPPORTED`.
[[nodiscard]] EFI_STATUS ConvertJpegToBlt(Bytes file, BltImage& image, JpegProfile profile = JpegProfile::Any);
