// The level bar, a value against its maximum.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// A bar whose length shows the low 32 bits of its value against a maximum.
class CLevelBar : public CControl {
 public:
  explicit CLevelBar(CView& parent);

  /// Counts from the next binding on. 0 means 100, as at first.
  void SetMaximum(uint32_t maximum) { maximum_ = maximum ? maximum : kPercent; }
  CView& Bar() const { return bar_; }

  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &GetView(); }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr uint32_t kPercent = 100;

  CView& bar_;
  uint32_t maximum_ = kPercent;
};

}  // namespace ui
