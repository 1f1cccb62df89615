// Finding one's way about Advanced Mode, and changing the board's settings in it.
#include "platform/print.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

constexpr std::u16string_view kTabs[] = {u"My Favorites", u"Main", u"Tuning", u"Advanced",
                                         u"Monitor",      u"Boot", u"Tool",   u"Exit"};

void VisitEveryTab(Display::Mode mode) {
  SetupRig setup(mode);
  setup.AddBootOption(0, u"Debian");
  setup.AddBootOption(1, u"Rescue");
  setup.Enter();
  EXPECT_TRUE(setup.Shows(u"BIOS Information"));
  for (const std::u16string_view tab : kTabs) {
    setup.OpenTab(tab).Screenshot(Format("advanced_%dx%d_%s", mode.width, mode.height, tab));
    for (const std::u16string_view fixture :
         {kTabs[0], kTabs[7], std::u16string_view(u"Hot Keys"), std::u16string_view(u"+3.3V")}) {
      EXPECT_TRUE(setup.Shows(fixture));
    }
  }
  EXPECT_EQ(setup.Focused(), u"Save Changes & Reset");
}

TEST(AdvancedMode, EveryTabOpens) { VisitEveryTab({1024, 768}); }
TEST(AdvancedMode, EveryTabOpensOnALowScreen) { VisitEveryTab({1024, 600}); }
TEST(AdvancedMode, EveryTabOpensOnALargeScreen) { VisitEveryTab({1920, 1080}); }

/// Rows of the monitor column that are lighter than the rows on either side, all the way across: its thin rules.
int RulesInTheMonitorColumn() {
  const auto light = [](uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); };
  int rules = 0;
  for (size_t y = gDisplay.current.height / 7; y < gDisplay.current.height * 3 / 4; ++y) {
    bool across = true;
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

INSTANTIATE_TEST_SUITE_P(Screens, MonitorColumnAtSize,
                         testing::Values(Display::Mode{1024, 768}, Display::Mode{1024, 600}),
                         [](const auto& info) { return std::to_string(info.param.height); });

TEST(AdvancedMode, AChangeGreysAndHidesDependentRowsAtOnce) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"Power Management");
  EXPECT_TRUE(setup.Shows(u"Advanced\\Power Management"));
  EXPECT_FALSE(setup.ValueOf(u"Hour"));

  setup.Choose(u"Power On by Clock", u"Enabled");
  EXPECT_EQ(setup.ValueOf(u"Hour"), u"7");
  EXPECT_FALSE(setup.IsGreyed(u"Hour"));
  setup.Open(u"Restore on AC Power Loss").Screenshot("advanced_list").Press(kEscape);

  setup.Choose(u"ErP Ready", u"Enabled").Screenshot("advanced_greyed");
  EXPECT_TRUE(setup.IsGreyed(u"Hour"));
  EXPECT_EQ(setup.Press(kDown).Focused(), u"ErP Ready");
}

TEST(AdvancedMode, ATabRemembersItsSubPageAndEscapeGoesBackToTheLink) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"USB Configuration").FocusRow(u"XHCI Hand-off");
  EXPECT_EQ(setup.OpenTab(u"Main").OpenTab(u"Advanced").Focused(), u"XHCI Hand-off");
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"USB Configuration");
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Quit without saving?"));
}

TEST(AdvancedMode, AnArrowDuringATransitionStillMovesOn) {
  SetupRig setup;
  EXPECT_EQ(setup.Enter().Press(kLeft).Press(kRight, 2).Focused(), u"Memory Profile");
}

TEST(AdvancedMode, ThePointerAloneChangesSettings) {
  SetupRig setup;
  setup.Enter().Click(u"Advanced").Click(u"SATA Configuration").Screenshot("advanced_switches");
  setup.Click(u"Off");
  EXPECT_EQ(setup.ValueOf(u"SATA6G_4"), u"0");
  setup.Click(u"Disabled").Click(u"Enabled, Needs Repair");
  EXPECT_EQ(setup.ValueOf(u"RAID Controller"), u"Enabled, Needs Repair");
  EXPECT_EQ(setup.Click(u"SATA6G_2").Focused(), u"SATA6G_2");
  EXPECT_EQ(setup.Wheel(-1).Focused(), u"SATA6G_3");
  EXPECT_TRUE(setup.Click(u"Advanced\\SATA Configuration").Shows(u"CPU Configuration"));
}

TEST(AdvancedMode, ANumberOutOfRangeGivesOneBoxAndKeepsValueAndFocus) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"Power Management").Choose(u"Power On by Clock", u"Enabled");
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
  EXPECT_EQ(setup.Focused(), u"Ok");
  EXPECT_EQ(setup.Press(kRight).Focused(), u"Cancel");
  EXPECT_EQ(setup.Press(kTab).Focused(), u"Ok");
  EXPECT_EQ(setup.Press(kLeft).Focused(), u"Cancel");
  EXPECT_TRUE(setup.Press(kEnd).Press(kHome).Press(kF10).Type(u"+").Shows(u"Load Optimized Defaults?"));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Firmware TPM");
  EXPECT_EQ(setup.ValueOf(u"Firmware TPM"), u"Disabled");
}

}  // namespace
}  // namespace host
