/*
 * Sends keys, wheel steps, drags and transitions to the containers and checks where the focus
 * ends, how far the content has moved and which events come out. Scrolling moves a list's content
 * view to a negative Y, which the tests read back. Keys move the focus and the list scrolls after
 * it, by no more than the content allows. A page transition holds PageTransitionIdle at false
 * until it ends or its page is removed.
 */
#include "tests/controls/test_page.h"
#include "ui/containers/horizontal_list_container.h"

namespace ui {
namespace {

// A list of three pages and one row, with a button in each row and the first one focused; the odd
// row keeps the end off a page border.
class LongPage : public TestPage {
 protected:
  static constexpr int kRows = 3 * kRowsInSight + 1;

  // list_ is ready here, because member initialisers run before the constructor's body.
  LongPage() {
    for (int i = 0; i < kRows; ++i) {
      buttons_.push_back(&PutRow<CButton>(list_, Format(u"Setting %d", i), kButtonLook));
      buttons_.back()->SetTitle(u"Change");
    }
    Focus(*buttons_.front());
  }

  // Gives kRows when none of the buttons has the focus.
  int FocusedRow() const { return std::find(buttons_.begin(), buttons_.end(), Focused()) - buttons_.begin(); }
  int Scrolled() const { return -list_.GetContentView()->GetY(); }
  // Takes a white pixel in the scroll bar's column for the thumb; y counts from the list's top, at
  // 100 on the screen.
  bool ThumbIsAt(int y) const { return gDisplay.At(20 + 837 - 9, 100 + y) == 0xFFFFFF; }

  CVerticalListContainer& list_ = PutList();
  std::vector<CButton*> buttons_;
};

TEST_F(LongPage, KeysKeepTheFocusedRowInSight) {
  EXPECT_TRUE(ThumbIsAt(0));
  // The list scrolls only as far as needed: not at all while the row fits, then until the row's
  // lower edge meets the list's.
  for (int row = 1; row < 15; ++row) {
    Press(kDown);
    ASSERT_EQ(FocusedRow(), row);
    EXPECT_EQ(Scrolled(), std::max(0, (row + 1) * kRowHeight - kListHeight));
  }
  Press({kPageDown, kPageDown, kPageDown});
  EXPECT_EQ(Scrolled(), kRows * kRowHeight - kListHeight);
  EXPECT_EQ(FocusedRow(), kRows - kRowsInSight);
  EXPECT_TRUE(ThumbIsAt(kListHeight - 2));
  EXPECT_FALSE(ThumbIsAt(0));
  gDisplay.SavePng("long_page");

  Press({kEnd, kDown});
  EXPECT_EQ(FocusedRow(), kRows - 1);
  Press(kPageUp);
  EXPECT_EQ(Scrolled(), (kRows - kRowsInSight) * kRowHeight - kListHeight);
  Press({kHome, kUp});
  EXPECT_EQ(FocusedRow(), 0);
  EXPECT_EQ(Scrolled(), 0);
}

// The keys come 60 ms apart, while the slide of the one before may still run. Home and Down come
// last, so the focus must end on row 1 with the list at the top.
TEST_F(LongPage, KeysFasterThanTheSlideStillEndInSight) {
  for (const KeyChord key : {kEnd, kUp, kHome, kDown}) {
    PressKey(key);
    Turn();
    AdvanceMs(60);
  }
  Wait(200);
  EXPECT_EQ(FocusedRow(), 1);
  EXPECT_EQ(Scrolled(), 0);
}

TEST_F(LongPage, WheelMovesTheFocusEvenAfterShiftTab) {
  Press(CharKey('\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED));
  Wheel(Direction::Forward);
  EXPECT_EQ(FocusedRow(), 1);
}

TEST_F(LongPage, DragScrollsAndActivatesNothing) {
  Drag({600, 400}, {600, 300});
  EXPECT_EQ(Scrolled(), 100);
  EXPECT_THAT(TakeNumbers(), IsEmpty());

  const kit::PixelPoint thumb{20 + 837 - 8, 100 + list_.ScrollView().Thumb().top + 5};
  Drag(thumb, {thumb.x, thumb.y + 57}, 6);
  Wait(600);
  // 57 is an eighth of 456, so the content moves by an eighth of its height, on top of the 100
  // from the first drag.
  EXPECT_EQ(Scrolled(), 100 + 57 * kRows * kRowHeight / 456);

  Drag({600, 500}, {600, 200}, 6);
  Wait(2000);
  EXPECT_EQ(Scrolled(), kRows * kRowHeight - kListHeight) << "the fling stops at the end";
}

TEST_F(LongPage, ShrinksWithItsRowsAndLosesItsThumb) {
  // The content's height follows its rows, so the loop leaves three. buttons_ keeps the entries of
  // the removed rows, which FocusedRow compares but does not follow.
  CView& items = *list_.GetContentView();
  while (items.GetHeight() > 3 * kRowHeight) items.RemoveChild(*items.GetLastChild());
  // Hides the middle row; Down then has to pass from row 0 to row 2, and the height falls to two
  // rows.
  ControlOf(items.GetFirstChild()->GetNextSibling())->SetState(ControlState::Hidden);
  items.GetLayout()->ApplyItemOrder(items);
  Press({kDown, kPageDown});
  EXPECT_EQ(FocusedRow(), 2);
  EXPECT_EQ(items.GetHeight(), 2 * kRowHeight);
  EXPECT_FALSE(ThumbIsAt(0));

  while (items.GetLastChild()) items.RemoveChild(*items.GetLastChild());
  // Without rows there is no item to go to, and each action must simply return.
  for (const Action action : {Action::Home, Action::End, Action::Down, Action::PageDown, Action::RefreshLastItem})
    list_.HandleAction(action);
}

using Containers = TestPage;

// The drag covers 350 pixels, but only one pixel of content is out of sight.
TEST_F(Containers, ContentOnePixelTooHighCannotBeDraggedAway) {
  auto& list = PutList();
  Add<CLabel>(*list.GetContentView(), Box(0, 0, 800, kListHeight + 1));
  Drag({300, 500}, {300, 150});
  EXPECT_EQ(list.GetContentView()->GetY(), -1);
}

// The label is two lists high and takes no focus, so page keys must scroll through it in steps; a
// jump to the next button would pass over its middle.
TEST_F(Containers, PageKeysPassAnItemTallerThanTheList) {
  auto& list = PutList();
  CView& items = *list.GetContentView();
  auto& tall = Add<CFlowContainer>(items, {{Prop::Width, 816}, {Prop::AutoHeight, true}});
  PutButton(*tall.GetContentView(), u"Top");
  Add<CLabel>(*tall.GetContentView(), Box(0, 0, 800, 2 * kListHeight));
  for (int i = 0; i < kRowsInSight; ++i) PutButton(items, Format(u"Row %d", i), Box(0, 0, 120, kRowHeight));
  Focus(*ControlOf(tall.GetContentView()->GetFirstChild()));
  const int end = items.GetHeight() - kListHeight;
  // Each press moves by at most a page, and a few reach either end.
  for (const auto& [key, goal] : {std::pair{kPageDown, end}, {kPageUp, 0}}) {
    for (int press = 0; press < 4 && -items.GetY() != goal; ++press) {
      const int before = -items.GetY();
      Press(key);
      EXPECT_GT(std::abs(-items.GetY() - before), 0) << press;
      EXPECT_LE(std::abs(-items.GetY() - before), kListHeight) << press;
    }
    EXPECT_EQ(-items.GetY(), goal);
  }
}

TEST_F(Containers, FlowPlacesRowsAroundPinnedChildren) {
  using Places = std::vector<kit::PixelPoint>;
  // The insets leave x from 10 to 240 for labels of 100 by 40. With spacing 5 the second stands at
  // 115; a third at 220 would end at 320, so it starts the next row, at 10 + 40 + 5 = 55.
  const auto flow = [this](FlowDirection direction, int spacing, bool withHole) {
    auto& box = Put<CFlowContainer>(Box(0, 0, 250, 200) + Properties{{Prop::InsetX, 10},
                                                                     {Prop::InsetY, 10},
                                                                     {Prop::SpacingX, spacing},
                                                                     {Prop::SpacingY, spacing},
                                                                     {Prop::FlowDirection, direction}});
    if (withHole) {
      CView& hole = CView::Create(*box.GetContentView());
      // The others flow round a pinned child. The hole reaches down to 60, so the rows at 10 and
      // 55 start beside it at 65, and the one at 100 starts at 10 again.
      hole.SetPinned(true);
      hole.SetPosition(10, 10);
      hole.SetSize(50, 50);
    }
    for (int i = 0; i < 3; ++i) Add<CLabel>(*box.GetContentView(), Box(0, 0, 100, 40));
    Places places;
    for (const CView& child : box.GetContentView()->Children()) places.push_back({child.GetX(), child.GetY()});
    return places;
  };
  EXPECT_EQ(flow(FlowDirection::Plain, 5, false), (Places{{10, 10}, {115, 10}, {10, 55}}));
  // A negative spacing counts as none, so the labels touch.
  EXPECT_EQ(flow(FlowDirection::Plain, -500, false), (Places{{10, 10}, {110, 10}, {10, 50}}));
  EXPECT_EQ(flow(FlowDirection::Plain, 5, true), (Places{{10, 10}, {65, 10}, {65, 55}, {10, 100}}));
  // The last child takes the bottom right corner, and the first ends up in the row above.
  EXPECT_EQ(flow(FlowDirection::FromBottomRight, 5, false), (Places{{140, 115}, {25, 160}, {140, 160}}));
}

TEST_F(Containers, EachKindOfPanelRoutesTheArrowsItsOwnWay) {
  // The focus is on the second of a panel's two buttons (1); a third lies after the panel (2).
  const auto reached = [this]<typename Panel>(std::type_identity<Panel>, const Properties& properties) {
    std::string result;
    for (const KeyChord key : {kLeft, kRight, kUp, kDown, kTab}) {
      // A new panel for each key, so that each starts from button 1.
      auto& top = Add<CWrapPageContainer>(Root(), Box(0, 0, 500, 500));
      auto& panel = Add<Panel>(top.GetView(), Box(0, 0, 400, 100) + properties);
      const std::vector<CControl*> buttons = {&PutButton(*panel.GetContentView(), u"0"),
                                              &PutButton(*panel.GetContentView(), u"1"),
                                              &PutButton(top.GetView(), u"2")};
      Focus(*buttons[1]);
      Press(key);
      result += static_cast<char>('0' + (std::find(buttons.begin(), buttons.end(), Focused()) - buttons.begin()));
      Root().RemoveChild(top.GetView());
    }
    return result;
  };
  // In mode 1, 02022 means that Left and Up go to button 0, while Right, Down and Tab leave the
  // panel. In mode 7 even Tab stays inside.
  const char* byMode[] = {"00002", "02022", "02110", "00122", "00212", "00222", "01112", "00000"};
  for (int mode = 0; mode < 8; ++mode)
    EXPECT_EQ(reached(std::type_identity<CPageContainer>(), {{Prop::NavigationMode, mode}}), byMode[mode]) << mode;
  const char* byDirection[] = {"22222", "00220", "00222"};
  for (int way = 0; way < 3; ++way)
    EXPECT_EQ(reached(std::type_identity<CFlowContainer>(), {{Prop::FlowDirection, way}}), byDirection[way]) << way;
  EXPECT_EQ(reached(std::type_identity<CWrapPageContainer>(), {}), "00000");
  EXPECT_EQ(reached(std::type_identity<CHorizontalListContainer>(), {}), "00222");
}

TEST_F(Containers, PageWithNothingToFocusDropsTheArrowsAndHandsOtherKeysToItsOwner) {
  auto& wrap = Put<CWrapPageContainer>(Box(0, 0, 100, 100));
  Add<CLabel>(wrap.GetView());
  // With nothing to focus, Right must leave no event, or the codes taken below would show it. The
  // cast gives both pointers the one type that the braced list needs.
  for (CPageContainer* page : {&page_, static_cast<CPageContainer*>(&wrap)}) page->HandleEvent(ViewEvent::Right);
  // Receives the keys while nothing has the focus; End later finds the new button by this way.
  CScreen::GetInstance().keyFallbackView = &wrap.GetView();
  Press(kEscape);
  EXPECT_THAT(TakeCodes(), ElementsAre(EventCode::Dismissed));

  auto& last = PutButton(wrap.GetView(), u"Last");
  Press(kEnd);
  EXPECT_EQ(Focused(), &last);
}

TEST_F(Containers, SetupPageSteersItsTabsFromInsideATab) {
  auto& setup = Put<CNorvSetupPageContainer>(Box(0, 0, 1024, 768));
  auto& tabs = Add<CHorizontalListContainer>(
      setup.GetView(), Box(0, 0, 200, 30) + Properties{{Prop::ActivateOnMove, true}, {Prop::PassAtEnds, true}});
  auto& first = PutButton(*tabs.GetContentView(), u"Main");
  auto& second = PutButton(*tabs.GetContentView(), u"Boot");
  auto& inner = Add<CPageContainer>(setup.GetView(),
                                    Box(0, 50, 800, 500) + Properties{{Prop::NavigationMode, NavigationMode::Panes}});
  auto& item = PutButton(inner.GetView(), u"Item");
  Focus(first);
  Press(kLeft);
  EXPECT_EQ(Focused(), &first);

  App().SetFocus(&item.GetView());
  EXPECT_THAT(events, testing::Contains(testing::AllOf(testing::Field(&ControlEvent::code, EventCode::ItemFocused),
                                                       testing::Field(&ControlEvent::item, &item))));
  // The focus is on an item, not on a tab, yet Right has to step on from the first tab.
  // ActivateOnMove makes that step report a number as a press would.
  Press(kRight);
  EXPECT_EQ(Focused(), &second);
  EXPECT_EQ(TakeNumbers().size(), 1U);
  EXPECT_EQ(second.GetView().GetBounds().right, 200) << "scrolled into sight";
}

TEST_F(Containers, PageSlidesHomeFadesOutAndTicksOnce) {
  const Properties ticking = Box(100, 50, 300, 200) + Properties{{Prop::TickPeriod, 5}};
  auto& page = Put<CPageContainer>(ticking);
  // Applying the same properties again must not start a second timer, which would add a second
  // Tick.
  page.ApplyProperties(ticking);
  page.PlayTransition();
  // The slide starts one page width to the right, at 100 + 300.
  EXPECT_EQ(page.GetView().GetX(), 400);
  EXPECT_FALSE(PageTransitionIdle);
  Wait(550);
  EXPECT_EQ(page.GetView().GetX(), 100);
  EXPECT_THAT(TakeCodes(), ElementsAre(EventCode::Tick));

  // After the fade the page is hidden with its alpha back at 255, so that it is not transparent
  // when next shown.
  page.SetFade(true);
  page.PlayTransition();
  Wait(450);
  EXPECT_FALSE(page.GetView().GetVisible());
  EXPECT_EQ(page.GetView().GetAlpha(), 255);

  page.PlayTransition();
  // The page goes in the middle of its transition. The wait at the end is longer than those above,
  // so a timer left behind would still fire within the test.
  page_.GetView().RemoveChild(page.GetView());
  EXPECT_TRUE(PageTransitionIdle);
  Wait(600);
}

}  // namespace
}  // namespace ui
