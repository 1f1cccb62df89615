#include "ui/images/image_cache.h"

#define uthash_fatal(reason) Panic(reason)
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"  // In its macros.
#include <uthash.h>

#include "platform/algorithm.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "ui/files/ui_file.h"
#include "ui/images/decoder.h"
#include "ui/kit/canvas.h"

namespace ui {
namespace {

/// Two runs of indexes are the frames of animations, which the provider counts from each run's start.
struct FrameRun {
  uint16_t first, last;
};
constexpr FrameRun kFrameRuns[] = {{2385, 2414}, {2415, 2444}};
constexpr uint32_t kFramesPerAnimation = 28;

kit::Bitmap DecodeFirmwareImageByIndex(const ImageId& id) {
  auto* provider = Locate<IMAGE_RESOURCE_PROTOCOL>();
  if (!provider) return {};
  const void* data = nullptr;
  size_t size = 0;
  const FrameRun* run =
      FindIf(kFrameRuns, [&id](FrameRun run) { return id.index >= run.first && id.index <= run.last; });
  const EFI_STATUS status =
      run ? provider->GetFrame(&id.file, id.index, kFramesPerAnimation, id.index - run->first, &data, &size)
          : provider->GetImage(&id.file, id.index, &data, &size);
  return status == EFI_SUCCESS && data ? DecodeImage(BytesAt(data, size)) : kit::Bitmap();
}

kit::Bitmap DecodeFirmwareFileImage(const EFI_GUID& file) { return DecodeImage(FindFirmwareSection(file)); }

kit::Bitmap DecodeImageFile(std::string_view name) { return DecodeImage(ReadUiFile(name)); }

/// A crossed-out box. It is drawn and not read, because it must be there when nothing can be read.
kit::Bitmap DrawFallbackImage() {
  constexpr int kSide = 32;
  const auto bitmap = kit::Bitmap::Allocate(kSide, kSide);
  if (!bitmap) return {};
  kit::Canvas canvas(bitmap);
  const kit::Rect box = kit::ToRect(bitmap.Bounds().Grown(-1));
  const kit::Paint paint{.color = 0xFF9FA0A0, .antiAlias = true, .strokeWidth = 2};
  canvas.DrawRect(box, paint);
  canvas.DrawLine({box.left, box.top}, {box.right, box.bottom}, paint);
  canvas.DrawLine({box.right, box.top}, {box.left, box.bottom}, paint);
  return bitmap;
}

}  // namespace

struct CImageCache::Entry {
  std::vector<uint8_t> key;
  kit::Bitmap bitmap;
  UT_hash_handle hh{};
};

CImageCache::CImageCache() : fallback_(DrawFallbackImage()) {}

CImageCache::Entry* CImageCache::Find(Entry* table, Bytes key) {
  Entry* entry = nullptr;
  HASH_FIND(hh, table, key.data(), key.size(), entry);
  return entry;
}

void CImageCache::Store(Entry*& table, Bytes key, const kit::Bitmap& bitmap) {
  Entry* entry = Find(table, key);
  if (!entry) {
    entry = new Entry{ToVector(key)};
    HASH_ADD_KEYPTR(hh, table, entry->key.data(), entry->key.size(), entry);
  }
  entry->bitmap = bitmap;
}

template <typename Decode>
kit::Bitmap CImageCache::Lookup(Entry*& table, Bytes key, Decode decode) {
  if (const Entry* entry = Find(table, key)) return entry->bitmap;
  const kit::Bitmap bitmap = decode();
  if (!bitmap) return fallback_;
  Store(table, key, bitmap);
  return bitmap;
}

kit::Bitmap CImageCache::GetImageByName(std::string_view name) {
  return name.empty() ? fallback_ : Lookup(byName_, BytesIn(name), [name] { return DecodeImageFile(name); });
}

kit::Bitmap CImageCache::GetFirmwareImage(const ImageId& id) {
  if (id.index == 0) return Lookup(byFile_, BytesOf(id.file), [&id] { return DecodeFirmwareFileImage(id.file); });
  return Lookup(byIndex_, BytesOf(id.index), [&id] { return DecodeFirmwareImageByIndex(id); });
}

kit::Bitmap CImageCache::DecodeBuffer(Bytes pixels, int width, int height, const EFI_GUID& key) {
  const auto bitmap = pixels.empty() ? kit::Bitmap() : kit::Bitmap::Allocate(width, height);
  if (!bitmap) return fallback_;
  CopyBytes(MutableBytesAt(bitmap.Pixels().data(), bitmap.Pixels().size_bytes()), pixels);
  Store(byFile_, BytesOf(key), bitmap);
  return bitmap;
}

}  // namespace ui
