// Pictures in files become bitmaps.
#pragma once

#include "platform/bytes.h"
#include "ui/kit/bitmap.h"

namespace ui {

/// Gives a null bitmap for a damaged file.
using ImageDecoder = kit::Bitmap (*)(Bytes file);

/// The decoder for the file's signature (PNG, BMP or JPEG), or null.
ImageDecoder CreateImageDecoder(Bytes file);

/// Null for a damaged file or an unknown format.
kit::Bitmap DecodeImage(Bytes file);

}  // namespace ui
