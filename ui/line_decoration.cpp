#include "ui/line_decoration.h"

namespace ui {

std::optional<kit::RadialGradient> CLineDecoration::Glow() const {
  const Color color = GetView().GetForegroundColor();
  const int halfHeight = GetView().GetHeight() / 2;  // Whole pixels, so that the glow's brightest row is a row.
  const auto width = static_cast<float>(GetView().GetWidth()), middle = static_cast<float>(halfHeight);
  switch (style_) {
    case Style::RightGlow: return kit::RadialGradient{{width, middle}, width, color, 0};
    case Style::LeftGlow: return kit::RadialGradient{{0, middle}, width, color, kit::WithAlpha(color, 0)};
    case Style::CenterGlow: return kit::RadialGradient{{width / 2, middle}, width / 2, color, 0};
    default: return std::nullopt;
  }
}

void CLineDecoration::Draw(kit::Canvas& canvas) {
  kit::PixelRect line{0, 0, GetView().GetWidth(), GetView().GetHeight()};
  if (style_ == Style::EdgeHairline) vertical_ ? line.left = line.right - 1 : line.top = line.bottom - 1;
  canvas.DrawRect(kit::ToRect(line), {.color = GetView().GetForegroundColor(), .gradient = Glow()});
}

}  // namespace ui
