// The image cache: pictures decoded once, by name or by firmware file and index.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "ui/images/image_id.h"
#include "ui/kit/bitmap.h"
#include "ui/lifetime.h"

namespace ui {

/// Decodes each picture once. One that is missing or damaged gives the fallback image and is tried again next time.
class CImageCache : public Singleton<CImageCache> {
 public:
  const kit::Bitmap& GetFallbackImage() const { return fallback_; }
  /// A name of the file layer.
  kit::Bitmap GetImageByName(std::string_view name);
  /// An indexed image is known by its index alone, whatever file it came from.
  kit::Bitmap GetFirmwareImage(const ImageId& id);
  /// Copies raw pixels, which take the place of what was kept under `key`.
  kit::Bitmap DecodeBuffer(Bytes pixels, int width, int height, const EFI_GUID& key);

 private:
  friend Singleton;
  struct Entry;

  CImageCache();

  template <typename Decode>
  kit::Bitmap Lookup(Entry*& table, Bytes key, Decode decode);
  static Entry* Find(Entry* table, Bytes key);
  static void Store(Entry*& table, Bytes key, const kit::Bitmap& bitmap);

  kit::Bitmap fallback_;
  Entry *byName_ = nullptr, *byFile_ = nullptr, *byIndex_ = nullptr;
};

}  // namespace ui
