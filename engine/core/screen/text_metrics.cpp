#include "engine/core/screen/text_metrics.h"

#include "engine/core/strings.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr std::u16string_view kEscapeStart = u"\x1B[";
constexpr char16_t kNarrowFont = 0xFFF0, kWideFont = 0xFFF1;

/// By code point; 0 until measured.
Buffer gGlyphCells;

std::optional<uint8_t> MeasureGlyph(char16_t character) {
  auto* font = Locate<EFI_HII_FONT_PROTOCOL>();
  PoolPtr<EFI_IMAGE_OUTPUT> glyph;
  const EFI_STATUS status = font ? font->GetGlyph(font, character, nullptr, Out(glyph), nullptr) : EFI_NOT_FOUND;
  if (!glyph) return std::nullopt;
  // Freeing a block that the platform handed out does not fail.
  (void)FreeAndNull(glyph->Image.Bitmap);
  return status == EFI_SUCCESS ? std::optional<uint8_t>(glyph->Width > EFI_GLYPH_WIDTH ? 2 : 1) : std::nullopt;
}

uint8_t ConsoleColor(unsigned code, unsigned first) {
  constexpr uint8_t kByCode[] = {0, 4, 2, 6, 1, 5, 3, 7};
  return code - first < std::size(kByCode) ? kByCode[code - first] : 0;
}

std::u16string_view NextLine(std::u16string_view& rest) {
  const auto line = rest.substr(0, rest.find_first_of(u"\r\n"));
  rest.remove_prefix(line.size());
  rest.remove_prefix(rest.starts_with(u"\r\n") ? 2 : !rest.empty());
  return line;
}

/// Takes as much off a line as fits, and at least one character.
std::u16string_view NextRow(std::u16string_view& line, size_t width) {
  const size_t fitting = std::max<size_t>(CountFittingChars(line, width), 1);
  const size_t blank = fitting < line.size() ? line.rfind(u' ', fitting) : line.npos;
  const bool atBlank = blank != line.npos && blank > 0;
  const auto row = line.substr(0, atBlank ? blank : fitting);
  line.remove_prefix(row.size() + atBlank);
  return row;
}

}  // namespace

uint8_t ColorEscape::Applied(uint8_t attribute) const {
  if (background) attribute = (attribute & 0x0F) | ConsoleColor(*background, 40) << 4;
  if (foreground) attribute = (attribute & 0xF0) | ConsoleColor(*foreground, 30);
  if (bright) attribute = (attribute & ~0x08) | (*bright & 1) << 3;
  return attribute;
}

std::optional<ColorEscape> ParseAnsiEscape(std::u16string_view text) {
  constexpr size_t kLongestEscape = 11;
  if (!text.starts_with(kEscapeStart)) return std::nullopt;
  const size_t end = text.substr(0, kLongestEscape).find(u'm');
  if (end == text.npos) return std::nullopt;

  ColorEscape escape{end + 1};
  for (auto numbers = text.substr(kEscapeStart.size(), end - kEscapeStart.size()); !numbers.empty();) {
    if (escape.background) (escape.bright ? escape.foreground : escape.bright) = escape.background;
    escape.background = ParseNumber(NextField(numbers, ';')).value_or(0);
  }
  return escape;
}

std::u16string_view ExtractEscapeSequence(std::u16string_view text) {
  std::u16string_view last;
  for (; !text.empty(); text.remove_prefix(1)) {
    if (const auto escape = ParseAnsiEscape(text)) last = text.substr(0, escape->length);
  }
  return last;
}

std::u16string StripEscapeSequences(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    if (text.starts_with(kEscapeStart) || text.starts_with(u"\\x1b[")) {
      NextField(text, 'm');
    } else {
      plain += text[0];
      text.remove_prefix(1);
    }
  }
  return plain;
}

size_t CellsOf(char16_t character) {
  if (character == kNarrowFont || character == kWideFont) return 0;
  if (gGlyphCells.empty() && !gGlyphCells.Resize(UINT16_MAX + 1)) return 1;
  uint8_t& cells = gGlyphCells[character];
  if (cells == 0) cells = MeasureGlyph(character).value_or(0);
  return std::max<size_t>(cells, 1);
}

size_t CellsOf(std::u16string_view text) {
  size_t cells = 0;
  while (!text.empty()) {
    const auto escape = ParseAnsiEscape(text);
    if (!escape) cells += CellsOf(text[0]);
    text.remove_prefix(escape ? escape->length : 1);
  }
  return cells;
}

void ForgetGlyphWidths() { gGlyphCells = {}; }

size_t CountFittingChars(std::u16string_view text, size_t columns) {
  size_t count = 0;
  while (count < text.size()) {
    const auto escape = ParseAnsiEscape(text.substr(count));
    const size_t cells = escape ? 0 : CellsOf(text[count]);
    if (cells > columns) break;
    columns -= cells;
    count += escape ? escape->length : 1;
  }
  return count;
}

std::vector<std::u16string> WrapText(std::u16string_view text, size_t width) {
  std::vector<std::u16string> rows;
  std::u16string_view color;
  while (!text.empty()) {
    std::u16string_view line = NextLine(text);
    do {
      const std::u16string_view row = NextRow(line, width);
      rows.emplace_back(ParseAnsiEscape(row) ? u"" : color).append(row);
      if (const auto escape = ExtractEscapeSequence(row); !escape.empty()) color = escape;
    } while (!line.empty());
  }
  return rows;
}

}  // namespace engine
