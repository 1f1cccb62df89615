/*
 * Drives the combo box and its option list by keys, clicks and focus changes, then reads back the
 * shown texts, the reported numbers and, for colours and clipping, single pixels. A choice in the
 * open list reports its index; plus and minus step a closed box at once but only move the
 * highlight of an open list. While the list is open PageTransitionIdle is false, and closing has
 * to set it back. The last tests use the list without a box.
 */
#include "ui/controls/combo_box.h"

#include "tests/controls/test_page.h"

namespace ui {
namespace {

class ComboBox : public TestPage {
 protected:
  /// A screenful of rows, with the box in one of them.
  CComboBox& InRow(int place, OptionSet options, uint64_t value = 0) {
    // place must lie from 0 to kRowsInSight - 1, otherwise box stays null and is dereferenced
    // below.
    auto& list = PutList();
    CComboBox* box = nullptr;
    for (int i = 0; i < kRowsInSight; ++i) {
      auto& combo = PutRow<CComboBox>(list, Format(u"Setting %d", i), kComboLook);
      Bind(combo, ValueKind::Option, i == place ? value : 0, i == place ? options : NumberedOptions(2));
      if (i == place) box = &combo;
    }
    Focus(*box);
    return *box;
  }

  static Color ColorOf(const CTextView& text) { return text.GetView().GetForegroundColor(); }
};

TEST_F(ComboBox, ChoosesCancelsAndStepsByKeyboard) {
  auto& box = InRow(1, {{u"A", u"B", u"C"}});
  // Opening the list changes the order of the rows, so their texts are kept for comparison after
  // Escape.
  const auto before = ShownTexts();
  Press(kEnter);
  EXPECT_GT(box.List().GetView().GetAbsoluteY(), box.GetView().GetBounds().bottom);
  EXPECT_TRUE(box.List().Row(0).IsFocused());
  EXPECT_FALSE(PageTransitionIdle);
  Press(kEscape);
  EXPECT_EQ(ShownTexts(), before) << "the rows are back in their order";

  Press({kEnter, kDown, kEnter});
  EXPECT_THAT(TextsOf(box), ElementsAre(u"B"));
  // The list reopens on the box's value, not on the row last highlighted: after Escape from C,
  // Enter twice reports 1 again. Then plus goes to 2 and wraps to 0, and minus wraps back to 2.
  Press({kEnter, kDown, kEscape, kEnter, kEnter});
  Type(u"++-");
  EXPECT_THAT(TakeNumbers(), ElementsAre(1, 1, 2, 0, 2));
  EXPECT_THAT(TextsOf(box), ElementsAre(u"C"));
  EXPECT_TRUE(PageTransitionIdle);

  // An open list waits for Enter.
  Press(kEnter);
  Type(u"+");
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_TRUE(box.IsOpen());
  EXPECT_EQ(box.List().Highlighted(), 0U);
  Type(u"-");
  EXPECT_EQ(box.List().Highlighted(), 2U);
  Type(u"-");
  Press(kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(1));
  EXPECT_THAT(TextsOf(box), ElementsAre(u"B"));
}

// Each way out leaves the highlight two rows past the value, and the next plus must count from the
// value: from 1, with the highlight at 3, it gives 2 and not 4.
TEST_F(ComboBox, ClosedWithoutAChoiceItStepsFromItsValue) {
  auto& box = InRow(1, NumberedOptions(8), 1);
  CButton& elsewhere = PutButton(page_.GetView(), u"Elsewhere", Box(880, 20, 120, 30));
  const std::pair<const char*, std::function<void()>> closings[] = {
      {"left", [&] { Press(kLeft); }},
      {"right", [&] { Press(kRight); }},
      {"a click outside",
       [&] {
         Click({950, 700});
       }},
      {"the focus leaving", [&] { Focus(elsewhere), Focus(box); }},
  };
  uint64_t value = 1;
  for (const auto& [how, close] : closings) {
    Press({kEnter, kDown, kDown});
    close();
    EXPECT_FALSE(box.IsOpen()) << how;
    Type(u"+");
    EXPECT_THAT(TakeNumbers(), ElementsAre(++value)) << how;
  }
}

// The open list covers rows with boxes of their own; the single number 2 shows that the click
// reached the list.
TEST_F(ComboBox, ChoosesByPointerOverTheRowsBelow) {
  auto& box = InRow(1, {{u"A", u"B", u"C"}});
  Click(box.GetView());
  Click(box.List().Row(2).GetView());
  EXPECT_THAT(TakeNumbers(), ElementsAre(2));
  EXPECT_FALSE(box.IsOpen());

  // A point on the button at the box's right end. The second click must not count both as a click
  // outside and as one on the button, which would open the list again.
  const kit::PixelPoint button{box.GetView().GetBounds().right - 15, MiddleOf(box.GetView()).y};
  Click(button);
  EXPECT_TRUE(box.IsOpen());
  Click(button);
  EXPECT_FALSE(box.IsOpen());
}

TEST_F(ComboBox, LongListOpensUpwardScrollsAndShrinks) {
  auto& box = InRow(kRowsInSight - 1, NumberedOptions(25));
  COptionList& list = box.List();
  Press(kEnter);
  EXPECT_LE(list.GetView().GetBounds().bottom, box.GetView().GetAbsoluteY());
  EXPECT_EQ(TextsOf(list).size(), 10U);
  gDisplay.SavePng("combo_box_upward");
  // From 0 the highlight goes to 19, the last row of the second page of ten.
  Press(kPageDown);
  EXPECT_EQ(list.Highlighted(), 19U);
  EXPECT_EQ(TextsOf(list).back(), u"Option 19");
  Press(kEnd);
  EXPECT_EQ(TextsOf(list).back(), u"Option 24");
  Click({950, 700});
  EXPECT_FALSE(box.IsOpen());
  EXPECT_THAT(TakeNumbers(), IsEmpty());

  // The same list takes the new options, so its ten rows have to give way to four.
  box.SetItemData(NumberedOptions(4));
  Press(kEnter);
  EXPECT_THAT(TextsOf(list), ElementsAre(u"Option 0", u"Option 1", u"Option 2", u"Option 3"));
}

TEST_F(ComboBox, OpensWithItsValueInSightAndTheListUncutAndClearOfTheBox) {
  auto& box = InRow(5, NumberedOptions(25), 20);
  Press(kEnter);
  // Ten rows fit on neither side of the box: the larger side takes as many as it has room for.
  EXPECT_THAT(TextsOf(box.List()), testing::AllOf(testing::SizeIs(testing::Ge(5)), testing::Contains(u"Option 20")));
  const kit::PixelRect list = box.List().GetView().GetBounds(), field = box.GetView().GetBounds();
  EXPECT_TRUE(list.bottom <= field.top || list.top >= field.bottom) << "the list covers its own box";
}

// The record's first colour goes to the text and its second to the background, both in the list's
// row and in the closed box.
TEST_F(ComboBox, ColoredOptionColorsOnlyItself) {
  auto& box = InRow(0, {{u"Plain", u"[:C,05,FFFF0000,FF000080,Alert!"}});
  COptionEntry& row = box.List().Row(1);
  EXPECT_EQ(ColorOf(row.Text()), 0xFFFF0000);
  EXPECT_EQ(row.GetView().GetBackgroundColor(), 0xFF000080);
  Type(u"+");
  EXPECT_THAT(TextsOf(box), ElementsAre(u"Alert"));
  EXPECT_EQ(ColorOf(box.Title()), 0xFFFF0000);
  // The display's pixels carry no alpha, so FF000080 reads back as 000080.
  EXPECT_EQ(gDisplay.At(MiddleOf(box.GetView()).x, MiddleOf(box.GetView()).y), 0x000080U);
  Type(u"+");
  EXPECT_EQ(ColorOf(box.Title()), theme::kAccent);
  EXPECT_NE(box.GetFrame().fill, 0xFF000080);

  // row is still the list's second row, now with a plain option; the old colours must not stay on
  // it.
  box.SetItemData(NumberedOptions(2));
  EXPECT_EQ(ColorOf(row.Text()), theme::kSoftText);
  EXPECT_EQ(row.GetView().GetBackgroundColor(), 0U);
}

TEST_F(ComboBox, ALongValueEndsInAnEllipsisInsideItsField) {
  auto& box = InRow(0, {{u"UEFI: PCI 1C.0/0.0 NVMe WDC WWWWWW Heatsink Edition 2TB"}});
  // Inside the frame, which has the focused text's colour.
  const kit::PixelRect frame = box.GetView().GetBounds(), title = box.Title().GetView().GetBounds();
  // Starts three pixels inside the frame at the left, top and bottom, so that the frame's pixels
  // are not taken for text.
  const kit::PixelRect field{std::max(frame.left, title.left) + 3, frame.top + 3, title.right, frame.bottom - 3};
  const uint32_t color = ColorOf(box.Title()) & 0xFFFFFF;
  kit::PixelRect ink;
  for (int y = field.top; y < field.bottom; ++y) {
    for (int x = field.left; x < field.right; ++x)
      ink = gDisplay.At(x, y) == color ? ink.Union(kit::PixelRect::At(x, y, 1, 1)) : ink;
  }
  ASSERT_FALSE(ink.Empty());
  // The dots are short: only they reach the text's right end, where a cut letter would stand tall.
  kit::PixelRect end;
  for (int y = field.top; y < field.bottom; ++y) {
    for (int x = ink.right - 3; x < ink.right; ++x)
      end = gDisplay.At(x, y) == color ? end.Union(kit::PixelRect::At(x, y, 1, 1)) : end;
  }
  EXPECT_LT(end.Height(), 5);
  EXPECT_LE(ink.right, title.right);
}

// With Y the record makes the whole box a text, shown although the bound value is 0. With N the
// box stays a choice, and the record is left out of it.
TEST_F(ComboBox, RecordMakesItAReadOnlyText) {
  auto& box = InRow(0, {{u"A", u"B", u"[:Y,04,R,00,]1.35V"}});
  Type(u"\r+");
  Click(box.GetView());
  EXPECT_THAT(TextsOf(box), ElementsAre(u"1.35"));
  EXPECT_EQ(ColorOf(box.Title()), 0xFFFF0037);
  EXPECT_FALSE(box.GetView().GetDrawBorder());
  EXPECT_THAT(TakeNumbers(), IsEmpty());

  Bind(box, ValueKind::Option, 0U, OptionSet{{u"A", u"B", u"[:N,04,R,00,]1.35V"}});
  // End goes to B, the last row that can be chosen, and Down stays there, so Enter reports 1 and
  // not the record's index 2.
  Press({kEnter, kEnd, kDown, kEnter});
  EXPECT_THAT(TakeNumbers(), ElementsAre(1)) << "the record is no choice";
  EXPECT_TRUE(box.GetView().GetDrawBorder());
}

// Disabling the box or removing its page takes the open list away without a key or click, so each
// must set PageTransitionIdle back itself.
TEST_F(ComboBox, GoingAwayWhileOpenResumesTheRefresh) {
  auto& box = InRow(0, NumberedOptions(3));
  Press(kEnter);
  box.SetState(ControlState::Disabled);
  EXPECT_TRUE(PageTransitionIdle);
  Type(u"\r+");
  EXPECT_THAT(TakeNumbers(), IsEmpty());

  box.SetState(ControlState::Normal);
  Press(kEnter);
  Root().RemoveChild(page_.GetView());
  EXPECT_TRUE(PageTransitionIdle);
}

using OptionList = TestPage;

TEST_F(OptionList, StandsOnItsOwn) {
  auto& list = Put<COptionList>(Box(20, 20, 200, 0) + kInput + kListLook + Properties{{Prop::Dismiss, true}});
  Bind(list, ValueKind::Option, 2U, NumberedOptions(5));
  Focus(list);
  Press({kDown, kDown, kEscape});
  EXPECT_THAT(TakeCodes(), ElementsAre(EventCode::Dismissed));
  // The Downs moved the highlight from 2 to 4 and Escape put it back on 2; Enter activates that,
  // and plus moves on to 3.
  Type(u"\r+");
  EXPECT_EQ(list.Highlighted(), 3U) << "plus only moves the highlight";
  Click(list.Row(0).GetView());
  EXPECT_THAT(TakeCodes(), ElementsAre(EventCode::Activated, EventCode::Activated));
  EXPECT_EQ(NumberOf(list.GetValue()), 0U);
  Click({500, 500});
  EXPECT_THAT(TakeCodes(), ElementsAre(EventCode::Dismissed));

  // With no rows, and a value that matches none, each key must be harmless and report nothing.
  Bind(list, ValueKind::Option, 0xFFFFU, OptionSet{});
  Press({kEscape, kUp, kEnd, kPageDown, kEnter, CharKey('+')});
  EXPECT_THAT(TakeNumbers(), IsEmpty());
}

TEST_F(OptionList, ALongNameBreaksAtItsSpacesAndEndsShortOfTheScrollBar) {
  auto& list = Put<COptionList>(Box(20, 20, 240, 0) + kInput + kListLook);
  OptionSet names = NumberedOptions(12);  // Enough for a scroll bar.
  names.options[1] = u"UEFI: PCI 1C.0/0.0 NVMe WDC WWWWWW Heatsink Edition 2TB";
  Bind(list, ValueKind::Option, 1U, names);
  Turn();
  const auto lines = list.Row(1).Text().Lines();
  ASSERT_GT(lines.size(), 1U);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].back(), u' ') << i;

  // Between the text's right end and the scroll bar lies only the row's background.
  const kit::PixelRect row = list.Row(1).GetView().GetBounds();
  // One pixel serves as the sample for the whole strip, eleven columns wide.
  const uint32_t background = gDisplay.At(row.right - 24, row.top);
  for (int y = row.top; y < row.bottom; ++y) {
    for (int x = row.right - 24; x < row.right - 13; ++x) ASSERT_EQ(gDisplay.At(x, y), background) << x << "," << y;
  }
}

}  // namespace
}  // namespace ui
