#include "ui/controls/format.h"

#include <limits>

#include "platform/print.h"
#include "platform/text.h"

namespace ui {
namespace {

std::optional<uint64_t> ParseDecimal(std::u16string_view text, bool isSigned) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(u" \t\n\v\f\r")));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const auto digits = text.substr(0, text.find_first_not_of(u"0123456789"));
  const auto magnitude = digits.empty() ? 0 : ParseNumber(digits);
  if (!magnitude) return std::nullopt;

  constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
  if (negative) return *magnitude <= kLargestSigned + 1 ? std::optional(0 - *magnitude) : std::nullopt;
  return !isSigned || *magnitude <= kLargestSigned ? magnitude : std::nullopt;
}

}  // namespace

uint64_t ReadControlNumber(uint64_t bits, ValueKind kind) {
  switch (kind) {
    case ValueKind::Uint8: return static_cast<uint8_t>(bits);
    case ValueKind::Uint16: return static_cast<uint16_t>(bits);
    case ValueKind::Uint32: return static_cast<uint32_t>(bits);
    case ValueKind::Int8: return static_cast<int8_t>(bits);
    case ValueKind::Int16: return static_cast<int16_t>(bits);
    case ValueKind::Int32: return static_cast<int32_t>(bits);
    case ValueKind::Uint64:
    case ValueKind::Int64: return bits;
    default: return 0;
  }
}

std::u16string FormatSignedDecimal(int64_t number) {
  const auto bits = static_cast<uint64_t>(number);
  return number < 0 ? Format(u"-%u", 0 - bits) : Format(u"%u", bits);
}

std::u16string FormatControlNumber(uint64_t bits, ValueKind kind, NumberDisplay display) {
  const uint64_t number = ReadControlNumber(bits, kind);
  switch (display) {
    case NumberDisplay::Hexadecimal: return Format(u"%x", number);
    case NumberDisplay::Signed:
    case NumberDisplay::Unsigned:
      return IsSignedKind(kind) ? FormatSignedDecimal(static_cast<int64_t>(number)) : Format(u"%u", number);
  }
  return {};
}

std::u16string FormatControlTime(const EFI_TIME& time, ValueKind kind) {
  return kind == ValueKind::ShortTime ? Format(u"%02d:%02d", time.Hour, time.Minute)
                                      : Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

std::optional<std::u16string> FormatControlValue(const ControlValue& value, ValueKind kind, NumberDisplay display) {
  if (const auto* number = std::get_if<uint64_t>(&value)) {
    if (IsIntegerKind(kind)) return FormatControlNumber(*number, kind, display);
    if (kind == ValueKind::Boolean) return static_cast<uint8_t>(*number) ? u"1" : u"0";
  } else if (const auto* time = std::get_if<EFI_TIME>(&value)) {
    if (kind == ValueKind::Date) return Format(u"%02d/%02d/%04d", time->Month, time->Day, time->Year);
    if (kind == ValueKind::Time || kind == ValueKind::ShortTime) return FormatControlTime(*time, kind);
  } else if (const auto* text = std::get_if<std::u16string>(&value)) {
    if (kind == ValueKind::Text || kind == ValueKind::Option || kind == ValueKind::MaskedText ||
        kind == ValueKind::ReadOnlyText) {
      return *text;
    }
  }
  return std::nullopt;
}

std::optional<uint64_t> ParseHexValue(std::u16string_view text) { return text.empty() ? 0 : ParseNumber(text, 16); }

ControlValue ParseControlValue(std::u16string_view text, ValueKind kind, NumberDisplay display) {
  if (kind == ValueKind::Text || kind == ValueKind::Option || kind == ValueKind::MaskedText)
    return std::u16string(text);
  if (!IsIntegerKind(kind)) return {};
  const bool decimal = display == NumberDisplay::Signed || display == NumberDisplay::Unsigned;
  const auto number = decimal ? ParseDecimal(text, IsSignedKind(kind)) : ParseHexValue(text);
  return number ? ControlValue(*number) : ControlValue();
}

uint16_t CountControlDigits(uint64_t bits, NumberDisplay display, ValueKind kind) {
  const uint64_t number = ReadControlNumber(bits, kind);
  if (number == 0) return 0;
  return (display == NumberDisplay::Unsigned ? Format(u"%u", number) : FormatControlNumber(bits, kind, display)).size();
}

}  // namespace ui
