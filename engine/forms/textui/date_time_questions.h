// Dates and times, edited field by field. Every change is written at once, wherever the question is kept.
#pragma once

#include "engine/forms/textui/page_control.h"

namespace engine {

/// Three fields, of which one is selected. Plus and minus step it, and digits roll in from the right.
class DateTimeCtrl : public ValueControl {
 public:
  using ValueControl::ValueControl;

  [[nodiscard]] EFI_STATUS SetFocus(bool focused) override;

 protected:
  static constexpr int kFields = 3;
  using Fields = std::array<unsigned, kFields>;

  struct FieldRange {
    unsigned first, last;
    size_t digits;
  };

  virtual const FieldRange& RangeOf(int field) const = 0;
  virtual Fields FieldsOf(const EFI_TIME& time) const = 0;
  virtual void SetFields(EFI_TIME& time, const Fields& fields) const = 0;
  /// Stores a value of which one field was just stepped.
  virtual void WriteStepped(EFI_TIME time, bool up) const;

  EFI_TIME Read() const;
  /// The prompt, and the fields in brackets after `lead`.
  void PaintFields(const EFI_TIME& time, const std::u16string& lead, char16_t separator) const;

 private:
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) override;
  EFI_TIME With(unsigned value) const;
  std::u16string FieldText(const EFI_TIME& time, int field) const;
  void TypeDigit(char16_t digit);
  void CommitTypedField();
  void Step(bool up);

  int field_ = 0;
  std::u16string typed_;
};

/// Month, day and year, after the name of the weekday.
class DateCtrl : public DateTimeCtrl {
 public:
  using DateTimeCtrl::DateTimeCtrl;

  [[nodiscard]] EFI_STATUS Draw() override;

 private:
  void Paint() override;
  const FieldRange& RangeOf(int field) const override;
  Fields FieldsOf(const EFI_TIME& time) const override { return {time.Month, time.Day, time.Year}; }
  void SetFields(EFI_TIME& time, const Fields& fields) const override;
  void WriteStepped(EFI_TIME time, bool up) const override;
};

class TimeCtrl : public DateTimeCtrl {
 public:
  using DateTimeCtrl::DateTimeCtrl;

 private:
  void Paint() override { PaintFields(Read(), {}, u':'); }
  const FieldRange& RangeOf(int field) const override;
  Fields FieldsOf(const EFI_TIME& time) const override { return {time.Hour, time.Minute, time.Second}; }
  void SetFields(EFI_TIME& time, const Fields& fields) const override;
};

}  // namespace engine
