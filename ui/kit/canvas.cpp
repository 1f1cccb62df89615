#include "ui/kit/canvas.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "ui/kit/filters.h"

namespace ui::kit {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

double Channel(Color color, int shift) { return (color >> shift & 0xFF) / 255.0; }

void SetAntiAlias(cairo_t* context, bool on) {
  cairo_set_antialias(context, on ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
}

void SetSource(cairo_t* context, const Paint& paint) {
  const auto filtered = [&paint](Color color) {
    return paint.colorMatrix ? Filtered(color, *paint.colorMatrix) : color;
  };
  if (!paint.gradient) {
    const Color color = filtered(paint.color);
    cairo_set_source_rgba(context, Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24));
    return;
  }
  const auto [center, radius, inner, outer] = *paint.gradient;
  cairo_pattern_t* pattern = cairo_pattern_create_radial(center.x, center.y, 0, center.x, center.y, radius);
  for (double offset = 0; const Color stop : {filtered(inner), filtered(outer)}) {
    cairo_pattern_add_color_stop_rgba(pattern, offset++, Channel(stop, 16), Channel(stop, 8), Channel(stop, 0),
                                      Channel(stop, 24) * Channel(paint.color, 24));
  }
  cairo_set_source(context, pattern);
  cairo_pattern_destroy(pattern);
}

void Trace(cairo_t* context, const Rect& rect) {
  cairo_rectangle(context, rect.left, rect.top, rect.Width(), rect.Height());
}

void Trace(cairo_t* context, const Path& path) {
  for (const auto& [verb, to] : path.Steps()) {
    switch (verb) {
      case Path::Verb::Move: cairo_move_to(context, to.x, to.y); break;
      case Path::Verb::Line: cairo_line_to(context, to.x, to.y); break;
      case Path::Verb::Close: cairo_close_path(context); break;
    }
  }
}

void TraceRounded(cairo_t* context, const Rect& rect, float radius) {
  constexpr double kQuarter = std::numbers::pi / 2;
  const Rect centers = rect.Grown(-radius);
  cairo_new_sub_path(context);
  cairo_arc(context, centers.right, centers.bottom, radius, 0, kQuarter);
  cairo_arc(context, centers.left, centers.bottom, radius, kQuarter, 2 * kQuarter);
  cairo_arc(context, centers.left, centers.top, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_arc(context, centers.right, centers.top, radius, 3 * kQuarter, 4 * kQuarter);
  cairo_close_path(context);
}

PixelRect DeviceClip(cairo_t* context) {
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_save(context);
  cairo_identity_matrix(context);
  cairo_clip_extents(context, &left, &top, &right, &bottom);
  cairo_restore(context);
  return RoundOut(
      {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}

uint8_t StyledCoverage(BlurStyle style, int sharp, int soft) {
  switch (style) {
    case BlurStyle::Solid: return sharp + soft * (255 - sharp) / 255;
    case BlurStyle::Outer: return soft * (255 - sharp) / 255;
    case BlurStyle::Inner: return soft * sharp / 255;
    default: return soft;
  }
}

}  // namespace

Canvas::Canvas(const Bitmap& target) : context_(cairo_create(target.Surface())) {}

Canvas::~Canvas() { cairo_destroy(context_); }

Canvas::Saved::Saved(Canvas& canvas) : context_(canvas.context_) { cairo_save(context_); }

Canvas::Saved::~Saved() { cairo_restore(context_); }

void Canvas::Translate(float x, float y) { cairo_translate(context_, x, y); }

void Canvas::Scale(float x, float y) {
  // A matrix without an inverse would put the context into an error state for good.
  x == 0 || y == 0 ? ClipRect({}) : cairo_scale(context_, x, y);
}

void Canvas::Rotate(float degrees, Point pivot) {
  const Matrix m = Matrix::Rotation(degrees, pivot);
  const cairo_matrix_t rotation{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  cairo_transform(context_, &rotation);
}

void Canvas::ClipRect(const Rect& rect) {
  SetAntiAlias(context_, false);
  Trace(context_, rect.Empty() ? Rect{} : rect);
  cairo_clip(context_);
}

void Canvas::ClipPath(const Path& path, bool antiAlias) {
  SetAntiAlias(context_, antiAlias);
  Trace(context_, path);
  cairo_clip(context_);
}

void Canvas::Draw(const Shape& shape, const Paint& paint) {
  SetSource(context_, paint);
  paint.blur&& paint.blur->radius > 0 ? DrawBlurred(shape, *paint.blur) : shape(context_);
}

// Two box passes, each over half the radius, come close to a bell curve.
void Canvas::DrawBlurred(const Shape& shape, const Blur& blur) {
  const int half = static_cast<int>(std::ceil(blur.radius / 2));
  const PixelRect area = DeviceClip(context_).Grown(2 * half);
  const Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width(), area.Height()), cairo_surface_destroy);
  uint8_t* coverage = cairo_image_surface_get_data(mask.get());
  if (!coverage) return;

  cairo_matrix_t matrix;
  cairo_get_matrix(context_, &matrix);
  cairo_surface_set_device_offset(mask.get(), -area.left, -area.top);
  cairo_t* onMask = cairo_create(mask.get());
  cairo_set_matrix(onMask, &matrix);
  shape(onMask);
  cairo_destroy(onMask);

  const Samples samples{coverage, area.Width(), area.Height(), 1, cairo_image_surface_get_stride(mask.get())};
  const auto sharp = Buffer::CopyOf({coverage, static_cast<size_t>(samples.stride) * samples.height});
  if (!sharp) return;
  BoxBlur(samples, half);
  BoxBlur(samples, half);
  for (size_t i = 0; i < sharp->size(); ++i) coverage[i] = StyledCoverage(blur.style, (*sharp)[i], coverage[i]);
  cairo_surface_mark_dirty(mask.get());

  const Saved saved(*this);
  cairo_identity_matrix(context_);
  cairo_mask_surface(context_, mask.get(), 0, 0);
}

void Canvas::DrawOutline(const Shape& trace, const Paint& paint) {
  const auto cover = [&](cairo_t* context) {
    SetAntiAlias(context, paint.antiAlias);
    trace(context);
    if (!paint.strokeWidth) return cairo_fill(context);
    cairo_set_line_width(context, *paint.strokeWidth > 0 ? *paint.strokeWidth : 1);
    cairo_stroke(context);
  };
  Draw(cover, paint);
}

void Canvas::DrawPaint(const Paint& paint) { Draw(cairo_paint, paint); }

void Canvas::FillPixels(const PixelRect& rect, Color color) {
  cairo_surface_t* target = cairo_get_target(context_);
  const PixelRect inside =
      rect.Intersection({0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
  if (inside.Empty()) return;
  cairo_surface_flush(target);
  uint8_t* rows = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = inside.top; y < inside.bottom; ++y) {
    std::fill_n(reinterpret_cast<uint32_t*>(rows + y * stride) + inside.left, inside.Width(), Premultiplied(color));
  }
  cairo_surface_mark_dirty_rectangle(target, inside.left, inside.top, inside.Width(), inside.Height());
}

void Canvas::DrawRect(const Rect& rect, const Paint& paint) {
  DrawOutline([&](cairo_t* context) { Trace(context, rect); }, paint);
}

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  radius = std::min({radius, rect.Width() / 2, rect.Height() / 2});
  if (radius <= 0) return DrawRect(rect, paint);
  DrawOutline([&](cairo_t* context) { TraceRounded(context, rect, radius); }, paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) { DrawPolyline(std::array{from, to}, paint); }

void Canvas::DrawPolyline(std::span<const Point> points, Paint paint) {
  paint.strokeWidth = paint.strokeWidth.value_or(0);
  const auto trace = [&](cairo_t* context) {
    for (const Point& point : points) cairo_line_to(context, point.x, point.y);
  };
  DrawOutline(trace, paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point at, const Paint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), ToRect(bitmap.Bounds()).Moved(at.x, at.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const PixelRect& source, const Rect& destination,
                            const Paint& paint) {
  const PixelRect inside = source.Intersection(bitmap.Bounds());
  if (inside.Empty() || destination.Empty()) return;
  const Bitmap shown = paint.colorMatrix ? Filtered(bitmap, inside, *paint.colorMatrix) : bitmap;
  if (!shown) return;

  const Saved saved(*this);
  cairo_translate(context_, destination.left, destination.top);
  cairo_scale(context_, double{destination.Width()} / source.Width(), double{destination.Height()} / source.Height());
  cairo_translate(context_, -source.left, -source.top);
  SetAntiAlias(context_, paint.antiAlias);
  Trace(context_, ToRect(inside));
  cairo_clip(context_);
  cairo_set_source_surface(context_, shown.Surface(), paint.colorMatrix ? inside.left : 0,
                           paint.colorMatrix ? inside.top : 0);
  // The clip makes the edge; without padding, a scaled picture would fade there.
  cairo_pattern_set_extend(cairo_get_source(context_), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(context_), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(context_, Channel(paint.color, 24));
}

void Canvas::DrawGlyphs(std::span<const PlacedGlyph> glyphs, const Font& font, const Paint& paint) {
  std::vector<cairo_glyph_t> run;
  run.reserve(glyphs.size());
  for (const auto& [index, origin] : glyphs) run.push_back({index, origin.x, origin.y});
  const auto cover = [&](cairo_t* context) {
    cairo_set_scaled_font(context, font.Scaled());
    cairo_show_glyphs(context, run.data(), static_cast<int>(run.size()));
  };
  Draw(cover, paint);
}

void Canvas::DrawText(std::u16string_view text, Point origin, const Font& font, const Paint& paint, TextAlign align) {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;
  for (const char16_t character : text) {
    const Glyph glyph = font.GlyphFor(character);
    glyphs.push_back({glyph.index, {origin.x + width, origin.y}});
    width += static_cast<float>(glyph.advance) / 0x10000;
  }
  const float shift = align == TextAlign::Left ? 0 : align == TextAlign::Center ? width / 2 : width;
  for (PlacedGlyph& glyph : glyphs) glyph.origin.x -= shift;
  DrawGlyphs(glyphs, font, paint);
}

}  // namespace ui::kit
