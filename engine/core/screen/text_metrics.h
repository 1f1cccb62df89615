// Measuring and wrapping text for the character grid, and the colour escapes in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/hii.h"

namespace engine {

/// ESC [ bright ; foreground ; background m. With two numbers the foreground is missing, with one also the brightness.
struct ColorEscape {
  size_t length;
  std::optional<unsigned> bright, foreground, background;

  uint8_t Applied(uint8_t attribute) const;
};

/// The escape at the start of the text, if there is one.
std::optional<ColorEscape> ParseAnsiEscape(std::u16string_view text);
/// The last escape in the text; empty when there is none.
std::u16string_view ExtractEscapeSequence(std::u16string_view text);
/// The text without escapes, also those that are written out as "\x1b[...m".
std::u16string StripEscapeSequences(std::u16string_view text);

/// The cells that a character takes: 0, 1 or 2.
size_t CellsOf(char16_t character);
size_t CellsOf(std::u16string_view text);
inline bool IsWideChar(char16_t character) { return CellsOf(character) == 2; }
void ForgetGlyphWidths();

/// How many leading characters fit into `columns`.
size_t CountFittingChars(std::u16string_view text, size_t columns);

/// Breaks at line ends and, where a line is too wide, at blanks. Each line starts in the colour that the last ended in.
std::vector<std::u16string> WrapText(std::u16string_view text, size_t width);

}  // namespace engine
