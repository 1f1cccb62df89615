#include "ui/kit/filters.h"

namespace ui::kit {
namespace {

void BlurLine(uint8_t* line, int count, ptrdiff_t step, int radius, std::vector<uint8_t>& before) {
  for (int i = 0; i < count; ++i) before[i] = line[i * step];
  const auto at = [&](int i) { return before[std::clamp(i, 0, count - 1)]; };
  const uint64_t reciprocal = (uint64_t{1} << 32) / (2 * radius + 1) + 1;
  uint32_t sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    line[i * step] = sum * reciprocal >> 32;
    sum += at(i + radius + 1) - at(i - radius);
  }
}

Color Unpremultiplied(uint32_t pixel) {
  const uint32_t alpha = AlphaOf(pixel);
  const auto channel = [=](int shift) {
    return std::min(255U, ((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha) << shift;
  };
  return alpha == 0 ? 0 : alpha << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace

void BoxBlur(const Samples& samples, int radius) {
  const auto [data, width, height, channels, stride] = samples;
  std::vector<uint8_t> scratch(std::max(width, height));
  for (ptrdiff_t y = 0; y < height; ++y) {
    for (int channel = 0; channel < channels; ++channel)
      BlurLine(data + y * stride + channel, width, channels, radius, scratch);
  }
  for (int column = 0; column < width * channels; ++column) BlurLine(data + column, height, stride, radius, scratch);
}

Color Filtered(Color color, const ColorMatrix& matrix) {
  constexpr int kShifts[] = {16, 8, 0, 24};
  Color result = 0;
  const float* weight = matrix.data();
  for (const int target : kShifts) {
    float value = 0;
    for (const int source : kShifts) value += *weight++ * static_cast<float>(color >> source & 0xFF);
    result |= static_cast<Color>(std::clamp(value + *weight++ + 0.5F, 0.0F, 255.0F)) << target;
  }
  return result;
}

Bitmap Filtered(const Bitmap& bitmap, const PixelRect& part, const ColorMatrix& matrix) {
  const Bitmap copy = Bitmap::Allocate(part.Width(), part.Height());
  const uint32_t forcedAlpha = bitmap.Opaque() ? 0xFF000000 : 0;
  for (int y = 0; y < copy.Height(); ++y) {
    const auto row = bitmap.Row(part.top + y).subspan(part.left, part.Width());
    std::transform(row.begin(), row.end(), copy.Row(y).begin(), [&](uint32_t pixel) {
      return Premultiplied(Filtered(Unpremultiplied(pixel | forcedAlpha), matrix));
    });
  }
  return copy;
}

}  // namespace ui::kit
