// Controls that show a picture for their appearance.
#pragma once

#include "ui/controls/control.h"

namespace ui {

/// The normal or the disabled image, with the hover image over it while the pointer is there.
class CStateImage : public CResponsiveControl {
 public:
  explicit CStateImage(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &image_; }
  void UpdateStateAppearance() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CView& image_;
  CView& overlay_;
};

/// A state image with its value as a white title.
class CTitledImage : public CStateImage {
 public:
  explicit CTitledImage(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  CTextView& Title() const { return title_; }

 private:
  static constexpr int kCentered = -1, kTitleFontSize = 9;

  CTextView& title_;
  kit::PixelPoint titleAt_{kCentered, kCentered};
};

/// A picture that reports a click as `Activated`, even when it is not interactive.
class CAnimatedImage : public CStateImage {
 public:
  using CStateImage::CStateImage;

  CView* GetContentView() override { return &GetView(); }
  void UpdateStateAppearance() override;

  void OnClick(const PointerEvent& event) override;
};

/// A button of four pictures from one file. Unselected it shows the normal one, and the focused one when focused or
/// hovered; selected, the hover one, and the hover-and-focused one when hovered.
class CImageButton : public CStateImage {
 public:
  using CStateImage::CStateImage;

  void SetSelected(bool on);
  bool IsSelected() const { return selected_; }
  void UpdateStateAppearance() override;

  void OnClick(const PointerEvent&) override { ActivateIfEnabled(); }
  bool HandleAction(Action action) override { return HandlePushAction(action); }

 private:
  void Show(CView& view, Appearance picture) const;

  bool selected_ = false;
};

}  // namespace ui
