// Typefaces, and the glyphs of one at one size.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/memory.h"

struct _cairo_font_face;    // NOLINT(bugprone-reserved-identifier)
struct _cairo_scaled_font;  // NOLINT(bugprone-reserved-identifier)

namespace ui::kit {

struct Glyph {
  uint16_t index = 0;
  /// How far hinting moved each side bearing, in 1/64 pixel.
  int8_t leftDelta = 0, rightDelta = 0;
  /// 16.16 fixed point; negative until the glyph has been looked up.
  int32_t advance = -1;
};

/// In pixels from the baseline, downward: the ascent is negative.
struct FontMetrics {
  float ascent = 0, descent = 0, leading = 0;
};

class Font {
 public:
  Font(_cairo_font_face* face, float size);
  Font(const Font&) = delete;
  ~Font();

  float Size() const { return size_; }
  const FontMetrics& Metrics() const { return metrics_; }
  /// A character that the face lacks gives its replacement glyph.
  Glyph GlyphFor(char32_t character) const;

  _cairo_scaled_font* Scaled() const { return scaled_; }

 private:
  static constexpr size_t kPageSize = 256;
  using Page = std::array<Glyph, kPageSize>;

  Glyph Load(char32_t character) const;

  float size_;
  _cairo_scaled_font* scaled_;
  FontMetrics metrics_;
  mutable std::array<std::unique_ptr<Page>, kPageSize> pages_;
};

class Typeface {
 public:
  /// Takes over a TrueType file; null when it is none.
  static std::unique_ptr<Typeface> FromData(Buffer data);
  Typeface(const Typeface&) = delete;
  ~Typeface();

  /// Lives as long as the typeface.
  const Font& AtSize(float pixels);

 private:
  explicit Typeface(_cairo_font_face* face) : face_(face) {}

  _cairo_font_face* face_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

/// Frees all that the libraries cache. Every typeface and canvas must be gone.
void PurgeGlyphCaches();

}  // namespace ui::kit
