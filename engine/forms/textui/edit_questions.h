// The questions that are typed in place.
#pragma once

#include "engine/forms/textui/page_control.h"

namespace engine {

/// A field in the value column. Typing replaces its text; Escape, Up and Down bring the old one back.
class EditCtrl : public ValueControl {
 public:
  EditCtrl(CONTROL_RECORD& record, ControlHost& host);

  [[nodiscard]] EFI_STATUS SetFocus(bool focused) override;

 protected:
  void Paint() override;
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) override;
  virtual void Commit();

  void BeginEdit();
  void CancelEdit();

  std::u16string text_;

 private:
  std::u16string saved_;
  size_t mostCharacters_;
};

/// A number in the question's base, which is stored only when it lies in the question's range.
class NumericCtrl : public EditCtrl {
 public:
  NumericCtrl(CONTROL_RECORD& record, ControlHost& host);

  [[nodiscard]] EFI_STATUS Draw() override;

 private:
  /// Holds every signed and unsigned value, and their sums with a step.
  using Number = __int128;
  enum class Display { Signed, Unsigned, Hexadecimal };

  void Paint() override;
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) override;
  void Commit() override;
  [[nodiscard]] EFI_STATUS Step(bool up);

  Number FromStored(uint64_t bits) const;
  bool InRange(Number value) const { return value >= minimum_ && value <= maximum_; }
  /// The cached value; the default, brought into range, when that lies outside.
  Number Value() const;
  std::u16string Formatted(Number value) const;
  /// Nothing when the text exceeds 64 bits.
  std::optional<Number> Typed() const;
  bool IsDigitOfBase(char16_t character) const;

  Display display_ = Display::Hexadecimal;
  Number minimum_ = 0, maximum_ = 0;
};

}  // namespace engine
