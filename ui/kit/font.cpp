#include "ui/kit/font.h"

#include <cairo-ft.h>

namespace ui::kit {
namespace {

constexpr int kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

/// Cairo's caches may outlive a typeface, so its font face owns this.
struct OpenFace {
  Buffer data;
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  ~OpenFace() { FT_Done_FreeType(library); }
};

cairo_scaled_font_t* Scale(cairo_font_face_t* face, float size) {
  cairo_matrix_t scale, identity;
  cairo_matrix_init_scale(&scale, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &scale, &identity, options);
  cairo_font_options_destroy(options);
  return scaled;
}

}  // namespace

Font::Font(cairo_font_face_t* face, float size) : size_(size), scaled_(Scale(face, size)) {
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaled_, &extents);
  metrics_ = {static_cast<float>(-extents.ascent), static_cast<float>(extents.descent),
              static_cast<float>(extents.height - extents.ascent - extents.descent)};
}

Font::~Font() { cairo_scaled_font_destroy(scaled_); }

Glyph Font::Load(char32_t character) const {
  Glyph glyph{.advance = 0};
  FT_Face face = cairo_ft_scaled_font_lock_face(scaled_);
  if (!face) return glyph;
  glyph.index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, glyph.index, kLoadFlags) == FT_Err_Ok) {
    glyph.advance = static_cast<int32_t>(face->glyph->linearHoriAdvance);
    glyph.leftDelta = static_cast<int8_t>(face->glyph->lsb_delta);
    glyph.rightDelta = static_cast<int8_t>(face->glyph->rsb_delta);
  }
  cairo_ft_scaled_font_unlock_face(scaled_);
  return glyph;
}

Glyph Font::GlyphFor(char32_t character) const {
  if (character / kPageSize >= pages_.size()) return Load(character);
  auto& page = pages_[character / kPageSize];
  if (!page) page = std::make_unique<Page>();
  Glyph& glyph = (*page)[character % kPageSize];
  if (glyph.advance < 0) glyph = Load(character);
  return glyph;
}

std::unique_ptr<Typeface> Typeface::FromData(Buffer data) {
  std::unique_ptr<OpenFace> open(new OpenFace{std::move(data)});
  if (FT_Init_FreeType(&open->library) != FT_Err_Ok) return nullptr;
  const auto size = static_cast<FT_Long>(open->data.size());
  if (FT_New_Memory_Face(open->library, open->data.data(), size, 0, &open->face) != FT_Err_Ok) return nullptr;

  static const cairo_user_data_key_t kOpenFace{};
  std::unique_ptr<Typeface> typeface(new Typeface(cairo_ft_font_face_create_for_ft_face(open->face, kLoadFlags)));
  const auto close = [](void* owned) { delete static_cast<OpenFace*>(owned); };
  if (cairo_font_face_set_user_data(typeface->face_, &kOpenFace, open.get(), close) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  static_cast<void>(open.release());
  return typeface;
}

Typeface::~Typeface() { cairo_font_face_destroy(face_); }

const Font& Typeface::AtSize(float pixels) {
  pixels = std::max(pixels, 1.0F);
  for (const auto& font : fonts_) {
    if (font->Size() == pixels) return *font;
  }
  return *fonts_.emplace_back(std::make_unique<Font>(face_, pixels));
}

void PurgeGlyphCaches() { cairo_debug_reset_static_data(); }

}  // namespace ui::kit
