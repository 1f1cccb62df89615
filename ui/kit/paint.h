// How the 2D kit fills and strokes: colour, gradient, blur and stroke.
#pragma once

#include <array>
#include <optional>

#include "ui/kit/bitmap.h"

namespace ui::kit {

enum class BlurStyle {
  Normal,  ///< Soft inside and outside the shape.
  Solid,   ///< The shape itself, soft outside.
  Outer,   ///< Nothing inside, soft outside.
  Inner,   ///< Soft inside, nothing outside.
};

struct Blur {
  float radius = 0;
  BlurStyle style = BlurStyle::Normal;
};

/// Keeps its outer colour beyond the radius.
struct RadialGradient {
  Point center;
  float radius = 0;
  Color inner = 0, outer = 0;
};

/// Rows for red, green, blue and alpha; each weighs those four channels and adds a fifth term on the scale 0 to 255.
using ColorMatrix = std::array<float, 20>;

/// How something is drawn. A bitmap takes only the colour's alpha, the colour matrix and anti-aliasing.
struct Paint {
  Color color = 0xFF000000;
  bool antiAlias = false;
  /// Strokes instead of filling; 0 is a hairline.
  std::optional<float> strokeWidth;
  std::optional<RadialGradient> gradient;
  std::optional<Blur> blur;
  std::optional<ColorMatrix> colorMatrix;
};

}  // namespace ui::kit
