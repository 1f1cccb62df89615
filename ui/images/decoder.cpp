#include "ui/images/decoder.h"

#include <png.h>

#include "platform/images/bmp.h"
#include "platform/images/jpeg.h"

namespace ui {
namespace {

using kit::Bitmap;

Bitmap ToBitmap(const BltImage& image) {
  const Bitmap bitmap = Bitmap::Allocate(static_cast<int>(image.width), static_cast<int>(image.height), true);
  if (!bitmap) return {};
  std::transform(image.pixels.begin(), image.pixels.end(), bitmap.Pixels().begin(),
                 [](BltPixel pixel) { return kit::WithAlpha(NumberIn(BytesOf(pixel)), 0xFF); });
  return bitmap;
}

Bitmap DecodeBmp(Bytes file) {
  BltImage image;
  return EFI_ERROR(ConvertBmpToBlt(file, image)) ? Bitmap() : ToBitmap(image);
}

Bitmap DecodeJpeg(Bytes file) {
  BltImage image;
  return EFI_ERROR(ConvertJpegToBlt(file, image, JpegProfile::PlainJfif)) ? Bitmap() : ToBitmap(image);
}

/// libpng reports a fault by a long jump, which runs no destructors, so all that needs one lives in this object.
class PngReader {
 public:
  explicit PngReader(Bytes file) : in_(file) {}
  PngReader(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  Bitmap Decode() {
    if (!info_) return {};
    if (setjmp(png_jmpbuf(png_)) != 0) return {};  // NOLINT(cert-err52-cpp)
    ReadPixels();
    if (!bitmap_.Opaque()) {
      for (uint32_t& pixel : bitmap_.Pixels()) pixel = kit::Premultiplied(pixel);
    }
    return bitmap_;
  }

 private:
  static void OnError(png_struct* png, const char*) { png_longjmp(png, 1); }
  static void OnWarning(png_struct*, const char*) {}

  static void OnRead(png_struct* png, uint8_t* data, size_t size) {
    const auto bytes = static_cast<ByteReader*>(png_get_io_ptr(png))->Take(size);
    if (!bytes) png_error(png, "cut short");
    CopyBytes({data, size}, *bytes);
  }

  void ReadPixels() {
    png_set_read_fn(png_, &in_, OnRead);
    png_set_user_limits(png_, Bitmap::kLongestSide, Bitmap::kLongestSide);
    png_read_info(png_, info_);
    const bool opaque =
        !(png_get_color_type(png_, info_) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png_, info_, PNG_INFO_tRNS);
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);

    bitmap_ = Bitmap::Allocate(static_cast<int>(png_get_image_width(png_, info_)),
                               static_cast<int>(png_get_image_height(png_, info_)), opaque);
    if (!bitmap_) png_error(png_, "too large");
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < bitmap_.Height(); ++y)
        png_read_row(png_, reinterpret_cast<uint8_t*>(bitmap_.Row(y).data()), nullptr);
    }
  }

  ByteReader in_;
  png_struct* png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_info* info_ = png_create_info_struct(png_);
  Bitmap bitmap_;
};

Bitmap DecodePng(Bytes file) { return PngReader(file).Decode(); }

}  // namespace

ImageDecoder CreateImageDecoder(Bytes file) {
  constexpr size_t kPngSignatureSize = 8;
  if (file.size() >= kPngSignatureSize && png_sig_cmp(file.data(), 0, kPngSignatureSize) == 0) return DecodePng;
  if (IsBmp(file)) return DecodeBmp;
  return IsJpeg(file) ? DecodeJpeg : nullptr;
}

kit::Bitmap DecodeImage(Bytes file) {
  const ImageDecoder decoder = CreateImageDecoder(file);
  return decoder ? decoder(file) : Bitmap();
}

}  // namespace ui
