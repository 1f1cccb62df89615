// The pixel operations that Cairo lacks.
#pragma once

#include "ui/kit/paint.h"

namespace ui::kit {

/// Interleaved 8-bit channels.
struct Samples {
  uint8_t* data;
  int width, height, channels, stride;
};

/// Replaces each sample with the mean of the square of side 2 x radius + 1 around it; edges repeat outward. The cost
/// does not depend on the radius.
void BoxBlur(const Samples& samples, int radius);

Color Filtered(Color color, const ColorMatrix& matrix);
/// A filtered copy of part of a bitmap.
Bitmap Filtered(const Bitmap& bitmap, const PixelRect& part, const ColorMatrix& matrix);

}  // namespace ui::kit
