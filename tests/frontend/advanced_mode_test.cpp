// Finding one's way about Advanced Mode, and changing the board's settings in it.
#include "frontend/pages/advanced/advanced_mode.h"
#include "engine/forms/model.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/frame.h"
#include "frontend/pages/advanced/page_tree.h"
#include "frontend/questions/question_items.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"
#include "tests/support/ui/shown.h"
#include "ui/application.h"

namespace host {
namespace {

// The order matters: VisitEveryTab takes entries 0 and 7 as the two ends of the tab bar, so a tab
// added or moved here must keep those indices pointing at the first and last one.
constexpr std::u16string_view kTabs[] = {u"My Favorites", u"Main", u"Tuning", u"Advanced",
                                         u"Monitor",      u"Boot", u"Tool",   u"Exit"};

// Both boot options are added before Enter, so the page is built with them already there. Each tab
// gets a screenshot named after the mode and the tab, for example advanced_1024x600_Main.
void VisitEveryTab(Display::Mode mode) {
  SetupRig setup(mode);
  setup.AddBootOption(0, u"Debian");
  setup.AddBootOption(1, u"Rescue");
  setup.Enter();
  EXPECT_TRUE(setup.Shows(u"BIOS Information"));
  for (const std::u16string_view tab : kTabs) {
    setup.OpenTab(tab).Screenshot(Format("advanced_%dx%d_%s", mode.width, mode.height, tab));
    // The two outer tabs, the Hot Keys button and a voltage label must be on screen whichever tab
    // is open: a tab that covers or pushes out the bars or the monitor column fails here.
    for (const std::u16string_view fixture :
         {kTabs[0], kTabs[7], std::u16string_view(u"Hot Keys"), std::u16string_view(u"+3.3V")}) {
      EXPECT_TRUE(setup.Shows(fixture));
    }
  }
  // The loop ends on Exit, so this is the row that has the focus once that tab is open.
  EXPECT_EQ(setup.Focused(), u"Save Changes & Reset");
}

TEST(AdvancedMode, EveryTabOpens) { VisitEveryTab({1024, 768}); }
TEST(AdvancedMode, EveryTabOpensOnALowScreen) { VisitEveryTab({1024, 600}); }
TEST(AdvancedMode, EveryTabOpensOnALargeScreen) { VisitEveryTab({1920, 1080}); }

/// Rows of the monitor column that are lighter than the rows on either side, all the way across: its thin rules.
int RulesInTheMonitorColumn() {
  // Brightness is the plain sum of the three colour bytes, from 0 to 765: 0x102030 gives 16 + 32 +
  // 48 = 96. The margin of 6 below is in this unit.
  const auto light = [](uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); };
  int rules = 0;
  // At a height of 768 this scans rows 109 to 575, at 600 rows 85 to 449. Starting below row 0
  // also keeps y - 1 on the screen.
  for (size_t y = gDisplay.current.height / 7; y < gDisplay.current.height * 3 / 4; ++y) {
    bool across = true;
    // Fifteen samples, from 860 to 1000, must all be lighter than the pixels above and below, and
    // the first that is not ends the row. The columns are fixed, so this suits only screens wider
    // than 1000 pixels. A rule two pixels thick would not count, as neither of its rows outshines
    // both neighbours.
    for (size_t x = 860; x <= 1000 && across; x += 10) {
      const uint32_t middle = light(gDisplay.At(x, y));
      across = middle > light(gDisplay.At(x, y - 1)) + 6 && middle > light(gDisplay.At(x, y + 1)) + 6;
    }
    rules += across;
  }
  return rules;
}

class MonitorColumnAtSize : public testing::TestWithParam<Display::Mode> {};

TEST_P(MonitorColumnAtSize, KeepsItsRules) {
  SetupRig setup(GetParam());
  setup.Enter();
  EXPECT_EQ(RulesInTheMonitorColumn(), 3);
}

// The height alone names each instance, so a further mode with a height already in the list would
// clash: test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Screens, MonitorColumnAtSize,
                         testing::Values(Display::Mode{1024, 768}, Display::Mode{1024, 600}),
                         [](const auto& info) { return std::to_string(info.param.height); });

TEST(AdvancedMode, TheSystemDateAndTimeAreReachedAndSetByKeysAndByThePointer) {
  SetupRig setup;
  EFI_TIME start{.Year = 2024, .Month = 6, .Day = 15, .Hour = 12, .Minute = 5};
  gRT->SetTime(&start);
  setup.Enter().OpenTab(u"Main");
  EXPECT_EQ(setup.FocusRow(u"System Language").Press(kDown).Focused(), u"System Date");
  // Enter opens the field, Up takes the month from 6 to 7 and the second Enter accepts it, so
  // 06/15/2024 becomes 07/15/2024.
  setup.Press(kEnter).Press(kUp).Screenshot("system_date").Press(kEnter);
  EXPECT_EQ(setup.ValueOf(u"System Date"), u"07/15/2024");
  EXPECT_EQ(setup.Press(kDown).Focused(), u"System Time");

  // The text is looked up by the row's current value, so the click lands on the time itself and
  // not on the row's name.
  const ui::CTextView* time = FindShownText(*setup.ValueOf(u"System Time"));
  ASSERT_TRUE(time);
  setup.Click(MiddleOf(time->GetView()));
  const ui::CTextView* hour = FindShownText(u" 12 ");
  ASSERT_TRUE(hour);
  // The spin button above the field.
  const ui::kit::PixelPoint field = MiddleOf(hour->GetView());
  setup.Click({field.x, field.y - 34}).Screenshot("system_time").Click(u"Set");
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  // Both edits must have reached the clock: the month 7 by keys and the hour 13, one up from 12,
  // by the pointer. The seconds are not compared.
  EXPECT_EQ(std::tuple(now.Year, now.Month, now.Day, now.Hour, now.Minute), std::tuple(2024, 7, 15, 13, 5));
}

TEST(AdvancedMode, AListWithTooLittleRoomOnEitherSideKeepsClearOfItsOwnBox) {
  SetupRig setup({1024, 600});
  setup.Enter().OpenTab(u"Main").FocusRow(u"System Language");
  // The bounds are copied before Enter opens the list, while the language row is still the focused
  // item.
  const ui::kit::PixelRect box = frontend::FocusedItem()->view->GetBounds();
  setup.Press(kEnter).Press(kEnd).Screenshot("language_list_600");
  const ui::CTextView* last = FindShownText(u"한국어");
  ASSERT_TRUE(last);
  // Coordinates grow downwards, so the list's last entry must end at or above the top edge of the
  // box.
  EXPECT_LE(last->GetView().GetBounds().bottom, box.top) << "the last entry covers the box";
  EXPECT_TRUE(FindShownText(u"English")) << "the box's own value is hidden";
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"고급 모드"));
}

TEST(AdvancedMode, AChangeGreysAndHidesDependentRowsAtOnce) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"Power Management");
  EXPECT_TRUE(setup.Shows(u"Advanced\\Power Management"));
  // A row that is not shown has no value at all, which is how hidden is told from greyed: further
  // down the greyed Hour row is still found.
  EXPECT_FALSE(setup.ValueOf(u"Hour"));

  setup.Choose(u"Power On by Clock", u"Enabled");
  EXPECT_EQ(setup.ValueOf(u"Hour"), u"7");
  EXPECT_FALSE(setup.IsGreyed(u"Hour"));
  setup.Open(u"Restore on AC Power Loss").Screenshot("advanced_list").Press(kEscape);

  setup.Choose(u"ErP Ready", u"Enabled").Screenshot("advanced_greyed");
  EXPECT_TRUE(setup.IsGreyed(u"Hour"));
  // Down has nowhere to go, since the greyed rows do not take the focus, and so it stays on ErP
  // Ready.
  EXPECT_EQ(setup.Press(kDown).Focused(), u"ErP Ready");
}

TEST(AdvancedMode, ATabRemembersItsSubPageAndEscapeGoesBackToTheLink) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"USB Configuration").FocusRow(u"XHCI Hand-off");
  // Leaving for Main and coming back must restore both the sub-page and the row within it. The
  // first Escape then goes up to the link that led there, and only the next one, at the top of the
  // tab, asks about quitting.
  EXPECT_EQ(setup.OpenTab(u"Main").OpenTab(u"Advanced").Focused(), u"XHCI Hand-off");
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"USB Configuration");
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Quit without saving?"));
}

TEST(AdvancedMode, DriverHealthSaysSoWhenNoDriverReports) {
  SetupRig setup;
  EXPECT_TRUE(setup.Enter().OpenTab(u"Advanced").Open(u"Driver Health").Shows(u"No driver has reported its health."));
}

TEST(AdvancedMode, AnArrowDuringATransitionStillMovesOn) {
  SetupRig setup;
  // The keys follow each other without a wait. From Main, Left goes to My Favorites and two Rights
  // go by way of Main to Tuning, whose Memory Profile takes the focus. A key swallowed by the
  // moving page would end on another tab.
  EXPECT_EQ(setup.Enter().Press(kLeft).Press(kRight, 2).Focused(), u"Memory Profile");
}

TEST(AdvancedMode, ThePointerAloneChangesSettings) {
  SetupRig setup;
  setup.Enter().Click(u"Advanced").Click(u"SATA Configuration").Screenshot("advanced_switches");
  setup.Click(u"Off");
  // A switch reports its stored number, not the word on its face, so Off reads as 0.
  EXPECT_EQ(setup.ValueOf(u"SATA6G_4"), u"0");
  setup.Click(u"Disabled").Click(u"Enabled, Needs Repair");
  EXPECT_EQ(setup.ValueOf(u"RAID Controller"), u"Enabled, Needs Repair");
  EXPECT_EQ(setup.Click(u"SATA6G_2").Focused(), u"SATA6G_2");
  EXPECT_EQ(setup.Wheel(-1).Focused(), u"SATA6G_3");
  // The path above the rows is itself a link: a click on it leaves the sub-page, and the tab's
  // other links are in sight again.
  EXPECT_TRUE(setup.Click(u"Advanced\\SATA Configuration").Shows(u"CPU Configuration"));
}

TEST(AdvancedMode, ANumberOutOfRangeGivesOneBoxAndKeepsValueAndFocus) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"Power Management").Choose(u"Power On by Clock", u"Enabled");
  // Enter and Down both try to commit the field, and each must raise the message. A single Enter
  // closes it, and the next round then needs the row free to take the focus.
  for (const KeyChord commit : {kEnter, kDown}) {
    EXPECT_TRUE(setup.FocusRow(u"Hour").Type(u"99").Press(commit).Shows(u"Invalid Input Range"));
    setup.Screenshot("message_box").Press(kEnter);
    EXPECT_EQ(setup.ValueOf(u"Hour"), u"7");
  }
  // What is typed and not yet entered counts too.
  EXPECT_TRUE(setup.FocusRow(u"Hour").Type(u"12").Press(kF10).Shows(u"Hour [7]->[12]"));
}

TEST(AdvancedMode, TabReachesTheBarsAndComesBack) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").FocusRow(u"USB Configuration");
  // The first Tab leaves the rows for a bar, where Right moves between the buttons; the next Tab
  // goes on to the other bar, and the last one closes the card and returns to the row that was
  // left.
  EXPECT_EQ(setup.Press(kTab).Press(kRight).Focused(), u"English");
  EXPECT_TRUE(setup.Press(kRight, 3).Press(kEnter).Screenshot("general_help").Shows(u"F5: Optimized Defaults"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Hot Keys");
  EXPECT_TRUE(
      setup.Press(kTab).Press(kRight, 2).Press(kEnter).Screenshot("faq_card").Shows(u"Search for more answers"));
  EXPECT_EQ(setup.Press(kTab).Focused(), u"USB Configuration");
  EXPECT_FALSE(setup.Shows(u"Search for more answers"));
}

TEST(AdvancedMode, KeysInABoxNeverReachThePageBehind) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").FocusRow(u"Firmware TPM").Press(kF5);
  EXPECT_EQ(setup.Focused(), u"OK");
  // The box holds two buttons and the focus wraps around them: Tab goes on from Cancel to OK, and
  // Left goes back from OK to Cancel.
  EXPECT_EQ(setup.Press(kRight).Focused(), u"Cancel");
  EXPECT_EQ(setup.Press(kTab).Focused(), u"OK");
  EXPECT_EQ(setup.Press(kLeft).Focused(), u"Cancel");
  // On the page behind, End and Home would move the focus, F10 would ask about saving and + would
  // change the value. The same question must still be up afterwards, and the focus and value below
  // prove that nothing got through.
  EXPECT_TRUE(setup.Press(kEnd).Press(kHome).Press(kF10).Type(u"+").Shows(u"Load Optimized Defaults?"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Firmware TPM");
  EXPECT_EQ(setup.ValueOf(u"Firmware TPM"), u"Disabled");
}

// A view can be marked visible while a panel around it is hidden, so the whole chain of parents is
// checked, from the view itself up to the root.
bool InSight(const ui::CView& view) {
  for (const ui::CView* outer = &view; outer; outer = outer->GetParent()) {
    if (!outer->GetVisible()) return false;
  }
  return true;
}

/// What a user can reach in the rows, from the top down.
void CollectReachable(const ui::CView& view, std::vector<const ui::CView*>& found) {
  if (!view.GetVisible()) return;
  // The descent stops at the first view that can take the focus, so a row counts once and nothing
  // inside it is added. Only visibility from the starting view downwards is tested here, so the
  // caller must start from a view that is itself in sight.
  if (view.GetElement() && view.GetInteractive() && view.GetEnabled()) return found.push_back(&view);
  for (const ui::CView& child : view.Children()) CollectReachable(child, found);
}

/// The enabled views of the focus chain that lie in the rows of the shown page, in the chain's order.
std::vector<const ui::CView*> ChainedRows(const ui::CView& rows) {
  std::vector<const ui::CView*> chained;
  for (const auto& [view, enabled] : ui::App().FocusChain().Entries()) {
    // Hidden views are not filtered out: one left enabled in the chain makes the list differ from
    // the reachable views, which is what the test wants to catch.
    if (enabled && view->IsInside(rows)) chained.push_back(view);
  }
  return chained;
}

const ui::CView* ShownRowList() {
  // Several pages may have such a list item, or one without a view yet, so only a list that has a
  // view in sight is taken. The pointer is borrowed from the item; fetch it again after a page
  // switch or rebuild.
  const frontend::ITEM_NODE* list = frontend::FindItem(*frontend::ShownPage(), [](const frontend::ITEM_NODE& item) {
    return item.record.key == frontend::FrameKey::RowList && item.view && InSight(*item.view);
  });
  return list ? list->view.get() : nullptr;
}

/// Nothing of a page that is out of sight may take the focus, and what is in sight comes in its order.
void ExpectChainToHoldTheRowsOf(const engine::PAGE_RECORD& page) {
  const ui::CView* rows = ShownRowList();
  ASSERT_TRUE(rows) << Narrow(frontend::TitleOf(page));
  std::vector<const ui::CView*> reachable;
  CollectReachable(*rows, reachable);
  // Comparing the two lists whole catches a missing row, a surplus one, a duplicate and a wrong
  // order at once. The count below then covers the entire chain, beyond the rows of this page.
  EXPECT_EQ(ChainedRows(*rows), reachable) << Narrow(frontend::TitleOf(page));
  const auto entries = ui::App().FocusChain().Entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const auto& entry) { return entry.enabled && !InSight(*entry.view); }),
            0)
      << Narrow(frontend::TitleOf(page)) << ": views out of sight can take the focus";
}

TEST(AdvancedMode, TheFocusChainHoldsTheRowsOfEveryPageHoweverOftenItIsShown) {
  SetupRig setup;
  setup.Enter();
  std::vector<engine::PageIndex> pages;
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (frontend::LivePage(page.index)) pages.push_back(page.index);
  }
  // Without this lower bound the loops below would pass with nothing to check if no page were
  // live.
  ASSERT_GT(pages.size(), 20u);
  constexpr int kVisits = 5;
  for (int visit = 0; visit < kVisits; ++visit) {
    for (const engine::PageIndex index : pages) {
      setup.Call([index] { frontend::SwitchAdvancedPage(index); });
      // A box over the page, and a rebuild of it, each change what can take the focus.
      if (visit % 2 == 0) {
        setup.Press(kF1).Press(kEscape);
      } else {
        setup.Call([index] { frontend::RebuildAdvancedPage(index); });
      }
      ExpectChainToHoldTheRowsOf(*engine::GetPageRecord(index));
    }
  }
}

}  // namespace
}  // namespace host
