// A side panel that slides in when the pointer touches the top right corner.
#pragma once

#include "ui/containers/linear_layout.h"
#include "ui/controls/control.h"

namespace ui {

/// A side panel that slides in when the pointer touches its top right corner, and out when the pointer leaves it to
/// the left. It is hidden after that, until its owner shows it again.
class CSlidePanelContainer : public CControl {
 public:
  explicit CSlidePanelContainer(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &items_; }

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr uint32_t kSlideMilliseconds = 700;

  void StartSlide(bool open);
  void SetItemsFocusable(bool on);
  void OnAnimationStep(double progress);
  void OnAnimationEnd();

  CView& items_;
  CLinearLayout& layout_;
  /// Where the panel was when it first opened.
  std::optional<kit::PixelPoint> home_;
  bool open_ = false;
  Slide path_;
  CAnimation slide_{kSlideMilliseconds, EaseInCubic, [this](double progress) { OnAnimationStep(progress); },
                    [this] { OnAnimationEnd(); }};
};

}  // namespace ui
