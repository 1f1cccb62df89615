// Measuring text, breaking it into lines and drawing it into a box.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/canvas.h"
#include "ui/view.h"

namespace ui {

/// A text whose escapes, such as ESC "[;37;m", have become colour changes.
struct ColoredText {
  struct Run {
    size_t start;
    Color color;

    bool operator==(const Run&) const = default;
  };

  static ColoredText Parse(std::u16string_view source);
  bool operator==(const ColoredText&) const = default;

  std::u16string plain;
  std::vector<Run> runs;
};

/// In pixels.
int MeasureText(std::u16string_view text, const kit::Font& font);
/// The units up to and including the character that reaches `width`.
size_t FitChars(std::u16string_view text, const kit::Font& font, int width);
/// The units of the next line, with the blanks or the newline that end it. Never 0 for a text that is not empty.
size_t BreakLine(std::u16string_view text, const kit::Font& font, int width);

struct TEXT_LAYOUT {
  const kit::Font& font;
  kit::PixelRect box;
  float lineHeight;
  bool multiLine = true, breakAtWords = true;
  /// A text longer than the box shows the lines that fit, and the last of them ends in an ellipsis.
  bool ellipsis = false;
  /// Each line is aligned on its own.
  Align horizontalAlign = Align::Start, verticalAlign = Align::Start;
};

float GetLayoutTextHeight(const TEXT_LAYOUT& layout, std::u16string_view text);
/// The lines that the box breaks the text into, each with the blanks or the newline that end it.
std::vector<std::u16string_view> LayoutLines(const TEXT_LAYOUT& layout, std::u16string_view text);
void DrawLayout(const TEXT_LAYOUT& layout, kit::Canvas& canvas, const ColoredText& text, kit::Paint paint);

}  // namespace ui
