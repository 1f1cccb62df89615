// The control base class, from which every control and container derives, with its properties, value and state.
#pragma once

#include "ui/controls/control_event.h"
#include "ui/controls/frame_element.h"
#include "ui/controls/style.h"
#include "ui/text_view.h"

namespace ui {

enum class ControlState : uint32_t { Normal = 0, Disabled = 1, Hidden = 2 };

/// The view through which `FocusEntered` passed last. Each container on the way takes it as its active child.
inline Weak<CView> LastFocusedView;

/// False while a page slides or fades and while a combo box is open: values are not refreshed then.
inline bool PageTransitionIdle = true;

/// The base of every control and container. An owner configures one in this order: user data, properties, callback,
/// item kind and data, value kind and value, interactive, state, and last `RegisterFocusable`.
class CControl : public CFrameElement {
 public:
  explicit CControl(CView& parent);
  ~CControl() override;

  /// Given back with every event. Without it most controls report nothing.
  void SetUserData(void* userData) { userData_ = userData; }
  void* GetUserData() const { return userData_; }
  void SetCallback(ControlCallback callback) { callback_ = std::move(callback); }
  virtual void ApplyProperties(PropertyList properties);

  virtual void SetItemKind(ItemKind kind) { itemKind_ = kind; }
  virtual void SetItemData(ItemData data) { itemData_ = std::move(data); }
  const ItemData& GetItemData() const { return itemData_; }
  virtual void SetValueKind(ValueKind kind) { valueKind_ = kind; }
  ValueKind GetValueKind() const { return valueKind_; }
  virtual void BindData(ControlValue value) { value_ = std::move(value); }
  const ControlValue& GetValue() const { return value_; }

  void SetInteractive(bool on) { GetView().SetInteractive(on); }
  virtual void SetState(ControlState state);
  ControlState GetState() const { return state_; }
  bool IsEnabled() const { return state_ == ControlState::Normal; }
  /// A dimmed button or switch looks disabled but still works.
  void SetDimmed(bool on);
  /// Whether Tab takes this container as one stop, where its style says.
  std::optional<bool> OneTabStop() const { return oneTabStop_; }
  /// Enters an interactive control into the focus chain.
  void RegisterFocusable();

  /// Where a container's children go; a control's text or picture. Null when there is no such view.
  virtual CView* GetContentView() { return nullptr; }
  /// Unless overridden, reports `Activated`.
  virtual void Activate();
  /// Call it after changing the style of a control that is shown.
  virtual void UpdateStateAppearance();
  ControlStyle& Style() { return style_; }
  const ControlStyle& Style() const { return style_; }
  bool IsFocused() const { return focused_; }
  bool IsHovered() const { return hovered_; }

  CControl* AsControl() override { return this; }
  /// Sends the keys that move the focus to the enclosing container.
  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 protected:
  Appearance CurrentAppearance() const;
  /// The same, but disabled while dimmed.
  Appearance DimmableAppearance() const { return dimmed_ ? Appearance::Disabled : CurrentAppearance(); }
  /// A colour of 0 leaves the one in use.
  void ShowFrameColors(Appearance appearance);
  /// The same, except that the normal background may be none.
  void ShowBackground(Appearance appearance);
  /// Lets the view's own background be the normal one where the style has none.
  void AdoptViewBackground();
  /// Hands the style's font and size, where set, to a text.
  void ApplyFont(CTextView& text) const;

  /// Gives the view the size that a text needs, where the text sizes itself; none for an empty text.
  void FitToText(const CTextView& text, int leastHeight = 0);

  /// Whether there is a callback, user data and an interactive view.
  bool CanReport() const { return HasOwner() && GetView().GetInteractive(); }
  bool HasOwner() const { return callback_ && HasUserData(); }
  /// Whether the user data names something: 0 and all ones do not.
  bool HasUserData() const { return userData_ && reinterpret_cast<intptr_t>(userData_) != -1; }
  bool HasCallback() const { return static_cast<bool>(callback_); }
  /// Calls the callback, if there is one, and returns the event as that left it. The control may be gone afterward
  /// unless the caller keeps it alive.
  ControlEvent Notify(ControlEvent event);
  /// Notifies when `CanReport`.
  void Report(ControlEvent event);

  /// What a container does on `FocusEntered`: notes where it came from and passes it on.
  void PassFocusEntered(bool updateActivePath = true);

  ControlStyle style_;
  ValueKind valueKind_ = ValueKind::None;
  ItemKind itemKind_ = ItemKind::None;
  ControlValue value_;
  ItemData itemData_;
  bool hovered_ = false, focused_ = false;

 private:
  void ApplyToView(const WIDGET_PROPERTY& property);
  void ApplyLayoutParameter(const WIDGET_PROPERTY& property);
  void ApplyToStyle(const WIDGET_PROPERTY& property);

  ControlState state_ = ControlState::Normal;
  bool dimmed_ = false;
  std::optional<bool> oneTabStop_;
  void* userData_ = nullptr;
  ControlCallback callback_;
};

/// A control whose appearance follows its state, the focus and the pointer. It ignores the pointer unless enabled.
class CResponsiveControl : public CControl {
 public:
  using CControl::CControl;

  void SetState(ControlState state) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 protected:
  /// Follows each change of the hover flag by the pointer, after the appearance.
  virtual void OnHoverChanged(const PointerEvent&) {}
  /// Lets the parent view hear of such a change.
  void PassHoverToParent(const PointerEvent& event);
  /// Reports such a change.
  void ReportHover();
  void ActivateIfEnabled();
  /// Enter activates; the other keys are any control's.
  bool HandlePushAction(Action action);
};

/// A control that a click and Enter activate while it is enabled.
class CPushControl : public CResponsiveControl {
 public:
  using CResponsiveControl::CResponsiveControl;

  void OnClick(const PointerEvent&) override { ActivateIfEnabled(); }
  bool HandleAction(Action action) override { return HandlePushAction(action); }
};

/// The view's element when that is a control, else null.
CControl* ControlOf(const CView* view);

/// The size at which the texts of controls start out, in design pixels.
inline constexpr int kControlFontSize = 20;

/// A text for a control, of a size in design pixels.
CTextView& MakeText(CView& parent, Color color, Align verticalAlign, int designSize = kControlFontSize);

}  // namespace ui
