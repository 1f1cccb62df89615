#include "ui/kit/bitmap.h"

#include <cairo.h>

namespace ui::kit {
namespace {

cairo_format_t FormatOf(bool opaque) { return opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32; }

}  // namespace

Bitmap::Bitmap(cairo_surface_t* made) : surface_(cairo_surface_status(made) == CAIRO_STATUS_SUCCESS ? made : nullptr) {}

Bitmap::Bitmap(const Bitmap& other) : surface_(cairo_surface_reference(other.surface_)) {}

Bitmap& Bitmap::operator=(Bitmap other) noexcept {
  std::swap(surface_, other.surface_);
  return *this;
}

Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }

Bitmap Bitmap::Allocate(int width, int height, bool opaque) {
  if (std::min(width, height) <= 0 || std::max(width, height) > kLongestSide) return {};
  return Bitmap(cairo_image_surface_create(FormatOf(opaque), width, height));
}

Bitmap Bitmap::Wrap(std::span<uint32_t> pixels, int width, bool opaque) {
  if (width <= 0) return {};
  return Bitmap(cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(pixels.data()), FormatOf(opaque), width,
                                                    static_cast<int>(pixels.size() / width),
                                                    width * int{sizeof(uint32_t)}));
}

int Bitmap::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }

int Bitmap::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

bool Bitmap::Opaque() const { return surface_ && cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24; }

std::span<uint32_t> Bitmap::Pixels() const {
  if (!surface_) return {};
  cairo_surface_mark_dirty(surface_);  // Or Cairo goes on believing that a new surface is blank.
  return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_)), static_cast<size_t>(Width()) * Height()};
}

void Bitmap::Erase(Color color) const {
  const auto pixels = Pixels();
  std::fill(pixels.begin(), pixels.end(), Premultiplied(color));
}

}  // namespace ui::kit
