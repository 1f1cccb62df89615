#include "ui/controls/separator.h"

#include "ui/line_decoration.h"

namespace ui {

CSeparator::CSeparator(CView& parent)
    : CControl(parent), line_(Make<CLineDecoration>(Content(), CLineDecoration::Style::Band).GetView()) {}

void CSeparator::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  const Color color = style_.text[Appearance::Normal];
  line_.SetForegroundColor(color ? color : kit::kWhite);
}

void CSeparator::OnYChanged() { line_.SetY(Content().GetHeight() / 2); }

void CSeparator::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(line_);
}

void CSeparator::OnHeightChanged() {
  constexpr int kThickness = 2;
  CControl::OnHeightChanged();
  line_.SetHeight(kThickness);
}

}  // namespace ui
