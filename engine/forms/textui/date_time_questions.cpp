#include "engine/forms/textui/date_time_questions.h"

#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/textui/front_end_handlers.h"
#include "platform/calendar.h"
#include "platform/print.h"
#include "platform/text.h"

namespace engine {
namespace {

bool IsKeptInVariable(Opcode question) {
  return (question.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE) == EFI_QF_STORAGE_NORMAL;
}

}  // namespace

EFI_STATUS DateTimeCtrl::SetFocus(bool focused) {
  if (focused != focused_) {
    CommitTypedField();
    field_ = 0;
  }
  return ValueControl::SetFocus(focused);
}

EFI_TIME DateTimeCtrl::Read() const {
  EFI_TIME time{};
  // A time that cannot be read shows as zeros.
  (void)ReadDateTimeValue(record_, time);
  return time;
}

EFI_TIME DateTimeCtrl::With(unsigned value) const {
  EFI_TIME time = Read();
  Fields fields = FieldsOf(time);
  fields[field_] = value;
  SetFields(time, fields);
  return time;
}

std::u16string DateTimeCtrl::FieldText(const EFI_TIME& time, int field) const {
  return Format(u"%0*d", RangeOf(field).digits, FieldsOf(time)[field]);
}

void DateTimeCtrl::PaintFields(const EFI_TIME& time, const std::u16string& lead, char16_t separator) const {
  PaintPrompt();
  const Area area = ValueAreaOf(box_);
  BlankArea(area, palette_.value);
  int column = area.column;
  const auto put = [&](const std::u16string& text, bool selected) {
    DrawText(column, area.row, text, selected ? palette_.focusedValue : Shade(palette_.value));
    column += TextColumns(text);
  };
  put(u'[' + lead, false);
  for (int field = 0; field < kFields; ++field) {
    const bool selected = focused_ && field == field_;
    put(selected && editing_ ? typed_ : FieldText(time, field), selected);
    put({field + 1 < kFields ? separator : u']'}, false);
  }
}

void DateTimeCtrl::TypeDigit(char16_t digit) {
  if (!std::exchange(editing_, true)) typed_ = FieldText(Read(), field_);
  typed_ = typed_.substr(1) + digit;
}

void DateTimeCtrl::CommitTypedField() {
  if (!std::exchange(editing_, false)) return;
  const EFI_TIME typed = With(static_cast<unsigned>(ParseNumber(typed_).value_or(0)));
  const auto write = [&] { return WriteDateTimeValue(record_, typed); };
  // The driver hears only of a value that is kept in its variable, not of the clock.
  // A value that is not taken leaves the field showing what holds.
  if (IsKeptInVariable(record_.question)) {
    (void)ChangeQuestion(record_, {.write = write});
  } else {
    (void)write();
  }
}

void DateTimeCtrl::WriteStepped(EFI_TIME time, bool) const {
  // A step that is not taken leaves the field showing what holds.
  (void)WriteDateTimeValue(record_, time);
}

void DateTimeCtrl::Step(bool up) {
  const FieldRange& range = RangeOf(field_);
  const unsigned value = FieldsOf(Read())[field_];
  WriteStepped(
      With(up ? (value >= range.last ? range.first : value + 1) : (value <= range.first ? range.last : value - 1)), up);
  // The field counts as typed, so that the question's driver hears of it when the user moves on.
  typed_ = FieldText(Read(), field_);
  editing_ = true;
}

EFI_STATUS DateTimeCtrl::OnInput(const Input& input) {
  ActionCode code = input.KeyCode();
  if (const auto* pointer = input.Pointer(); pointer && input.Code() == ActionCode::Select) {
    const bool hit = gDateTimeHandlersInstalled ? static_cast<int>(pointer->row) == box_.row : box_.Contains(*pointer);
    if (hit) code = ActionCode::Select;
  }
  if (code == ActionCode::Escape) return std::exchange(editing_, false) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (code != ActionCode::Digit) CommitTypedField();
  switch (code) {
    case ActionCode::Digit: TypeDigit(input.Character()); break;
    case ActionCode::Select:
    case ActionCode::Next: field_ = (field_ + 1) % kFields; break;
    case ActionCode::Previous: field_ = (field_ + kFields - 1) % kFields; break;
    case ActionCode::Increase:
    case ActionCode::Decrease: Step(code == ActionCode::Increase); break;
    default: return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DateCtrl::Draw() { return gDateTimeHandlersInstalled ? EFI_UNSUPPORTED : DateTimeCtrl::Draw(); }

void DateCtrl::Paint() {
  const EFI_TIME date = Read();
  PaintFields(date, Text(DayName(GetDayOfWeek(date))) + u' ', u'/');
}

const DateTimeCtrl::FieldRange& DateCtrl::RangeOf(int field) const {
  static constexpr FieldRange kRanges[kFields] = {{1, 12, 2}, {1, 31, 2}, {0, 9999, 4}};
  return kRanges[field];
}

void DateCtrl::SetFields(EFI_TIME& time, const Fields& fields) const {
  time.Month = fields[0];
  time.Day = fields[1];
  time.Year = fields[2];
}

/// A clock refuses a day that the month lacks: going up that gives the 1st, going down the month's last day.
void DateCtrl::WriteStepped(EFI_TIME time, bool up) const {
  constexpr uint8_t kShortestMonth = 28;
  while (EFI_ERROR(WriteDateTimeValue(record_, time)) && time.Day > kShortestMonth) time.Day = up ? 1 : time.Day - 1;
}

const DateTimeCtrl::FieldRange& TimeCtrl::RangeOf(int field) const {
  static constexpr FieldRange kRanges[kFields] = {{0, 23, 2}, {0, 59, 2}, {0, 59, 2}};
  return kRanges[field];
}

void TimeCtrl::SetFields(EFI_TIME& time, const Fields& fields) const {
  time.Hour = fields[0];
  time.Minute = fields[1];
  time.Second = fields[2];
}

}  // namespace engine
