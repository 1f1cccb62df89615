// The push button.
#pragma once

#include "ui/controls/titled_button.h"

namespace ui {

/// The push button: tabs, links, the buttons of dialogs and of composite controls. It reports `Activated`,
/// `FocusGained` and `FocusLost`, and with `NotifyPointer` also `PointerEntered` and `PointerLeft`.
class CButton : public CTitledButton {
 public:
  explicit CButton(CView& parent) : CTitledButton(parent) {}

  void ApplyProperties(PropertyList properties) override;
  void Activate() override;
  void UpdateStateAppearance() override;
  /// For a button that is part of another control.
  void OnActivation(std::function<void()> handler);

  void OnClick(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 private:
  void OnHoverChanged(const PointerEvent& event) override;

  bool activateOnFocus_ = false, fireWhenNotInteractive_ = false, notifyPointer_ = false;
};

}  // namespace ui
