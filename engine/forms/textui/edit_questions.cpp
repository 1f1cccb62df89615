#include "engine/forms/textui/edit_questions.h"

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/front_end_handlers.h"
#include "platform/print.h"
#include "platform/secret_text.h"

namespace engine {

EditCtrl::EditCtrl(CONTROL_RECORD& record, ControlHost& host)
    : ValueControl(record, host), mostCharacters_(std::max<size_t>(3 * IfrGetQuestionWidth(record.question), 4)) {
  if (record.Is(ControlType::String, ControlType::Password)) text_ = ReadControlText(record);
}

EFI_STATUS EditCtrl::SetFocus(bool focused) {
  if (!focused) CancelEdit();
  return ValueControl::SetFocus(focused);
}

void EditCtrl::BeginEdit() {
  if (!std::exchange(editing_, true)) saved_ = text_;
}

void EditCtrl::CancelEdit() {
  if (std::exchange(editing_, false)) text_ = saved_;
}

void EditCtrl::Commit() {
  editing_ = false;
  Report(SecretText(IfrGetQuestionWidth(record_.question) / sizeof(char16_t), text_).FieldBytes());
}

void EditCtrl::Paint() {
  PaintPrompt();
  Area field = ValueAreaOf(box_);
  field = {field.column, field.row, std::min(field.width, static_cast<int>(mostCharacters_)), 1};
  const Attribute attribute = focused_ ? palette_.editField : Shade(palette_.value);
  BlankArea(field, attribute);
  DrawTextIn(field, record_.Is(ControlType::Password) ? std::u16string(text_.size(), u'*') : text_, attribute);
}

EFI_STATUS EditCtrl::OnInput(const Input& input) {
  const bool wasEditing = editing_;
  switch (input.KeyCode()) {
    case ActionCode::Left:
    case ActionCode::Right: return editing_ ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case ActionCode::Up:
    case ActionCode::Down: CancelEdit(); return EFI_UNSUPPORTED;
    case ActionCode::Escape: CancelEdit(); return wasEditing ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case ActionCode::Select: Commit(); return EFI_SUCCESS;
    case ActionCode::Backspace:
      if (text_.empty()) return EFI_UNSUPPORTED;
      BeginEdit();
      text_.pop_back();
      return EFI_SUCCESS;
    default:
      if (input.Character() < u' ' || !record_.Is(ControlType::Numeric) ||
          (editing_ && text_.size() >= mostCharacters_))
        return EFI_UNSUPPORTED;
      BeginEdit();
      if (!wasEditing) text_.clear();
      text_ += input.Character();
      return EFI_SUCCESS;
  }
}

NumericCtrl::NumericCtrl(CONTROL_RECORD& record, ControlHost& host) : EditCtrl(record, host) {
  if (record.question.Is(EFI_IFR_NUMERIC_OP)) {
    const uint8_t display = IfrGetNumericDisplay(record);
    display_ = display == EFI_IFR_DISPLAY_INT_DEC    ? Display::Signed
               : display == EFI_IFR_DISPLAY_UINT_HEX ? Display::Hexadecimal
                                                     : Display::Unsigned;
  }
  minimum_ = FromStored(IfrGetMinimum(record));
  maximum_ = FromStored(IfrGetMaximum(record));
  text_ = Formatted(Value());
}

NumericCtrl::Number NumericCtrl::FromStored(uint64_t bits) const {
  if (display_ != Display::Signed) return bits;
  const int unused = 64 - 8 * static_cast<int>(GetControlValueWidth(record_));
  return static_cast<int64_t>(bits << unused) >> unused;
}

NumericCtrl::Number NumericCtrl::Value() const {
  const Number cached = FromStored(ReadControlNumber(record_).value_or(0));
  if (InRange(cached)) return cached;
  uint64_t standard = 0;
  // A question without a default starts from its minimum.
  (void)ReadStandardDefault(record_, MutableBytesOf(standard).first(GetControlValueWidth(record_)));
  return std::max(minimum_, std::min(FromStored(standard), maximum_));
}

std::u16string NumericCtrl::Formatted(Number value) const {
  if (display_ == Display::Signed) return Format(u"%d", static_cast<int64_t>(value));
  return Format(display_ == Display::Hexadecimal ? u"%x" : u"%u", static_cast<uint64_t>(value));
}

bool NumericCtrl::IsDigitOfBase(char16_t character) const {
  return display_ == Display::Hexadecimal ? HexDigitValue(character).has_value() : IsDigit(character);
}

std::optional<NumericCtrl::Number> NumericCtrl::Typed() const {
  std::u16string_view digits = text_;
  const bool negative = digits.starts_with(u'-');
  digits.remove_prefix(negative);
  if (text_.empty() || (negative && digits.find(u'-') != digits.npos)) return minimum_;
  digits = digits.substr(0, IndexIf(digits, [this](char16_t c) { return !IsDigitOfBase(c); }).value_or(digits.npos));
  if (digits.empty()) return 0;
  const auto magnitude = ParseNumber(digits, display_ == Display::Hexadecimal ? 16 : 10);
  if (!magnitude) return std::nullopt;
  return negative ? -Number{*magnitude} : Number{*magnitude};
}

void NumericCtrl::Commit() {
  const auto value = Typed();
  if (value && InRange(*value)) {
    editing_ = false;
    ReportNumber(static_cast<uint64_t>(*value));
  } else {
    ShowError(Str::InvalidInputRange);
    CancelEdit();
  }
}

EFI_STATUS NumericCtrl::Step(bool up) {
  const Number step = IfrGetStep(record_);
  if (step == 0) return EFI_UNSUPPORTED;
  if (const Number next = Value() + (up ? step : -step); InRange(next)) ReportNumber(static_cast<uint64_t>(next));
  return EFI_SUCCESS;
}

EFI_STATUS NumericCtrl::Draw() { return gDateTimeHandlersInstalled ? EFI_UNSUPPORTED : EditCtrl::Draw(); }

void NumericCtrl::Paint() {
  if (!editing_) text_ = Formatted(Value());
  EditCtrl::Paint();
}

EFI_STATUS NumericCtrl::OnInput(const Input& input) {
  if (gDateTimeHandlersInstalled) return EFI_UNSUPPORTED;
  if (!editing_) text_ = Formatted(Value());
  switch (const ActionCode code = CodeOf(input)) {
    case ActionCode::Select: Commit(); return EFI_SUCCESS;
    case ActionCode::Increase:
    case ActionCode::Decrease:
      if (!editing_) return Step(code == ActionCode::Increase);
      return display_ == Display::Signed ? EditCtrl::OnInput(input) : EFI_UNSUPPORTED;
    case ActionCode::Backspace: return EditCtrl::OnInput(input);
    case ActionCode::Letter:
    case ActionCode::Digit: return IsDigitOfBase(input.Character()) ? EditCtrl::OnInput(input) : EFI_UNSUPPORTED;
    default:
      // Every other key, Escape too, ends the edit on its way to the frame.
      if (editing_ && !(input.Pointer() && box_.Contains(*input.Pointer()))) Commit();
      return EFI_UNSUPPORTED;
  }
}

}  // namespace engine
