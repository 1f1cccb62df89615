// The separator, a horizontal line.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// A horizontal line in the text colour.
class CSeparator : public CControl {
 public:
  explicit CSeparator(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &line_; }

  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& line_;
};

}  // namespace ui
