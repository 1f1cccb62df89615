// Pages and panels, and how the arrow keys move among their children.
#pragma once

#include "ui/controls/control.h"
#include "ui/motion/timer.h"

namespace ui {

/// A page or panel, whose children lie directly in its view. Its `NavigationMode` says how the arrow keys move among
/// them. It reports `Tick`, and hands its owner the keys that nothing else has used.
class CPageContainer : public CControl {
 public:
  static constexpr ClassInfo kClass{"CPageContainer"};

  using CControl::CControl;
  ~CPageContainer() override;

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &GetView(); }

  /// The next transition fades the page out and hides it.
  void SetFade(bool on) { fade_ = on; }
  /// Slides the page in from the right, to where it was at its first transition.
  void PlayTransition();
  /// Puts the page where a running transition would have left it.
  void EndTransition() { transition_.Finish(); }

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnTimer() override;

 private:
  static constexpr uint32_t kTransitionMilliseconds = 400;

  void OnTransitionStep(double progress);
  void OnTransitionEnd();
  bool MoveAlongFocusChain(Action action);
  void OnArrowInList(ViewEvent event, Direction way);
  void OnArrowInPanes(ViewEvent event, Direction way);

  NavigationMode mode_ = NavigationMode::List;
  CTimer timer_;
  std::optional<kit::PixelPoint> home_;
  bool fade_ = false;
  CAnimation transition_{kTransitionMilliseconds, EaseInCubic, [this](double progress) { OnTransitionStep(progress); },
                         [this] { OnTransitionEnd(); }};
};

/// A page that the arrow keys and Tab never leave: they go round its children.
class CWrapPageContainer : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void HandleEvent(ViewEvent event) override;
};

/// A page of tabs and their contents. Left and right steer its horizontal list from anywhere inside it, and it
/// reports the control that takes the focus in an inner page as `ItemFocused`.
class CNorvSetupPageContainer : public CPageContainer {
 public:
  static constexpr ClassInfo kClass{"CNorvSetupPageContainer"};

  using CPageContainer::CPageContainer;

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  bool HandleAction(Action) override { return false; }
  void HandleEvent(ViewEvent event) override;

 private:
  void SteerList(Action action);
  void ReportFocusedItem();

  bool steering_ = false;
};

}  // namespace ui
