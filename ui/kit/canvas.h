// The canvas of the 2D kit: shapes, images and text drawn through a matrix and a clip.
#pragma once

#include <functional>
#include <string_view>

#include "ui/kit/font.h"
#include "ui/kit/paint.h"

struct _cairo;  // NOLINT(bugprone-reserved-identifier)

namespace ui::kit {

struct PlacedGlyph {
  uint16_t index;
  Point origin;  ///< On the baseline.
};

enum class TextAlign { Left, Center, Right };

/// Draws into a bitmap through a matrix and a clip.
class Canvas {
 public:
  explicit Canvas(const Bitmap& target);
  Canvas(const Canvas&) = delete;
  ~Canvas();

  /// Brings the matrix and the clip back at the end of a scope.
  class [[nodiscard]] Saved {
   public:
    explicit Saved(Canvas& canvas);
    Saved(const Saved&) = delete;
    ~Saved();

   private:
    _cairo* context_;
  };

  void Translate(float x, float y);
  void Scale(float x, float y);
  void Rotate(float degrees, Point pivot);
  void ClipRect(const Rect& rect);
  void ClipPath(const Path& path, bool antiAlias);

  /// Covers the whole clip.
  void DrawPaint(const Paint& paint);
  /// Sets the pixels of a rectangle of the bitmap, whatever the matrix and the clip. The bitmap has 32-bit pixels.
  void FillPixels(const PixelRect& rect, Color color);
  void DrawRect(const Rect& rect, const Paint& paint);
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
  /// Lines are stroked whatever the paint says.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, Paint paint);

  void DrawBitmap(const Bitmap& bitmap, Point at, const Paint& paint = {});
  void DrawBitmapRect(const Bitmap& bitmap, const PixelRect& source, const Rect& destination, const Paint& paint = {});

  void DrawGlyphs(std::span<const PlacedGlyph> glyphs, const Font& font, const Paint& paint);
  void DrawText(std::u16string_view text, Point origin, const Font& font, const Paint& paint,
                TextAlign align = TextAlign::Left);

 private:
  /// Puts a shape's coverage onto a context in that context's source.
  using Shape = std::function<void(_cairo*)>;

  void DrawOutline(const Shape& trace, const Paint& paint);
  void Draw(const Shape& shape, const Paint& paint);
  void DrawBlurred(const Shape& shape, const Blur& blur);

  _cairo* context_;
};

}  // namespace ui::kit
