#include "ui/text_view.h"

#include "ui/text/fonts.h"

namespace ui {

std::optional<TEXT_LAYOUT> CTextView::LayoutIn(int width) const {
  constexpr int kFallbackSize = 12;
  const int size = fontSize > 0 ? fontSize : kFallbackSize;
  const kit::Font* font = FindFont(fontKey, size);
  if (!font) return std::nullopt;
  const auto box = kit::PixelRect::At(paddingX + leftOffset, paddingY, width - 2 * paddingX - rightInset,
                                      GetView().GetHeight() - 2 * paddingY);
  return TEXT_LAYOUT{*font,           box,          static_cast<float>(size) * lineHeightFactor + lineGap,
                     multiLine,       breakAtWords, ellipsis,
                     horizontalAlign, verticalAlign};
}

void CTextView::SetText(std::u16string_view text) {
  if (text.empty() && text_.plain.empty()) return;
  ColoredText parsed = ColoredText::Parse(text);
  if (parsed != text_) GetView().Invalidate();
  text_ = std::move(parsed);
  FitViewToText();
}

void CTextView::FitViewToText() {
  constexpr int kSpareHeight = 4, kUnbounded = kit::Bitmap::kLongestSide;
  CView& view = GetView();
  int room = view.GetWidth();
  if (view.GetAutoSize()) {
    const CView* parent = view.GetParent();
    room = parent && parent->GetWidth() > 0 ? parent->GetWidth() : kUnbounded;
  }
  const auto layout = LayoutIn(room);
  if (!layout) return;

  const int halo = view.GetPadded() ? 2 * haloSize : 0;
  if (view.GetAutoSize() || view.GetAutoHeight()) {
    view.SetHeight(static_cast<int>(GetLayoutTextHeight(*layout, text_.plain)) + 2 * paddingY + kSpareHeight + halo);
  }
  if (view.GetAutoSize() || (view.GetAutoWidth() && !view.GetAutoHeight())) {
    view.SetWidth(MeasureText(text_.plain, layout->font) + 2 * paddingX - rightInset + halo);
  }
}

std::vector<std::u16string_view> CTextView::Lines() const {
  const auto layout = LayoutIn(GetView().GetWidth());
  return layout ? LayoutLines(*layout, text_.plain) : std::vector<std::u16string_view>();
}

void CTextView::SetColor(Color color) {
  if (color != 0) GetView().SetForegroundColor(color);
}

void CTextView::Draw(kit::Canvas& canvas) {
  const auto layout = LayoutIn(GetView().GetWidth());
  if (!layout) return;
  if (GetView().GetPadded()) {
    const int spread = haloSize - 2;
    TEXT_LAYOUT halo = *layout;
    halo.box = halo.box.Moved(spread, spread);
    DrawLayout(halo, canvas, {text_.plain},
               {.color = haloColor, .antiAlias = true, .blur = kit::Blur{static_cast<float>(spread)}});
  }
  kit::Paint paint{.color = GetView().GetForegroundColor(), .antiAlias = true};
  if (textGlowRadius) paint.blur = {static_cast<float>(*textGlowRadius), GetView().GetGlowStyle()};
  DrawLayout(*layout, canvas, text_, paint);
}

}  // namespace ui
