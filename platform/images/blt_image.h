#pragma once

#include "platform/memory.h"
#include "platform/uefi/graphics.h"

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

/// Pixels as Graphics Output takes them, top row first.
struct BltImage {
  static constexpr uint64_t kTooManyPixels = 0x40000000;

  size_t width = 0;
  size_t height = 0;
  PoolArray<BltPixel> pixels;

  /// Makes this a black image. `EFI_UNSUPPORTED` for an empty or absurd size.
  [[nodiscard]] EFI_STATUS Allocate(uint32_t newWidth, uint32_t newHeight) {
    const uint64_t count = uint64_t{newWidth} * newHeight;
    if (count == 0 || count >= kTooManyPixels) return EFI_UNSUPPORTED;
    auto block = PoolArray<BltPixel>::Allocate(count);
    if (!block) return EFI_OUT_OF_RESOURCES;
    *this = {newWidth, newHeight, std::move(*block)};
    return EFI_SUCCESS;
  }

  std::span<BltPixel> Row(size_t y) { return {&pixels[y * width], width}; }
  std::span<const BltPixel> Row(size_t y) const { return {&pixels[y * width], width}; }
};
