// The dial gauge of the dashboard's readings.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// A round scale from 0 to 900 with two needles, which point at the value, and the value as text.
class CDialGauge : public CControl {
 public:
  explicit CDialGauge(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void SetItemData(ItemData data) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &GetView(); }
  int NeedleAngle() const { return needleA_.GetRotation(); }

  bool HasContent() const override { return true; }
  void Draw(kit::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void DrawLabel(kit::Canvas& canvas, int angle, float top) const;

  CView &needleA_, &needleB_;
  CTextView& text_;
  ImageSlot faceImage_, needleAImage_, needleBImage_;
  int startAngle_ = 0, endAngle_ = 0;
  NumberDisplay display_ = NumberDisplay::Signed;
};

}  // namespace ui
