#include "ui/controls/button.h"

namespace ui {

void CButton::ApplyProperties(PropertyList properties) {
  CTitledButton::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    switch (property.id) {
      case Prop::ActivateOnFocus: activateOnFocus_ = property.Flag(); break;
      case Prop::FireWhenNotInteractive: fireWhenNotInteractive_ = property.Flag(); break;
      case Prop::NotifyPointer: notifyPointer_ = property.Flag(); break;
      case Prop::AutoHeight: GetContentView()->SetAutoHeight(true); [[fallthrough]];
      case Prop::WrapTitle: Title().GetView().SetAutoSize(false); break;
      default: break;
    }
  }
}

void CButton::OnActivation(std::function<void()> handler) {
  SetUserData(this);
  SetCallback([handler = std::move(handler)](void*, const ControlEvent& event) {
    if (event.code == EventCode::Activated) handler();
  });
}

void CButton::Activate() {
  const auto pin = KeepAlive();
  if (notifyPointer_) Report({EventCode::PointerLeft, uint64_t{1}});
  if (CanReport() || (fireWhenNotInteractive_ && HasOwner())) Notify({EventCode::Activated});
  UpdateStateAppearance();
}

void CButton::UpdateStateAppearance() {
  CControl::UpdateStateAppearance();
  const Appearance appearance = DimmableAppearance();
  // A tab that was just clicked still has the pointer on it, and must show as the current one.
  const bool current =
      OnActivePathOnly(activateOnFocus_ && appearance == Appearance::Hover ? Appearance::Normal : appearance);
  current ? ShowActivePath(style_.activePathText) : ShowAppearance(appearance, appearance);
}

void CButton::OnClick(const PointerEvent&) {
  if (!activateOnFocus_) ActivateIfEnabled();
}

void CButton::OnFocusIn() {
  const auto pin = KeepAlive();
  CControl::OnFocusIn();
  activateOnFocus_ ? ActivateIfEnabled() : Report({EventCode::FocusGained, uint64_t{1}});
  UpdateStateAppearance();
}

void CButton::OnFocusOut() {
  const auto pin = KeepAlive();
  CControl::OnFocusOut();
  hovered_ = false;
  if (notifyPointer_) ReportHover();
  Report({EventCode::FocusLost, uint64_t{0}});
  UpdateStateAppearance();
}

void CButton::OnHoverChanged(const PointerEvent& event) {
  PassHoverToParent(event);
  if (notifyPointer_) ReportHover();
}

}  // namespace ui
