// The base of the scrolling lists: items stacked along one axis inside a scroll view.
#pragma once

#include "ui/containers/linear_layout.h"
#include "ui/containers/scroll_view.h"
#include "ui/controls/control.h"

namespace ui {

/// Items stacked along one axis in a scroll view.
class CListContainer : public CControl {
 public:
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &items_; }
  CScrollView& ScrollView() const { return scroll_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CListContainer(CView& parent, Axes axis);

  CScrollView& scroll_;
  /// Grows with its children.
  CView& items_;

 private:
  CLinearLayout& layout_;
};

}  // namespace ui
