#pragma once

#include "engine/core/strings.h"
#include "engine/forms/conditions.h"
#include "engine/forms/textui/control.h"

namespace engine {

/// What the controls of a page report to, and ask of, the application that shows them.
class ControlHost {
 public:
  virtual void OnMenuSelected(PageIndex page) = 0;
  virtual void OnSubmenuSelected(PageIndex page, EFI_QUESTION_ID question) = 0;
  /// Writes the value that a control reports.
  [[nodiscard]] virtual EFI_STATUS OnValueChanged(const CONTROL_RECORD& control, Bytes value) = 0;
  [[nodiscard]] virtual EFI_STATUS OnPasswordChanged(const CONTROL_RECORD& control, std::u16string_view password) = 0;

  virtual PageIndex CurrentPage() const = 0;
  virtual bool IsPageEditing() const = 0;

 protected:
  ~ControlHost() = default;
};

/// A control that stands for a statement or question of the model.
class PageControl : public Control {
 public:
  /// What `Draw` answers for a greyed control.
  static constexpr EFI_STATUS kDrawnGreyed = 3;

  PageControl(CONTROL_RECORD& record, ControlHost& host) : record_(record), host_(host) {}

  const CONTROL_RECORD* Record() const final { return &record_; }
  bool Visible() const final;
  /// Only a control that is neither hidden nor greyed takes the focus.
  [[nodiscard]] EFI_STATUS SetFocus(bool focused) override;
  /// `EFI_UNSUPPORTED`, with nothing drawn, for a hidden control.
  [[nodiscard]] EFI_STATUS Draw() override;
  /// Counts ticks towards the control's refresh, and hands keys and pointer events to a control that can be used.
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;
  int GetControlHeight(const Area& frame) override;

 protected:
  virtual void Paint() = 0;
  [[nodiscard]] virtual EFI_STATUS OnInput(const Input&) { return EFI_UNSUPPORTED; }
  /// The refresh interval has passed. Success makes the owner redraw.
  [[nodiscard]] virtual EFI_STATUS OnRefresh() { return EFI_SUCCESS; }

  /// A pointer event outside the control has no code.
  ActionCode CodeOf(const Input& input) const;
  std::u16string Prompt() const;
  /// The colours as they are, or greyed when the control is.
  Attribute Shade(ColorPair colors) const;

  CONTROL_RECORD& record_;
  ControlHost& host_;
  const Palette palette_;

 private:
  [[nodiscard]] EFI_STATUS CountTick();

  bool greyed_ = false;
  uint8_t ticks_ = 0;
};

/// A question with its prompt on the left and a value, which the user edits, on the right.
class ValueControl : public PageControl {
 public:
  using PageControl::PageControl;

  bool Editing() const final { return editing_; }
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;
  int GetControlHeight(const Area& frame) override;

 protected:
  [[nodiscard]] EFI_STATUS OnRefresh() override;

  void PaintPrompt() const;
  Attribute ValueColors() const { return focused_ ? palette_.focusedValue : Shade(palette_.value); }

  /// Puts the value into the cache and lets the question's driver have its say. False when the driver refused.
  bool Report(Bytes value);
  bool ReportNumber(uint64_t number);

  bool editing_ = false;
};

// The two columns of a control, and the widths that it will have in a frame.
Area PromptAreaOf(const Area& control);
Area ValueAreaOf(const Area& control);
int ControlWidthIn(const Area& frame);
int ValueWidthIn(const Area& frame);

void ShowError(SetupString message);

}  // namespace engine
