/*
 * Checks the conversion between control values and text in both directions, the digit count, and
 * the parsing of option texts with embedded fields. Each table row names a kind and a display,
 * because the same bits read differently under each.
 */
#include "ui/controls/format.h"

#include <gtest/gtest.h>

#include "ui/controls/option_text.h"

namespace ui {
namespace {

using enum CONTROL_VALUE_KIND;
using enum NumberDisplay;

// The kind cuts the number to its width before the display applies: 0x1FF as Uint8 is 255. Signed
// kinds are then extended to 64 bits, so 0xFF as Int8 shows sixteen hexadecimal digits. A value
// that does not suit its kind gives no text.
TEST(Format, ShowsEachKind) {
  const EFI_TIME time{1999, 12, 31, 9, 5, 7};
  const struct {
    ControlValue value;
    ValueKind kind;
    NumberDisplay display;
    std::optional<std::u16string> text;
  } cases[] = {
      {0x1FFU, Uint8, Signed, u"255"},
      {0xFFU, Uint8, Hexadecimal, u"FF"},
      {0xFFU, Int8, Signed, u"-1"},
      {0xFFU, Int8, Hexadecimal, u"FFFFFFFFFFFFFFFF"},
      {UINT64_MAX, Uint64, Unsigned, u"18446744073709551615"},
      {uint64_t{1} << 63, Int64, Signed, u"-9223372036854775808"},
      {2U, Boolean, Signed, u"1"},
      {time, Date, Signed, u"12/31/1999"},
      {time, Time, Signed, u"09:05:07"},
      {time, ShortTime, Signed, u"09:05"},
      {u"text", Option, Signed, u"text"},
      {u"text", Uint8, Signed, std::nullopt},
      {7U, None, Signed, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatControlValue(c.value, c.kind, c.display), c.text) << &c - cases;
}

// Hexadecimal input fails on a foreign character, while decimal input skips leading spaces and
// stops at the first character that is no digit. Empty text counts as 0. A number beyond 64 bits
// is refused, not wrapped.
TEST(Format, ParsesExactlyOrNotAtAll) {
  const struct {
    std::u16string text;
    ValueKind kind;
    NumberDisplay display;
    std::optional<uint64_t> number;
  } cases[] = {
      {u"1f", Uint8, Hexadecimal, 31},
      {u"1g", Uint8, Hexadecimal, std::nullopt},
      {u"", Uint8, Hexadecimal, 0},
      {u"FFFFFFFFFFFFFFFD", Uint64, Hexadecimal, UINT64_MAX - 2},
      {u"10000000000000000", Uint64, Hexadecimal, std::nullopt},
      {u" -12abc", Int8, Signed, -12},
      {u"\u0131", Uint8, Signed, 0},  // Its low byte is a digit.
      {u"18446744073709551615", Uint64, Unsigned, UINT64_MAX},
      {u"18446744073709551616", Uint64, Unsigned, std::nullopt},
      {u"9223372036854775808", Int64, Signed, std::nullopt},
      {u"-9223372036854775808", Int64, Signed, uint64_t{1} << 63},
      {u"1", Boolean, Signed, std::nullopt},
  };
  for (const auto& c : cases) {
    const ControlValue value = ParseControlValue(c.text, c.kind, c.display);
    EXPECT_EQ(HasValue(value) ? std::optional(NumberOf(value)) : std::nullopt, c.number) << &c - cases;
  }
}

TEST(Format, CountsDigits) {
  // Zero counts as no digits at all. A minus sign counts as one, and -100 shown unsigned is 2 to
  // the 64th less 100, which has 20 digits.
  EXPECT_EQ(CountControlDigits(0, Signed, Int64), 0);
  EXPECT_EQ(CountControlDigits(-100, Signed, Int8), 4);
  EXPECT_EQ(CountControlDigits(-100, Unsigned, Int8), 20);
  EXPECT_EQ(CountControlDigits(0x100, Hexadecimal, Uint16), 3);
}

TEST(OptionText, NeverReadsPastAShortText) {
  // The first text ends in the middle of its fields and is refused. The second has them all, and
  // what follows the last comma is the text, however short.
  EXPECT_FALSE(ParseColoredOption(u"[:C,05,FFFF0000"));
  EXPECT_EQ(ParseColoredOption(u"[:C,FF,FFFF0000,FF000080,Al")->text, u"Al");
  EXPECT_FALSE(ParseBracketRecord({{u"a", u"b", u"[:Y"}}));
  EXPECT_EQ(ParseBracketRecord({{u"a", u"b", u"[:Y,7F,R,00,]1V"}})->text, u"1V");
}

}  // namespace
}  // namespace ui
