/*
 * Splits a marked option text by fixed character positions into its text and colours, and yields
 * nothing for a text without the mark.
 */
#include "ui/controls/option_text.h"

#include "platform/text.h"

namespace ui {
namespace {

/// Anything but a digit or a capital from A to F counts as 0.
uint32_t HexField(std::u16string_view digits) {
  uint32_t value = 0;
  // A lower-case letter differs from its `ToUpper` form and so counts as 0: "1F" gives 31, but
  // "1f" gives 16.
  for (const char16_t c : digits) value = value << 4 | (c == ToUpper(c) ? HexDigitValue(c).value_or(0) : 0);
  return value;
}

size_t LengthField(std::u16string_view option) {
  constexpr size_t kAt = 4, kDigits = 2;
  // The length is hexadecimal, so "10" means 16 characters. The option must have at least four
  // characters, or `substr` throws.
  return HexField(option.substr(kAt, kDigits));
}

constexpr size_t kRecordTextAt = 13;

}  // namespace

std::optional<ColoredOption> ParseColoredOption(std::u16string_view option) {
  constexpr size_t kColorAt = 7, kBackgroundAt = 16, kColorDigits = 8, kTextAt = 25;
  if (option.size() < kTextAt || !option.starts_with(u"[:C")) return std::nullopt;
  // The text is a view into the option's characters, so it must not outlive them; it ends early
  // where fewer remain than the length says.
  return ColoredOption{option.substr(kTextAt, LengthField(option)), HexField(option.substr(kColorAt, kColorDigits)),
                       HexField(option.substr(kBackgroundAt, kColorDigits))};
}

bool IsBracketRecord(std::u16string_view option) {
  return option.size() >= kRecordTextAt && option.starts_with(u"[:") && option[kRecordTextAt - 1] == ']';
}

std::optional<BracketRecord> ParseBracketRecord(const OptionSet& set) {
  constexpr size_t kOptionsWithRecord = 3, kModeAt = 2, kColorAt = 7, kLongestText = 128;
  constexpr uint32_t kRed = 0xFFFF0037, kWhite = 0xFFFFFFFF;
  if (set.options.size() != kOptionsWithRecord || !IsBracketRecord(set.options.back())) return std::nullopt;
  const std::u16string_view record = set.options.back();
  return BracketRecord{record[kModeAt] != 'N',
                       record.substr(kRecordTextAt, std::min(LengthField(record), kLongestText)),
                       record[kColorAt] == 'R' ? kRed : kWhite};
}

}  // namespace ui
