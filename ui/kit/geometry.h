// Points, rectangles, matrices and paths.
#pragma once

#include <algorithm>
#include <vector>

namespace ui::kit {

template <typename T>
struct PointOf {
  T x = 0, y = 0;

  constexpr bool operator==(const PointOf&) const = default;
};

/// The right and bottom edges lie outside.
template <typename T>
struct RectOf {
  T left = 0, top = 0, right = 0, bottom = 0;

  static constexpr RectOf At(T x, T y, T width, T height) { return {x, y, x + width, y + height}; }

  constexpr T Width() const { return right - left; }
  constexpr T Height() const { return bottom - top; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(PointOf<T> p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr RectOf Moved(T x, T y) const { return {left + x, top + y, right + x, bottom + y}; }
  constexpr RectOf Grown(T margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }

  constexpr RectOf Intersection(const RectOf& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  /// Edges that only touch do not count.
  constexpr bool Intersects(const RectOf& other) const { return !Intersection(other).Empty(); }

  constexpr RectOf Union(const RectOf& other) const {
    if (Empty() || other.Empty()) return Empty() ? other : *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  constexpr bool operator==(const RectOf&) const = default;
};

using Point = PointOf<float>;
using Rect = RectOf<float>;
using PixelPoint = PointOf<int>;
using PixelRect = RectOf<int>;

/// The pixels that a rectangle touches.
PixelRect RoundOut(const Rect& rect);

constexpr Rect ToRect(const PixelRect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
          static_cast<float>(r.bottom)};
}

/// An affine map.
struct Matrix {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

  /// Clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  Point Map(Point point) const;
  /// The bounds of the mapped corners.
  Rect Map(const Rect& rect) const;
};

/// Straight lines.
class Path {
 public:
  enum class Verb { Move, Line, Close };
  struct Step {
    Verb verb;
    Point to;
  };

  Path& MoveTo(Point point) { return Add({Verb::Move, point}); }
  Path& LineTo(Point point) { return Add({Verb::Line, point}); }
  Path& Close() { return Add({Verb::Close, {}}); }
  const std::vector<Step>& Steps() const { return steps_; }

 private:
  Path& Add(Step step) {
    steps_.push_back(step);
    return *this;
  }

  std::vector<Step> steps_;
};

}  // namespace ui::kit
