// The clock in the corner of setup's pages: date, weekday and time.
#pragma once

#include "ui/controls/button.h"
#include "ui/motion/timer.h"

namespace ui {

/// The real-time clock's date, weekday and time, and a small button. A click on either reports `Activated`.
class CClockDisplay : public CPushControl {
 public:
  explicit CClockDisplay(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &date_.GetView(); }
  void UpdateStateAppearance() override;

 private:
  void OnHoverChanged(const PointerEvent& event) override { PassHoverToParent(event); }
  void OnTick();
  void LayOutTexts();
  void ShowIcon();

  CButton& button_;
  CTextView& date_;
  CTextView& time_;
  CTextView& weekday_;
  CTimer timer_;
};

}  // namespace ui
