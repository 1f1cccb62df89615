#include "platform/images/bmp.h"

#include "platform/algorithm.h"

namespace {

constexpr uint16_t kDepths[] = {1, 4, 8, 24, 32};
constexpr uint16_t kDeepestIndexed = 8;
constexpr size_t kColourSize = 3;

uint64_t RowSize(uint64_t width, uint16_t depth) { return AlignUp(width * depth, 32) / 8; }

std::optional<BltPixel> ColourAt(Bytes bytes, size_t offset) {
  const auto colour = Slice(bytes, offset, kColourSize);
  return colour ? std::optional(BltPixel{(*colour)[0], (*colour)[1], (*colour)[2]}) : std::nullopt;
}

std::optional<BltPixel> PixelAt(Bytes row, size_t x, uint16_t depth, Bytes palette) {
  const size_t bit = x * depth;
  if (depth > kDeepestIndexed) return ColourAt(row, bit / 8);
  const size_t index = row[bit / 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1);
  return ColourAt(palette, index * sizeof(BltPixel));
}

}  // namespace

EFI_STATUS ConvertBmpToBlt(Bytes file, BltImage& image) {
  const auto header = ReadAt<BMP_HEADER>(file);
  if (!header || !IsBmp(file) || header->Compression != 0) return EFI_UNSUPPORTED;
  const uint16_t depth = header->BitsPerPixel;
  if (!Contains(kDepths, depth) || uint64_t{header->Width} * header->Height >= BltImage::kTooManyPixels)
    return EFI_UNSUPPORTED;

  const uint64_t rowSize = RowSize(header->Width, depth);
  const uint64_t paletteAt = uint64_t{BMP_HEADER::kFileHeaderSize} + header->InfoSize;
  const auto rows = Slice(file, header->PixelOffset, rowSize * header->Height);
  const auto palette = Slice(file, paletteAt, header->PixelOffset - paletteAt);
  if (!rows || !palette) return EFI_UNSUPPORTED;

  BltImage decoded;
  RETURN_IF_ERROR(decoded.Allocate(header->Width, header->Height));
  for (size_t y = 0; y < decoded.height; ++y) {
    const Bytes row = rows->subspan((decoded.height - 1 - y) * rowSize, rowSize);
    for (size_t x = 0; BltPixel & out : decoded.Row(y)) {
      const auto pixel = PixelAt(row, x++, depth, *palette);
      if (!pixel) return EFI_UNSUPPORTED;
      out = *pixel;
    }
  }
  image = std::move(decoded);
  return EFI_SUCCESS;
}

Buffer EncodeBmp(const BltImage& image, size_t leastSize) {
  constexpr uint16_t kDepth = 8 * kColourSize;
  const size_t rowSize = RowSize(image.width, kDepth);
  const uint32_t imageSize = rowSize * image.height;
  const BMP_HEADER header{
      .FileSize = static_cast<uint32_t>(sizeof header + imageSize),
      .PixelOffset = sizeof header,
      .InfoSize = sizeof header - BMP_HEADER::kFileHeaderSize,
      .Width = static_cast<uint32_t>(image.width),
      .Height = static_cast<uint32_t>(image.height),
      .Planes = 1,
      .BitsPerPixel = kDepth,
      .ImageSize = imageSize,
  };
  Buffer file = Buffer::Allocate(std::max<size_t>(header.FileSize, leastSize)).value_or(Buffer());
  if (!WriteAt(file, 0, header)) return {};
  for (size_t y = 0; y < image.height; ++y) {
    uint8_t* out = &file[sizeof header + (image.height - 1 - y) * rowSize];
    for (const BltPixel& pixel : image.Row(y)) out = std::copy_n(BytesOf(pixel).begin(), kColourSize, out);
  }
  return file;
}
