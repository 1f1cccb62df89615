#include "ui/containers/linear_layout.h"

namespace ui {

void CLinearLayout::Layout(CView& host) {
  int position = startOffset;
  for (CView& child : host.Children()) {
    if (!child.GetVisible() || child.GetPinned()) continue;
    if (vertical && child.GetY() != position) child.SetY(position);
    if (!vertical && child.GetX() != position) child.SetX(position);
    position += (vertical ? child.GetHeight() : child.GetWidth()) + spacing;
  }
}

}  // namespace ui
