#include "ui/text/text_layout.h"

#include <cmath>
#include <utility>

namespace ui {
namespace {

constexpr bool IsBlank(char32_t c) { return c >= 1 && c <= ' '; }

/// Chinese and Japanese are written without spaces: a line may end before or after any of their characters.
constexpr bool IsWrittenWithoutSpaces(char32_t c) {
  constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x2E80, 0x2FFF},    // radicals
      {0x3000, 0x30FF},    // punctuation, kana
      {0x31F0, 0x31FF},    // more katakana
      {0x3400, 0x4DBF},    // ideographs
      {0x4E00, 0x9FFF},    // ideographs
      {0xF900, 0xFAFF},    // ideographs
      {0xFF01, 0xFF9F},    // full-width forms, half-width katakana
      {0x20000, 0x3FFFF},  // ideographs
  };
  for (const auto& [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

/// Closing marks stay with the character before them, opening ones with the character after them.
constexpr bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr std::u16string_view kNeverFirst = u"、。，．：；！？）］｝」』】〉》〕ー・々…)]},.:;!?%";
  constexpr std::u16string_view kNeverLast = u"（［｛「『【〈《〔([{";
  const auto in = [](std::u16string_view marks, char32_t c) {
    return c <= 0xFFFF && marks.find(char16_t(c)) != marks.npos;
  };
  return (IsWrittenWithoutSpaces(before) || IsWrittenWithoutSpaces(after)) && !in(kNeverFirst, after) &&
         !in(kNeverLast, before);
}

/// Walks a text glyph by glyph and adds up the width, with the kerning that hinting calls for.
class Pen {
 public:
  Pen(std::u16string_view text, const kit::Font& font) : text_(text), font_(font) {}

  /// False at the end of the text.
  bool Advance() {
    start_ = end_;
    if (end_ == text_.size()) return false;
    character_ = TakeCodePoint();
    constexpr int kHalfPixel = 32, kDeltaBits = 6;
    const kit::Glyph next = font_.GlyphFor(character_ < ' ' ? ' ' : character_);
    const int64_t kerning = (next.leftDelta - glyph_.rightDelta + kHalfPixel) >> kDeltaBits;
    glyph_ = next;
    left_ = right_ + kerning * kPixel;
    right_ = left_ + glyph_.advance;
    return true;
  }

  char32_t Character() const { return character_; }
  uint16_t GlyphIndex() const { return glyph_.index; }
  /// The current character's units in the text, and its pixels in the line.
  size_t Start() const { return start_; }
  size_t End() const { return end_; }
  int Left() const { return ToPixels(left_); }
  int Right() const { return ToPixels(right_); }

 private:
  static constexpr int64_t kPixel = 1 << 16;

  static int ToPixels(int64_t fixed) { return static_cast<int>(std::min<int64_t>(fixed / kPixel, INT32_MAX / 2)); }

  char32_t TakeCodePoint() {
    constexpr char32_t kHigh = 0xD800, kLow = 0xDC00, kSpan = 0x400, kFirstPair = 0x10000;
    const char32_t unit = text_[end_++];
    if (unit - kHigh >= kSpan || end_ == text_.size() || text_[end_] - kLow >= kSpan) return unit;
    return kFirstPair + (unit - kHigh) * kSpan + (text_[end_++] - kLow);
  }

  std::u16string_view text_;
  const kit::Font& font_;
  size_t start_ = 0, end_ = 0;
  char32_t character_ = 0;
  kit::Glyph glyph_;
  int64_t left_ = 0, right_ = 0;
};

/// Calls `visit(start, line)` for each line until it returns false.
template <typename Visit>
void ForEachLine(const TEXT_LAYOUT& layout, std::u16string_view text, Visit visit) {
  if (layout.box.Width() <= 0) return;
  for (size_t start = 0; start < text.size();) {
    const auto rest = text.substr(start);
    const size_t length = (layout.breakAtWords ? BreakLine : FitChars)(rest, layout.font, layout.box.Width());
    if (!visit(start, rest.substr(0, length)) || !layout.multiLine) return;
    start += length;
  }
}

float Offset(Align align, float spare) { return align == Align::Center ? spare / 2 : align == Align::End ? spare : 0; }

/// Collects glyphs until the colour changes.
class LinePainter {
 public:
  LinePainter(kit::Canvas& canvas, const kit::Font& font, const ColoredText& text, const kit::Paint& paint)
      : canvas_(canvas), font_(font), runs_(text.runs), paint_(paint) {}

  void DrawLine(size_t start, std::u16string_view line, kit::Point origin) {
    for (Pen pen(line, font_); pen.Advance();) {
      for (; !runs_.empty() && runs_.front().start <= start + pen.Start(); runs_ = runs_.subspan(1)) {
        Flush();
        paint_.color = runs_.front().color;
      }
      if (!IsBlank(pen.Character()))
        glyphs_.push_back({pen.GlyphIndex(), {origin.x + static_cast<float>(pen.Left()), origin.y}});
    }
    Flush();
  }

 private:
  void Flush() {
    if (!glyphs_.empty()) canvas_.DrawGlyphs(glyphs_, font_, paint_);
    glyphs_.clear();
  }

  kit::Canvas& canvas_;
  const kit::Font& font_;
  std::span<const ColoredText::Run> runs_;
  kit::Paint paint_;
  std::vector<kit::PlacedGlyph> glyphs_;
};

}  // namespace

int MeasureText(std::u16string_view text, const kit::Font& font) {
  Pen pen(text, font);
  while (pen.Advance()) {
  }
  return pen.Right();
}

size_t FitChars(std::u16string_view text, const kit::Font& font, int width) {
  Pen pen(text, font);
  while (pen.Advance() && pen.Right() < width) {
  }
  return pen.End();
}

size_t BreakLine(std::u16string_view text, const kit::Font& font, int width) {
  size_t lastBreak = 0;
  char32_t previous = 0;
  bool full = false;
  for (Pen pen(text, font); pen.Advance();) {
    const char32_t character = pen.Character();
    if (character == '\n' || character == 0) return pen.End();
    const bool blank = IsBlank(character);
    if (!blank && pen.Start() != 0 && (IsBlank(previous) || MayBreakBetween(previous, character)))
      lastBreak = pen.Start();
    previous = character;
    full |= pen.Right() > width;
    if (!full || blank) continue;
    if (lastBreak != 0) return lastBreak;
    return pen.Start() != 0 ? pen.Start() : pen.End();
  }
  return text.size();
}

float GetLayoutTextHeight(const TEXT_LAYOUT& layout, std::u16string_view text) {
  float height = 0;
  ForEachLine(layout, text, [&](size_t, std::u16string_view) {
    height += layout.lineHeight;
    return true;
  });
  return height;
}

std::vector<std::u16string_view> LayoutLines(const TEXT_LAYOUT& layout, std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(layout, text, [&](size_t, std::u16string_view line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

namespace {

/// How many lines an ellipsis lets the box hold; at least one, and only one for a text of one line.
size_t LinesInBox(const TEXT_LAYOUT& layout) {
  if (!layout.multiLine) return 1;
  return std::max<size_t>(1, static_cast<size_t>(static_cast<float>(layout.box.Height()) / layout.lineHeight));
}

/// Whether the text has more lines than the box shows.
bool IsCut(const TEXT_LAYOUT& layout, std::u16string_view text) {
  TEXT_LAYOUT whole = layout;
  whole.multiLine = true;
  return GetLayoutTextHeight(whole, text) > static_cast<float>(LinesInBox(layout)) * layout.lineHeight;
}

/// As much of the line as leaves room for the ellipsis, and the ellipsis.
std::u16string CutWithEllipsis(std::u16string_view line, const kit::Font& font, int width) {
  constexpr std::u16string_view kEllipsis = u"\u2026";
  const int room = width - MeasureText(kEllipsis, font);
  line = line.substr(0, room > 0 ? FitChars(line, font, room) : 0);
  if (!line.empty() && MeasureText(line, font) > room) line.remove_suffix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return std::u16string(line) + std::u16string(kEllipsis);
}

}  // namespace

void DrawLayout(const TEXT_LAYOUT& layout, kit::Canvas& canvas, const ColoredText& text, kit::Paint paint) {
  const kit::Rect box = kit::ToRect(layout.box);
  const kit::FontMetrics& metrics = layout.font.Metrics();
  const bool measured = layout.ellipsis || layout.verticalAlign != Align::Start;
  const float textHeight = measured ? GetLayoutTextHeight(layout, text.plain) : 0;
  const size_t shownLines = layout.ellipsis ? LinesInBox(layout) : SIZE_MAX;
  const bool cut = layout.ellipsis && IsCut(layout, text.plain);
  float top = box.top;
  if (layout.verticalAlign != Align::Start) {
    const float shownHeight = cut ? static_cast<float>(shownLines) * layout.lineHeight : textHeight;
    top += Offset(layout.verticalAlign, box.Height() - shownHeight);
  }

  // The gap lies below a line's glyphs, which would put a centred text too high.
  if (layout.verticalAlign == Align::Center)
    top += std::round((layout.lineHeight + metrics.ascent - metrics.descent) / 2);

  LinePainter painter(canvas, layout.font, text, paint);
  size_t drawn = 0;
  ForEachLine(layout, text.plain, [&](size_t start, std::u16string_view line) {
    const bool last = cut && ++drawn == shownLines;
    const std::u16string shortened =
        last ? CutWithEllipsis(text.plain.substr(start), layout.font, layout.box.Width()) : u"";
    if (last) line = shortened;
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    float left = box.left;
    if (layout.horizontalAlign != Align::Start) {
      left += Offset(layout.horizontalAlign, box.Width() - static_cast<float>(MeasureText(line, layout.font)));
    }
    const float baseline = std::floor(top - metrics.ascent);
    if (baseline + metrics.descent + metrics.leading > 0) painter.DrawLine(start, line, {std::floor(left), baseline});
    top += layout.lineHeight;
    return !last && top < box.bottom;
  });
}

}  // namespace ui
