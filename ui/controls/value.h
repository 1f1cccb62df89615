// What a control is bound to: its value, and the item data that says which values are possible.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/uefi/base.h"

namespace ui {

/// How a control reads and shows its value.
enum class CONTROL_VALUE_KIND : uint32_t {
  None = 0,
  Uint8 = 101,
  Uint16 = 102,
  Uint32 = 103,
  Uint64 = 104,
  Text = 105,
  Option = 106,  ///< An index to an option list or a combo box, a text to all others.
  Boolean = 107,
  Date = 108,
  Time = 109,
  Int8 = 110,
  Int16 = 111,
  Int32 = 112,
  Int64 = 113,
  MaskedText = 114,
  ReadOnlyText = 115,  ///< Shown, but never parsed.
  ShortTime = 116,     ///< Without the seconds.
};
using ValueKind = CONTROL_VALUE_KIND;

enum class CONTROL_ITEM_KIND : uint32_t {
  None = 0,
  LengthRange = 201,
  OptionSet = 202,
  Int8Range = 204,
  Int16Range = 205,
  Int32Range = 206,
  Int64Range = 207,
  Uint8Range = 208,
  Uint16Range = 209,
  Uint32Range = 210,
  Uint64Range = 211,
};
using ItemKind = CONTROL_ITEM_KIND;

/// The display flags of a numeric question.
enum class NumberDisplay : uint8_t { Signed = 0, Unsigned = 0x10, Hexadecimal = 0x20 };

/// The entries of a list that the user can reorder.
using ItemOrder = std::vector<uint16_t>;

/// Nothing, a number, a text, a date and time, or an order. Booleans and option indexes are numbers. Only as many low
/// bytes of a number count as the value kind has, so a signed one may come with or without its sign extended.
using ControlValue = std::variant<std::monostate, uint64_t, std::u16string, EFI_TIME, ItemOrder>;

inline bool HasValue(const ControlValue& value) { return !std::holds_alternative<std::monostate>(value); }

/// 0 when the value is no number.
inline uint64_t NumberOf(const ControlValue& value) {
  const auto* number = std::get_if<uint64_t>(&value);
  return number ? *number : 0;
}

/// Empty when the value is no text.
inline std::u16string_view TextOf(const ControlValue& value) {
  const auto* text = std::get_if<std::u16string>(&value);
  return text ? *text : std::u16string_view();
}

/// How many characters a text may have.
struct LengthRange {
  uint16_t minimum = 0, maximum = 0;

  bool operator==(const LengthRange&) const = default;
};

/// The limits are read by the control's value kind, like its value.
struct NumericRange {
  uint64_t minimum = 0, maximum = 0, step = 0;
  NumberDisplay display = NumberDisplay::Signed;

  bool operator==(const NumericRange&) const = default;
};

struct OptionSet {
  std::vector<std::u16string> options;
  /// When not empty, a combo box shows it whatever option is chosen.
  std::u16string title = {};

  bool operator==(const OptionSet&) const = default;
};

using ItemData = std::variant<std::monostate, LengthRange, NumericRange, OptionSet>;

}  // namespace ui
