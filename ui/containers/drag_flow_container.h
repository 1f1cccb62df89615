// Tiles that the user rearranges by dragging, such as the front page's.
#pragma once

#include "ui/containers/drag_layout.h"
#include "ui/controls/control.h"

namespace ui {

/// Tiles in wrapping rows, which the user rearranges by dragging. The focus follows their order.
class CDragFlowContainer : public CControl {
 public:
  explicit CDragFlowContainer(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &host_; }

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnPointerUp(const PointerEvent&) override { layout_.Drop(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& host_;
  CDragFlowLayout& layout_;
};

}  // namespace ui
