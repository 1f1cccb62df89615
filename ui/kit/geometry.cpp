#include "ui/kit/geometry.h"

#include <cmath>
#include <numbers>

namespace ui::kit {

PixelRect RoundOut(const Rect& rect) {
  const auto whole = [](float value) {
    constexpr float kFarAway = 1 << 22;
    return static_cast<int>(std::clamp(value, -kFarAway, kFarAway));
  };
  return {whole(std::floor(rect.left)), whole(std::floor(rect.top)), whole(std::ceil(rect.right)),
          whole(std::ceil(rect.bottom))};
}

Matrix Matrix::Rotation(float degrees, Point pivot) {
  const double radians = degrees * std::numbers::pi / 180, sine = std::sin(radians), cosine = std::cos(radians);
  return {cosine,
          sine,
          -sine,
          cosine,
          pivot.x - cosine * pivot.x + sine * pivot.y,
          pivot.y - sine * pivot.x - cosine * pivot.y};
}

Point Matrix::Map(Point p) const {
  return {static_cast<float>(xx * p.x + xy * p.y + x0), static_cast<float>(yx * p.x + yy * p.y + y0)};
}

Rect Matrix::Map(const Rect& r) const {
  const Point a = Map(Point{r.left, r.top}), b = Map(Point{r.right, r.top});
  const Point c = Map(Point{r.left, r.bottom}), d = Map(Point{r.right, r.bottom});
  const auto [left, right] = std::minmax({a.x, b.x, c.x, d.x});
  const auto [top, bottom] = std::minmax({a.y, b.y, c.y, d.y});
  return {left, top, right, bottom};
}

}  // namespace ui::kit
