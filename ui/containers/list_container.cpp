#include "ui/containers/list_container.h"

#include "ui/scale.h"

namespace ui {

CListContainer::CListContainer(CView& parent, Axes axis)
    : CControl(parent),
      scroll_(Make<CScrollView>(Content(), axis == Axes::Vertical ? axis : Axes::Both)),
      items_(scroll_.CreateContent()),
      layout_(items_.SetLayout(std::make_unique<CLinearLayout>(axis == Axes::Vertical))) {
  items_.SetAutoHeight(layout_.vertical);
  items_.SetAutoWidth(!layout_.vertical);
}

void CListContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_.startOffset = ScaleX(style_.startOffset);
  layout_.spacing = ScaleX(style_.itemSpacing);
  items_.Relayout();
}

void CListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(items_);
  StretchWidth(scroll_.GetView());
}

void CListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(items_);
  StretchHeight(scroll_.GetView());
}

}  // namespace ui
