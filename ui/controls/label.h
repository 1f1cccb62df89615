// The label: a text that may be clicked.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// Shows its value as text and reports a click as `LabelClicked`. One that sizes its height collapses to nothing
/// while its text is empty.
class CLabel : public CResponsiveControl {
 public:
  explicit CLabel(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &text_.GetView(); }
  void UpdateStateAppearance() override;
  CTextView& Text() const { return text_; }

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CTextView& text_;
  int fixedHeight_ = 0;
};

}  // namespace ui
