// Bitmaps and colours of the 2D kit.
#pragma once

#include <cstdint>
#include <span>

#include "ui/kit/geometry.h"

struct _cairo_surface;  // NOLINT(bugprone-reserved-identifier)

namespace ui::kit {

/// 0xAARRGGBB.
using Color = uint32_t;

inline constexpr uint8_t kOpaque = 0xFF;
inline constexpr Color kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

constexpr uint8_t AlphaOf(Color color) { return color >> 24; }
constexpr Color WithAlpha(Color color, uint8_t alpha) { return (color & 0xFFFFFF) | Color{alpha} << 24; }

/// The pixel that stands for a colour: its channels multiplied by its alpha.
constexpr uint32_t Premultiplied(Color color) {
  const auto channel = [color](int shift) { return ((color >> shift & 0xFF) * AlphaOf(color) + 127) / 255 << shift; };
  return (color & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

/// Premultiplied 32-bit pixels, rows top-down and without gaps. Copies share the pixels.
class Bitmap {
 public:
  static constexpr int kLongestSide = 16384;

  Bitmap() = default;
  Bitmap(const Bitmap& other);
  Bitmap& operator=(Bitmap other) noexcept;
  ~Bitmap();

  /// All transparent; null for a bad size or when memory is out. An opaque bitmap's alpha bytes are not read.
  static Bitmap Allocate(int width, int height, bool opaque = false);
  /// Over the caller's pixels, which must outlive every copy.
  static Bitmap Wrap(std::span<uint32_t> pixels, int width, bool opaque = false);

  explicit operator bool() const { return surface_ != nullptr; }
  int Width() const;
  int Height() const;
  PixelRect Bounds() const { return {0, 0, Width(), Height()}; }
  bool Opaque() const;

  std::span<uint32_t> Pixels() const;
  std::span<uint32_t> Row(int y) const { return Pixels().subspan(static_cast<size_t>(y) * Width(), Width()); }
  void Erase(Color color) const;

  _cairo_surface* Surface() const { return surface_; }

 private:
  explicit Bitmap(_cairo_surface* made);

  _cairo_surface* surface_ = nullptr;
};

}  // namespace ui::kit
