// The edit box for numbers, texts and masked texts such as passwords.
#pragma once

#include "ui/controls/control.h"

namespace ui {

enum class EditKey : uint16_t { None = 0, Plus = 1, Minus = 2 };

/// The key that made a text box commit, while that commit runs. Drivers ask for it through the setup service.
inline EditKey EditKeyFlags = EditKey::None;

/// Takes a number within a `NumericRange`, or a text or masked text within a `LengthRange`. It reports `Editing`
/// before a change and `Activated` with the committed value. A masked box instead passes each key through its owner.
class CEditBox : public CResponsiveControl {
 public:
  explicit CEditBox(CView& parent);
  ~CEditBox() override;

  void ApplyProperties(PropertyList properties) override;
  /// Also takes the limits, so the item data comes first.
  void SetValueKind(ValueKind kind) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &text_.GetView(); }
  void UpdateStateAppearance() override;
  CTextView& Text() const { return text_; }

  bool HandleAction(Action action) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsMasked() const { return valueKind_ == ValueKind::MaskedText; }
  bool IsNumeric() const;
  bool HasRoom() const { return HasValue(value_) && typed_.size() < length_.maximum; }
  void ShowText(std::u16string_view text);
  std::u16string FormatNumber(uint64_t number) const;
  /// Puts as much of the text on its one line as fits: its end while the box has the focus, else its start.
  void Redisplay();
  void ResetTyped();
  void WipeTexts();

  bool Commit();
  /// Escape takes down a keyboard that was put up for the box, and what was typed goes with it; it goes no further.
  bool PutKeyboardAway();
  bool CommitMasked();
  void CommitText();
  void CommitNumber();
  void CommitIfOverwritten();
  bool OnStepKey(Action action);
  void StepNumber(Direction way);
  bool OnBackspace();
  bool OnSpace();
  bool OnCharacterKey(Action action);
  bool AppendMasked(Action action, char16_t character);
  void Append(char16_t character);

  CTextView& text_;
  /// The current value as text, and what the user has made of it.
  std::u16string committed_, typed_;
  /// As the user would see it whole: a masked text as its mask.
  std::u16string shown_;
  LengthRange length_;
  NumericRange range_;
  uint16_t leastDigits_ = 0;
  bool overwrite_ = false, reportMaskedText_ = false, modified_ = false;
};

}  // namespace ui
