// The switch, with two positions.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// Two positions, on at the left. It only asks for the other one, by `Activated` with 1 or 0, and moves when the
/// owner has bound the new value and set the state.
class CSwitch : public CPushControl {
 public:
  explicit CSwitch(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &track_; }
  void Activate() override;
  void UpdateStateAppearance() override;
  bool IsOn() const { return on_; }

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnHoverChanged(const PointerEvent&) override { ReportHover(); }
  void ShowTitles(std::u16string_view on, std::u16string_view off);
  ImageId TrackImage(Appearance appearance) const;

  CView& track_;
  CTextView& leftTitle_;
  CTextView& rightTitle_;
  SwitchTitles titles_ = SwitchTitles::OnOff;
  Images onImages_, offImages_;
  bool on_ = false;
};

}  // namespace ui
