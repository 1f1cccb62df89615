// Values as text, and text as values.
#pragma once

#include <optional>

#include "ui/controls/value.h"

namespace ui {

constexpr bool IsSignedKind(ValueKind kind) { return kind >= ValueKind::Int8 && kind <= ValueKind::Int64; }
constexpr bool IsIntegerKind(ValueKind kind) {
  return IsSignedKind(kind) || (kind >= ValueKind::Uint8 && kind <= ValueKind::Uint64);
}

/// The bytes of `bits` that an integer kind has, extended by its signedness; 0 for any other kind.
uint64_t ReadControlNumber(uint64_t bits, ValueKind kind);

/// Nothing when the kind has no text or the value is not of that kind.
std::optional<std::u16string> FormatControlValue(const ControlValue& value, ValueKind kind,
                                                 NumberDisplay display = NumberDisplay::Signed);
std::u16string FormatControlNumber(uint64_t bits, ValueKind kind, NumberDisplay display);
/// "HH:MM:SS", or "HH:MM" for `ShortTime`.
std::u16string FormatControlTime(const EFI_TIME& time, ValueKind kind);
std::u16string FormatSignedDecimal(int64_t number);

/// A decimal number is read up to the first character that is no digit. Numbers come back in all 64 bits, so that the
/// caller can tell whether they fit; one that needs more gives no value.
ControlValue ParseControlValue(std::u16string_view text, ValueKind kind, NumberDisplay display);
/// An empty text is 0.
std::optional<uint64_t> ParseHexValue(std::u16string_view text);

/// The characters that a number takes, its sign included; 0 takes none.
uint16_t CountControlDigits(uint64_t bits, NumberDisplay display, ValueKind kind);

}  // namespace ui
