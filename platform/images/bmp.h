// Uncompressed Windows bitmaps.
#pragma once

#include "platform/images/blt_image.h"

/// The file header and the information header.
struct [[gnu::packed]] BMP_HEADER {
  static constexpr uint16_t kSignature = 'B' | 'M' << 8;
  static constexpr uint32_t kFileHeaderSize = 14;

  uint16_t Signature = kSignature;
  uint32_t FileSize;
  uint32_t Reserved;
  uint32_t PixelOffset;
  uint32_t InfoSize;
  uint32_t Width;
  uint32_t Height;
  uint16_t Planes;
  uint16_t BitsPerPixel;
  uint32_t Compression;
  uint32_t ImageSize;
  uint32_t ResolutionAndColourCounts[4];
};
static_assert(sizeof(BMP_HEADER) == 54);

inline bool IsBmp(Bytes file) { return ReadAt<uint16_t>(file) == BMP_HEADER::kSignature; }

/// Decodes 1, 4, 8, 24 and 32 bits a pixel. Anything else, or a file cut short, is `EFI_UNSUPPORTED`.
[[nodiscard]] EFI_STATUS ConvertBmpToBlt(Bytes file, BltImage& image);

/// A 24-bit file in a block of at least `leastSize` bytes; empty when memory is out.
Buffer EncodeBmp(const BltImage& image, size_t leastSize = 0);
