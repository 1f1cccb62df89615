// Option texts that carry more than their characters. A driver writes them to colour an option or a reading.
#pragma once

#include <optional>
#include <string_view>

#include "ui/controls/value.h"

namespace ui {

/// "[:C,05,FFFF0000,FF000080,Alert": the length, the text colour, the background colour and the text.
struct ColoredOption {
  std::u16string_view text;
  uint32_t color;
  uint32_t background;
};

/// Nothing for a plain text.
std::optional<ColoredOption> ParseColoredOption(std::u16string_view option);

/// "[:Y,04,R,00,]1.35V": whether it replaces the value ("N": no), the length, a colour letter and the text. It is the
/// third of three options, and data for the control instead of a choice.
struct BracketRecord {
  bool replacesValue;
  std::u16string_view text;
  uint32_t color;
};

bool IsBracketRecord(std::u16string_view option);
/// Nothing when the set has no record.
std::optional<BracketRecord> ParseBracketRecord(const OptionSet& set);

}  // namespace ui
