/*
 * Checks how text is measured, broken into lines, coloured and drawn. The first tests call the
 * line-breaking functions directly, with the room given as a sample text whose width is measured,
 * so they do not depend on the pixel widths of the font. The later ones put a text view on the
 * simulated screen, give the application a turn to draw it, and look for the bounds of pixels of
 * certain colours. Views that are measured one after another must be removed, with another turn,
 * or their ink would mix.
 */
#include <gtest/gtest.h>

#include "tests/support/ui/ui_harness.h"
#include "ui/root_element.h"
#include "ui/text/fonts.h"

namespace ui {
namespace {

class Text : public testing::Test, public host::UiHarness {
 protected:
  // `style` runs before the text is set, so its settings already hold for the first layout.
  // Alignment and colour are set after it and cannot be changed that way. The view belongs to the
  // root and stays on the screen until it is removed.
  CTextView& AddText(std::u16string_view text, kit::PixelRect box, Align align = Align::Start,
                     const std::function<void(CTextView&)>& style = {}) {
    auto& view = Make<CTextView>(Root());
    if (style) style(view);
    view.GetView().SetPosition(box.left, box.top);
    view.GetView().SetSize(box.Width(), box.Height());
    view.horizontalAlign = view.verticalAlign = align;
    view.SetColor(kit::kWhite);
    view.SetText(text);
    Turn();
    return view;
  }

  /// The bounds of the pixels of a colour in the top left of the screen.
  static kit::PixelRect InkOf(uint32_t color) {
    // Starts empty and grows by each match, so a colour that is not found gives an empty
    // rectangle. Only exact matches count, which leaves out the blended edges of glyphs.
    kit::PixelRect ink;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x)
        ink = host::gDisplay.At(x, y) == color ? ink.Union(kit::PixelRect::At(x, y, 1, 1)) : ink;
    }
    return ink;
  }

  /// The bounds of the pixels in the top left of the screen whose red, green and blue pass the test.
  template <typename Test>
  static kit::PixelRect InkWhere(Test test) {
    kit::PixelRect ink;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x) {
        const uint32_t pixel = host::gDisplay.At(x, y);
        if (test(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF)) ink = ink.Union(kit::PixelRect::At(x, y, 1, 1));
      }
    }
    return ink;
  }

  const kit::Font& font_ = *FindFont({}, 18);
};

TEST_F(Text, BreaksAtWordsNewlinesAndAsALastResortInsideWords) {
  // `line` counts UTF-16 units, including the spaces or the newline at the break: "ab   cd" gives
  // 5 although only "ab" fits. With no room at all one character is still taken, so that a caller
  // can go on, and a surrogate pair counts as one that must not be split, hence 2 for the emoji.
  const struct {
    std::u16string_view text, room;
    size_t line;
  } cases[] = {
      {u"ab cd", u"ab c", 3},   {u"abcdef", u"abc", 3},  {u"abcdef", u"", 1},         {u"ab\ncd", u"ab cd", 3},
      {u"ab   cd", u"ab", 5},   {u"ab cd", u"ab cd", 5}, {u"日本語の文", u"日本", 2}, {u"\U0001F600\U0001F600", u"", 2},
      {u"a\xD800", u"aaaa", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(BreakLine(c.text, font_, MeasureText(c.room, font_)), c.line) << &c - cases;
  // One pixel more than "ab" already gives 3, so a character that merely begins within the width
  // is counted.
  EXPECT_EQ(FitChars(u"abcdef", font_, MeasureText(u"ab", font_) + 1), 3U);
  // The average equals a single width only if nothing overflows or is cut off over 10,000
  // characters.
  EXPECT_EQ(MeasureText(std::u16string(10'000, 'W'), font_) / 10'000, MeasureText(u"W", font_));
}

TEST_F(Text, ANameBreaksAtASpaceOrBetweenTwoCharactersOfAScriptWithoutSpaces) {
  using Lines = std::vector<std::u16string_view>;
  // Spaces at a break stay on the upper line and may stick out of the room. A word that is too
  // long first moves to a line of its own and is cut only there. Five characters of "起動します。次"
  // would fit, but the full stop may not begin a line, so the character before it goes down too.
  const struct {
    const char* what;
    std::u16string_view name, room;
    Lines lines;
  } cases[] = {
      {"at the last space that fits",
       u"UEFI: SATA6G_1 Heatsink 2TB",
       u"UEFI: SATA6G_1 Heatsink 2",
       {u"UEFI: SATA6G_1 Heatsink ", u"2TB"}},
      {"a word longer than the line", u"UEFI: ABCDEFGHIJKLMN", u"ABCDEFGHIJ", {u"UEFI: ", u"ABCDEFGHIJ", u"KLMN"}},
      {"Japanese, anywhere", u"起動デバイスを選択", u"起動デバイ", {u"起動デバイ", u"スを選択"}},
      {"Japanese after a Latin word", u"UEFI シェルを起動", u"UEFI シェルを", {u"UEFI シェルを", u"起動"}},
      {"a closing mark stays on its line", u"起動します。次", u"起動します", {u"起動しま", u"す。次"}},
      {"an opening one goes down", u"名前（ドラ", u"名前（", {u"名前", u"（ドラ"}},
      {"Korean at spaces", u"부팅 장치를 선택", u"부팅 장치를 선", {u"부팅 장치를 ", u"선택"}},
  };
  for (const auto& c : cases) {
    const TEXT_LAYOUT layout{font_, {0, 0, MeasureText(c.room, font_), 100}, 22};
    EXPECT_EQ(LayoutLines(layout, c.name), c.lines) << c.what;
  }
}

TEST_F(Text, ATextTooLongForItsBoxEndsInAnEllipsisOnTheLastLineThatFits) {
  constexpr std::u16string_view kLong = u"HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH";
  // Two lines take 44 pixels, so 6 are left in which a third line would show its top.
  const kit::PixelRect box{0, 0, 200, 50};  // Two lines of 22 pixels.
  const auto show = [&](bool ellipsis) {
    CTextView& text = AddText(kLong, box, Align::Start, [&](CTextView& view) { view.ellipsis = ellipsis; });
    const kit::PixelRect ink = InkOf(0xFFFFFF);
    // The dots are short: only they reach the right end of the last line.
    kit::PixelRect end;
    // Takes the ink in the last 3 columns below the first line. A letter there would be tall,
    // while dots stay under 5 pixels.
    for (int x = ink.right - 3; x < ink.right; ++x) {
      for (int y = 22; y < 50; ++y) end = host::gDisplay.At(x, y) == 0xFFFFFF ? end.Union({x, y, x + 1, y + 1}) : end;
    }
    Root().RemoveChild(text.GetView());
    Turn();
    return std::pair(ink, end);
  };
  const auto [cut, dots] = show(true);
  EXPECT_LE(cut.bottom, 2 * 22) << "no line is cut through";
  EXPECT_GT(cut.Height(), 30) << "both lines are used";
  EXPECT_LT(dots.Height(), 5);
  EXPECT_EQ(show(false).first.bottom, box.bottom) << "without it the third line is cut through";

  // A text that fits is left as it is.
  std::vector<kit::PixelRect> inks;
  for (const bool ellipsis : {false, true}) {
    CTextView& text = AddText(u"HHHH HHHH", box, Align::Start, [&](CTextView& view) { view.ellipsis = ellipsis; });
    inks.push_back(InkOf(0xFFFFFF));
    Root().RemoveChild(text.GetView());
    Turn();
  }
  EXPECT_EQ(inks[0], inks[1]);
}

TEST_F(Text, EscapesColorAndDoNotShow) {
  // The second of the fields chooses the colour, and a run holds the position in the plain text
  // where it begins. Sequences with one field or an overlong first one give no run but are hidden
  // all the same, and an unfinished one swallows the rest of the text. An escape spelled out as a
  // backslash and `x1b` counts too.
  const struct {
    std::u16string_view source, plain;
    std::vector<ColoredText::Run> runs;
  } cases[] = {
      {u"a\x1B[0;31;1mb", u"ab", {{1, 0xFFFF0037}}},
      {u"\\x1b[;45;mb", u"b", {{0, 0xFFFFFFFF}}},
      {u"\x1B[31mb", u"b", {}},
      {u"\x1B[;99;mb", u"b", {{0, 0xFF000000}}},
      {u"\x1B[00000;31;mb", u"b", {}},
      {u"a\x1B[;3", u"a", {}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(ColoredText::Parse(c.source) == (ColoredText{std::u16string(c.plain), c.runs})) << &c - cases;

  AddText(u"HH\x1B[;42;mHH\nHH", {0, 100, 200, 160});
  // Only the first two letters are white; a third would reach the width of "HHH".
  EXPECT_LT(InkOf(0xFFFFFF).right, MeasureText(u"HHH", font_));
  EXPECT_GT(InkOf(0xFF1010).Height(), 22) << "the colour goes on into the next line";
}

TEST_F(Text, CaptionsAreCentredAlsoWhenTheyWrap) {
  AddText(u"HHHHHHHH HHHHHHHH HH", {100, 100, 260, 250}, Align::Center);
  const kit::PixelRect ink = InkOf(0xFFFFFF);
  // The sum of both edges is twice the centre, which avoids halves: the box from 100 to 260 has
  // its centre at 180. A tolerance of 4 here allows the centre to be 2 pixels off.
  EXPECT_NEAR(ink.left + ink.right, 2 * 180, 4);
  EXPECT_NEAR(ink.top + ink.bottom, 2 * 175, 6);
  EXPECT_GT(ink.Height(), 22);
}

TEST_F(Text, HaloAndGlowLieAroundTheTextWhereverItIsPlaced) {
  // The green channel tells the layers apart: white text has it and the pure red halo does not.
  // `faint` takes a much lower threshold than `text`, so that it includes a weak glow.
  struct Inks {
    kit::PixelRect text, faint, halo;
  };
  const auto show = [&](const std::function<void(CTextView&)>& style) {
    CTextView& text = AddText(u"HHHH", {100, 100, 300, 160}, Align::Center, style);
    const Inks inks{InkWhere([](int, int g, int) { return g > 0x80; }),
                    InkWhere([](int, int g, int) { return g > 0x08; }),
                    InkWhere([](int r, int g, int b) { return r > 0x20 && g == 0 && b == 0; })};
    Root().RemoveChild(text.GetView());
    Turn();
    return inks;
  };
  const Inks plain = show({});
  ASSERT_FALSE(plain.text.Empty());
  EXPECT_TRUE(plain.halo.Empty());

  // The halo lies behind the text, moved by its size less 2 to the right and down, and blurred as far.
  const Inks padded = show([](CTextView& view) {
    view.GetView().SetPadded(true);
    view.haloSize = 6;
    view.haloColor = 0xFFFF0000;
  });
  ASSERT_FALSE(padded.halo.Empty());
  // A halo size of 6 moves it by 4. As each edge moves by 4, their sum moves by 8.
  EXPECT_NEAR(padded.halo.left + padded.halo.right, padded.text.left + padded.text.right + 2 * 4, 4);
  EXPECT_NEAR(padded.halo.top + padded.halo.bottom, padded.text.top + padded.text.bottom + 2 * 4, 4);
  // Beyond the move alone, so the blur must have widened the halo.
  EXPECT_GT(padded.halo.right, padded.text.right + 4);

  const Inks glowing = show([](CTextView& view) { view.textGlowRadius = 4; });
  EXPECT_LE(glowing.faint.left, plain.faint.left - 2);
  EXPECT_GE(glowing.faint.right, plain.faint.right + 2);
  EXPECT_LE(glowing.faint.top, plain.faint.top - 2);
}

TEST_F(Text, ViewsFitTheirText) {
  // One pixel too narrow for the text, which forces a second line. The height then has to be two
  // lines of 22 and 4 more, and with a single line allowed 22 and 4.
  CTextView& text = AddText(u"", {0, 0, MeasureText(u"two lines", font_) - 1, 0});
  text.GetView().SetAutoHeight(true);
  text.SetText(u"two lines");
  EXPECT_EQ(text.GetView().GetHeight(), 2 * 22 + 4);
  text.multiLine = false;
  text.SetText(u"two lines");
  EXPECT_EQ(text.GetView().GetHeight(), 22 + 4);

  CTooltip& tooltip = CRootElement::GetInstance().Tooltip();
  tooltip.SetText(u"50, 70");
  tooltip.GetView().SetVisible(true);
  Turn();
  EXPECT_EQ(tooltip.GetView().GetBounds(), (kit::PixelRect{0, 0, 100, 26}));
  EXPECT_TRUE(host::FindShownText(u"50, 70"));

  // Comes last because everything above needs the fonts. Nothing is compared afterwards: setting
  // and drawing a text only has to get through without a font.
  ReleaseFonts();
  text.SetText(u"no font");
  Turn();
}

}  // namespace
}  // namespace ui
