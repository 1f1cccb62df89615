/*
 * Drives the fan page of setup with simulated keys, clicks and drags, then checks the outcome in
 * several places: the duty programmed into the chip, the settings setup holds in memory, the
 * stored variable and the pixels on the screen. A test enters setup through a SetupRig, moves
 * curve points with OnChart, and applies them before reading them back through Points and
 * ChipPercent. Where a result has to survive a restart, the first boot runs inside PowerCycle and
 * a second rig is built after it, so that saved settings can be told from those that were only
 * cached.
 */
#include <gmock/gmock.h>

#include "board/monitor/chip.h"
#include "board/monitor/factory_fans.h"
#include "frontend/system/cached_settings.h"
#include "frontend/system/fans.h"
#include "platform/fans/fan_records.h"
#include "platform/language.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"
#include "tests/support/ui/shown.h"
#include "ui/controls/fan_curve_chart.h"
#include "ui/scale.h"

namespace host {
namespace {

// The vertical axis runs downwards, so 100 percent lies at 244 before scaling and lower duties lie
// further down the chart. Scaling comes last, which lets the same degrees and percentages hit the
// same point at each screen size.
ui::kit::PixelPoint OnChart(int degrees, int percent) {
  return {ui::ScaleX(360 + ui::ChartX(degrees)), ui::ScaleY(244 + ui::kFanChartHeight * (100 - percent) / 100)};
}

// Asks for the duty the chip is programmed with, not the one the page shows, so a curve that is
// drawn but not yet applied does not count here.
int ChipPercent(FanChannel fan, int degrees) { return PercentOfDuty(board::ProgrammedDuty(fan, degrees)); }
// This is setup's copy in memory, which takes an applied change before it is saved. The tests use
// it only after setup has been entered, and read kAiron directly when they mean the stored value.
const AIRON& Cached() { return *frontend::CachedSettings<AIRON>(kAiron); }

/// Temperature and duty of the three points.
std::vector<int> Points(const AIRON_FAN& fan) {
  // The order is lower, middle, upper, each with its temperature before its duty. A curve of 25
  // degrees at 30 percent, 50 at 50 and 70 at 100 reads 25, 30, 50, 50, 70, 100, so index 2 is the
  // middle temperature.
  return {fan.LowerTemperature[0], fan.LowerDuty[0],     fan.MiddleTemperature[0],
          fan.MiddleDuty[0],       fan.UpperTemperature, fan.UpperDuty};
}

TEST(FanPage, APresetReachesTheChipAtOnceAndCoolsTheProcessor) {
  SetupRig setup;
  setup.EnterStartPage().Click(u"Airon Control").Screenshot("fans");
  EXPECT_EQ(setup.Focused(), u"Standard");
  EXPECT_EQ(ChipPercent(FanChannel::Cpu, 50), 50);
  // No Apply follows: a preset takes effect with the click itself, while a dragged point waits for
  // Apply.
  setup.Click(u"Turbo");
  EXPECT_EQ(ChipPercent(FanChannel::Cpu, 30), 50);
  EXPECT_EQ(Cached().Cpu.Mode, 2);
  // Right goes from Turbo to Full Speed and Enter picks it. The long wait gives the fan time to
  // run up before its speed is measured.
  setup.Press(kRight).Press(kEnter).Press(kEscape).Wait(20'000);
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Disabled);
  EXPECT_NEAR(Locate<HW_MONITOR_PROTOCOL>()->FanSpeed(SensorId::CpuFan), 2400, 20);
  EXPECT_TRUE(setup.Shows(u"FAN Profile"));
}

class FanPageAtSize : public testing::TestWithParam<Display::Mode> {};
// Both sizes are 1024 wide, so only the height can give the two instances different names.
INSTANTIATE_TEST_SUITE_P(Screens, FanPageAtSize, testing::Values(Display::Mode{1024, 768}, Display::Mode{1024, 600}),
                         [](const auto& mode) { return std::to_string(mode.param.height); });

TEST_P(FanPageAtSize, ADraggedPointIsUndoneOrAppliedAndSaved) {
  // The curve is made and saved in a boot of its own, so the checks after it see only what reached
  // the variable.
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup(GetParam());
    setup.Enter().Press(kF6).Click(u"Manual");
    setup.Drag(OnChart(45, 55), OnChart(60, 80)).Screenshot("fans_manual_" + std::to_string(GetParam().height));
    // Undo must drop the dragged point before Apply runs, otherwise 60 degrees at 80 percent would
    // be applied and the factory points would not match.
    setup.Click(u"Undo").Click(u"Apply");
    EXPECT_EQ(Points(Cached().Cpu), Points(board::kFactoryFan));
    // The chip's slopes go by eighths of a step, and round up.
    setup.Drag(OnChart(45, 55), OnChart(50, 50)).Click(u"Apply");
    // The point was set to 50 percent, but the chip gives 51 because of that rounding; the stored
    // value checked below stays at 50.
    EXPECT_EQ(ChipPercent(FanChannel::Cpu, 50), 51);
    EXPECT_TRUE(setup.Press(kEscape).Press(kF10).Press(kEnter).WasReset());
  }));
  EXPECT_THAT(Points(kAiron.ReadAs<AIRON>()->Cpu), testing::ElementsAre(25, 30, 50, 50, 70, 100));
  SetupRig setup(GetParam());
  // The rig has only been built here and setup not yet entered, so the saved curve must have been
  // programmed during the start itself.
  EXPECT_EQ(ChipPercent(FanChannel::Cpu, 50), 51) << "before setup has run";
  EXPECT_EQ(setup.Enter().Press(kF6).Focused(), u"Manual");
}

// Listed in the order of the slider, so Right steps from Turbo to Full Speed, and four steps lead
// from Standard to Manual.
constexpr std::u16string_view kModes[] = {u"Standard", u"Silent", u"Turbo", u"Full Speed", u"Manual"};

/// Presses the key until the focus is on one of the texts, in at most one round of the page.
std::u16string PressUntilFocused(SetupRig& setup, KeyChord key, std::span<const std::u16string_view> texts) {
  constexpr int kMostSteps = 20;
  const auto reached = [&] { return std::find(texts.begin(), texts.end(), setup.Focused()) != texts.end(); };
  // The focus is tested before each press, so nothing is pressed when it is already in place. The
  // limit of 20 ends the loop if the text can't be reached, and the expectation below then reports
  // where the focus stopped.
  for (int step = 0; step < kMostSteps && !reached(); ++step) setup.Press(key);
  EXPECT_TRUE(reached()) << "the focus is on " << testing::PrintToString(setup.Focused());
  return setup.Focused();
}

std::u16string PressUntilFocused(SetupRig& setup, KeyChord key, std::u16string_view text) {
  // The span covers the parameter itself, which lives until the inner call has returned.
  return PressUntilFocused(setup, key, std::span(&text, 1));
}

TEST(FanPage, TheFocusShowsWithoutChangingWhatThePageSays) {
  const auto chartAndModes = [] { return gDisplay.Area(300, 236, 880, 580); };
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Click(u"Turbo");
  PressUntilFocused(setup, kDown, u"Exit (ESC)");
  // Taken while the focus is on the exit button, outside the compared area, as the picture without
  // any focus in it.
  const std::vector<uint32_t> page = chartAndModes();
  PressUntilFocused(setup, kUp, u"CPU FAN");
  setup.Screenshot("fans_fan_focused");
  EXPECT_TRUE(chartAndModes() == page) << "the chart or the modes changed";

  // The slider takes the focus where its knob is, from the side and from below, and then moves it along.
  EXPECT_EQ(PressUntilFocused(setup, kRight, kModes), u"Turbo");
  setup.Screenshot("fans_slider_focused");
  EXPECT_EQ(setup.Press(kRight).Focused(), u"Full Speed");
  // The focus is on Full Speed but Enter was never pressed, so the knob is still at Turbo. Coming
  // back from below must land on Turbo, not on the mode that was focused last.
  PressUntilFocused(setup, kDown, u"Exit (ESC)");
  EXPECT_EQ(PressUntilFocused(setup, kUp, kModes), u"Turbo");

  // Nothing on the page is locked either.
  setup.Click(u"Manual");
  PressUntilFocused(setup, kUp, u"CPU FAN");
  setup.Drag(OnChart(45, 55), OnChart(60, 80)).Click(u"Apply");
  EXPECT_EQ(Points(Cached().Cpu)[2], 60);
}

TEST(FanPage, TabReachesEachFanAndTheArrowsLeaveTheirList) {
  SetupRig setup;
  setup.EnterStartPage().Press(kF6);
  std::vector<std::u16string> stops;
  // Eight presses are enough to meet all the stops named below, yet too few to come round to the
  // slider a second time, which the count of one relies on.
  for (int step = 0; step < 8; ++step) stops.push_back(setup.Press(kTab).Focused());
  EXPECT_THAT(stops, testing::IsSupersetOf({u"Optimize All", u"CPU FAN", u"CHA FAN", u"Standard", u"Exit (ESC)"}));
  EXPECT_EQ(std::count(stops.begin(), stops.end(), u"Standard"), 1) << "the slider is one stop";

  PressUntilFocused(setup, kTab, u"CHA FAN");
  EXPECT_NE(setup.Press(kDown).Focused(), u"CPU FAN") << "down goes round the list";
  EXPECT_NE(setup.Focused(), u"CHA FAN") << "down stays in the list";
  PressUntilFocused(setup, kTab, u"CPU FAN");
  EXPECT_THAT(setup.Press(kUp).Focused(), testing::Not(testing::AnyOf(u"CPU FAN", u"CHA FAN")))
      << "up stays in the list";
}

TEST(FanPage, AButtonThatAClickDisabledShowsNoFrameUnderThePointer) {
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Click(u"Manual").Drag(OnChart(45, 55), OnChart(60, 80));
  // The text's parent view is the button, and its bounds include the frame that is compared.
  const ui::kit::PixelRect apply = FindShownText(u"Apply")->GetView().GetParent()->GetBounds();
  // The edge of the frame, above the pointer.
  const auto edge = [&] { return gDisplay.Area(apply.left, apply.top, apply.right, apply.top + 3); };
  // The pointer has to be off the button for the first picture, or the frame would be in both
  // pictures and the comparison would prove nothing.
  setup.MoveTo({10, 10});
  const std::vector<uint32_t> untouched = edge();
  setup.Click(u"Apply").Screenshot("fans_applied");
  EXPECT_TRUE(edge() == untouched) << "the applied button keeps the frame of the pointer";
}

TEST(FanPage, TheDashboardsGraphShowsTheAppliedCurveAtOnce) {
  const auto graph = [] { return gDisplay.Area(408, 464, 678, 633); };
  // The boot before runs in a process of its own.
  const std::unique_ptr<FILE, decltype(&std::fclose)> kept(std::tmpfile(), std::fclose);
  ASSERT_TRUE(PowerCycle([&] {
    SetupRig setup;
    setup.EnterStartPage().Click(u"Airon Control").Click(u"Manual");
    // Only the duty of the middle point changes, from 55 to 95 percent, which bends the curve
    // clearly enough to show in the small graph.
    setup.Drag(OnChart(45, 55), OnChart(45, 95)).Click(u"Apply").Press(kEscape).Screenshot("dashboard_applied_fan");
    const std::vector<uint32_t> shown = graph();
    std::fwrite(shown.data(), sizeof shown[0], shown.size(), kept.get());
    EXPECT_TRUE(setup.Press(kF10).Press(kEnter).WasReset());
  }));
  SetupRig setup;
  setup.EnterStartPage();
  std::vector<uint32_t> applied(graph().size());
  std::rewind(kept.get());
  // The buffer is sized from the graph of this boot, so a short read means that the first boot
  // wrote fewer pixels or none.
  EXPECT_EQ(std::fread(applied.data(), sizeof applied[0], applied.size(), kept.get()), applied.size());
  EXPECT_TRUE(graph() == applied) << "the next start shows another curve";
}

TEST(FanPage, ThePointBeingDraggedIsDescribedInTheUsersLanguage) {
  SetupRig setup;
  UsbTablet mouse;
  // The language is written before setup is entered, so that the page comes up in German.
  EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text("de-DE").View()), EFI_SUCCESS);
  // The mode names are translated too, so Manual is reached by position: four steps to the right
  // of Standard.
  setup.EnterStartPage().Press(kF6).Press(kRight, 4).Press(kEnter);
  const ui::kit::PixelPoint from = OnChart(45, 55), to = OnChart(50, 60);
  mouse.MoveTo(from.x, from.y);
  // The button stays down until the texts have been collected, because the tip belongs to a drag
  // in progress. The waits let setup take in each state of the mouse before the next one.
  mouse.SetButton(true);
  setup.Wait(60);
  mouse.MoveTo(to.x, to.y);
  setup.Wait(60).Screenshot("fan_point_tip");
  const std::vector<std::u16string> texts = ShownTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](auto& text) { return text.find(u"\nLüfterleistung: ") != text.npos; }));
  mouse.SetButton(false);
  setup.Wait(60);
}

TEST(FanPage, PointsThatWereStoredTooCloseCanStillBeMoved) {
  AIRON stored = board::kFactoryFans;
  // The middle and upper points share 65 degrees and the lower one is at 60, closer than the page
  // allows. It spreads them to 55, 60 and 65, which is why the drag starts at 60.
  stored.Cpu = {FanControl::Pwm, 3, {}, 0, 65, 90, {65, 0}, {60, 0}, {60, 0}, {40, 0}, 0};
  EXPECT_EQ(kAiron.WriteAs(stored), EFI_SUCCESS);
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Drag(OnChart(60, 60), OnChart(70, 95)).Click(u"Apply");
  // The drag asked for 70 degrees at 95 percent. The neighbours hold the temperature at 60, while
  // the duty goes to 95 and lifts the upper point from 90 to 95 so that the curve never falls.
  EXPECT_THAT(Points(Cached().Cpu), testing::ElementsAre(55, 40, 60, 95, 65, 95));
}

TEST(FanPage, StartsFromANumberThatWasStillBeingTyped) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Monitor").Open(u"CPU Fan").Choose(u"Fan Profile", u"Manual");
  // Enter is not pressed after the number, so F6 itself has to take over the 66 that shows up as
  // the upper temperature below.
  setup.FocusRow(u"Upper Temperature (°C)").Type(u"66").Press(kF6);
  setup.Drag(OnChart(45, 55), OnChart(50, 50)).Click(u"Apply");
  EXPECT_THAT(Points(Cached().Cpu), testing::ElementsAre(25, 30, 50, 50, 66, 100));
  EXPECT_EQ(setup.Press(kEscape).Focused(), u"Upper Temperature (°C)");
}

TEST(FanPage, OnlyTheChassisFanCanStandStill) {
  SetupRig setup;
  EXPECT_FALSE(setup.EnterStartPage().Press(kF6).Shows(u"Fan off"));
  PressUntilFocused(setup, kUp, u"CHA FAN");
  // Enter selects the focused chassis fan, and the click at fixed coordinates ticks the box that
  // lets it stand still.
  setup.Press(kEnter).Click(u"Manual").Click({369, 601}).Screenshot("fans_chassis");
  EXPECT_EQ(ChipPercent(FanChannel::Chassis, 39), 60);
  setup.Click(u"Apply");
  // Applied, the fan stops below the curve's first point: 0 percent at 39 degrees, and 60 percent
  // again from 40.
  EXPECT_EQ(ChipPercent(FanChannel::Chassis, 39), 0);
  EXPECT_EQ(ChipPercent(FanChannel::Chassis, 40), 60);
  // Still "Auto", which finds the three-wire fan.
  EXPECT_EQ(std::pair(Cached().Chassis.Control, Cached().Chassis.FanOff), std::pair(FanControl::Detected, uint8_t{1}));
}

/// The switch ends where the chart does; a click on the half away from its knob moves it.
ui::kit::PixelPoint OnTypeSwitch(int quarter) { return {743 + 28 * quarter, 214}; }

TEST(FanPage, EachFanShowsItsTypeWhichTheSwitchChanges) {
  const auto onSwitch = OnTypeSwitch;
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Screenshot("fans_type_switch");
  EXPECT_TRUE(setup.Shows(u"PWM Mode"));
  // Quarter 1 is x 771 in the left half for PWM, quarter 3 is x 827 in the right half for DC. The
  // knob is already on the left, so this click must not replace the detected type with a fixed
  // one.
  setup.Click(u"Manual").Click(onSwitch(1));
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Detected) << "a four-wire fan, as detected, so Auto stays";
  setup.Click(onSwitch(3));
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Dc);
  EXPECT_EQ(frontend::CurrentFanSettings(FanChannel::Cpu).mode, FanMode::Manual);
  setup.Click(u"Standard").Click(u"Manual");
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Dc) << "the type stays as it was switched";

  setup.Click(u"CHA FAN").Click(onSwitch(3)).Click(u"Turbo");
  EXPECT_EQ(Cached().Chassis.Control, FanControl::Detected) << "a three-wire fan, as detected, so Auto stays";
  setup.Click(onSwitch(1));
  EXPECT_EQ(Cached().Chassis.Control, FanControl::Pwm);
}

TEST(FanPage, AModeLeavesTheFanTypeAsTheUserSetIt) {
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Click(u"Turbo");
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Detected) << "Auto, as it was";
  EXPECT_EQ(Cached().Cpu.Mode, 2);
  // Full speed is stored without a type, so none can be picked for it.
  setup.Click(u"Full Speed").Click(OnTypeSwitch(1)).Click(OnTypeSwitch(3));
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Disabled);
  setup.Click(u"Silent");
  EXPECT_EQ(Cached().Cpu.Control, FanControl::Detected);
  setup.Press(kEscape).Press(kF10);
  // The profile differs from what was stored and is listed, but the fan type went to Disabled and
  // back to Detected. It must not be listed, since nothing is left to save for it.
  EXPECT_TRUE(setup.Shows(u"Fan Profile [Standard]->[Silent]"));
  for (const std::u16string& text : ShownTexts()) EXPECT_EQ(text.find(u"Fan Control"), text.npos) << Narrow(text);
}

TEST(FanPage, CalibrationRaisesTheLeastDuty) {
  SetupRig setup;
  setup.EnterStartPage().Press(kF6).Click(u"Optimize All");
  void* request = nullptr;
  EXPECT_EQ(gBS->LocateProtocol(&FAN_CALIBRATION_PROTOCOL, nullptr, &request), EFI_SUCCESS) << "still there for all";
  setup.Click(u"Manual");
  // Calibration found that the fan needs at least 28 percent.
  EXPECT_EQ(PercentOfDuty(frontend::CurrentFanSettings(FanChannel::Cpu).minimumDuty), 28);
  // The drag asks for 5 percent at the lower point, and the page holds it at the calibrated 28.
  setup.Drag(OnChart(25, 30), OnChart(25, 5)).Click(u"Apply");
  EXPECT_EQ(Cached().Cpu.LowerDuty[0], 28);
}

}  // namespace
}  // namespace host
