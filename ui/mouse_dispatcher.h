// The pointer's way into the view tree: hovering, presses, clicks, double clicks and the wheel.
#pragma once

#include "ui/focus_chain.h"

namespace ui {

/// Turns the pointer's reports, in screen pixels, into hovering, presses and clicks on the views under a root.
class CMouseDispatcher {
 public:
  explicit CMouseDispatcher(CFocusChain& focusChain) : focusChain_(focusChain) {}

  void SetRoot(CView* root) { root_ = root; }

  /// Any move between a press and its release makes it a drag, which does not click.
  void OnMove(kit::PixelPoint at);
  void OnPrimaryDown(kit::PixelPoint at);
  void OnPrimaryUp(kit::PixelPoint at);
  /// No view answers the second button, but while it is held nothing is hovered.
  void OnSecondDown(kit::PixelPoint at) { pressed_ = HitTest(at); }
  void OnSecondUp() { pressed_ = nullptr; }
  void OnDoubleClick(kit::PixelPoint at);
  /// False when no element under the pointer used the turn.
  bool OnWheel(kit::PixelPoint at, int notches);

  /// While a click is being handled, which has given the clicked view the focus if it can take it.
  bool IsClicking() const { return clicking_; }

  /// Forgets the hovered view without telling it.
  void ResetHover() { hovered_ = nullptr; }
  /// Releases the pressed view without a click.
  void CancelPress();

 private:
  CView* HitTest(kit::PixelPoint at) const;

  CFocusChain& focusChain_;
  Weak<CView> root_, pressed_, hovered_;
  std::optional<kit::PixelPoint> pressPoint_;
  bool clicking_ = false;
};

}  // namespace ui
