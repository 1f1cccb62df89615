/*
 * Drives the start page by keys and pointer, then checks what is drawn, what has the focus and
 * what is left in the boot and setup variables. VisitDashboard runs one boot inside PowerCycle, so
 * a test that calls it twice sees in the second boot what the first one saved. Other tests build
 * their own rig and change protocols or boot options before EnterStartPage. Controls that carry no
 * text are found by their place: ViewBeside searches outward from a known label, and the helpers
 * for arrows, fan rows and rotors rest on it. Motion and focus marks are judged by comparing
 * pixels.
 */
#include <gmock/gmock.h>

#include "frontend/items/page_stack.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/hardware_monitor.h"
#include "platform/contracts/memory_timing.h"
#include "platform/contracts/processor_family.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/contracts/system_info.h"
#include "platform/contracts/tuning_settings.h"
#include "platform/language.h"
#include "platform/load_option.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"
#include "tests/support/ui/shown.h"

namespace host {
namespace {

using testing::ElementsAre;
using ui::kit::PixelRect;

// Loader B. VisitDashboard marks it hidden, and the expected boot orders keep it at index 1
// whatever moves around it.
constexpr uint16_t kHiddenOption = 1;

// The text must be on screen, as the result of the search is used unchecked.
ui::kit::PixelPoint Where(std::u16string_view text) { return MiddleOf(FindShownText(text)->GetView()); }

using Placement = bool (*)(const PixelRect& text, const PixelRect& view);

// Touching edges count as beside, but the two must share some height. For a text from x 100 to 150
// and y 20 to 40, a view starting at x 150 and y 30 qualifies, and one starting at y 40 does not.
// LeftOf mirrors this, and Below asks for shared width instead.
bool RightOf(const PixelRect& text, const PixelRect& view) {
  return view.left >= text.right && view.top < text.bottom && view.bottom > text.top;
}
bool LeftOf(const PixelRect& text, const PixelRect& view) {
  return view.right <= text.left && view.top < text.bottom && view.bottom > text.top;
}
bool Below(const PixelRect& text, const PixelRect& view) {
  return view.top >= text.bottom && view.left < text.right && view.right > text.left;
}

/// The view that lies nearest to this text where `placed` says, in the innermost panel that holds both: the arrow
/// beside a name, the list under a heading, the rotor beside a fan's name. Only a control counts where `control` is
/// set, and only a text under `within` where it is given. The test fails when there is none.
const ui::CView* ViewBeside(std::u16string_view text, Placement placed, bool control,
                            const ui::CView* within = nullptr) {
  const ui::CTextView* shown = FindShownText(text, within);
  const PixelRect words = shown ? shown->GetView().GetBounds() : PixelRect{};
  // Uses the text found above, so it may be called only inside the loop, which is not entered when
  // there is no such text.
  const auto distance = [&](const ui::CView& view) {
    const ui::kit::PixelPoint from = MiddleOf(shown->GetView()), to = MiddleOf(view);
    // Sideways and vertical distance between the two centres, added up. On a tie the earlier
    // sibling is kept.
    return std::abs(to.x - from.x) + std::abs(to.y - from.y);
  };
  // Climbs one parent at a time and looks at the siblings on each level. The first level with a
  // match ends the search, so a view in an outer panel is never preferred, even if it lies nearer.
  for (const ui::CView* at = shown ? &shown->GetView() : nullptr; at && at->GetParent(); at = at->GetParent()) {
    const ui::CView* nearest = nullptr;
    for (const ui::CView& sibling : at->GetParent()->Children()) {
      if (!sibling.GetVisible() || (control && !sibling.GetInteractive()) || !placed(words, sibling.GetBounds()))
        continue;
      if (!nearest || distance(sibling) < distance(*nearest)) nearest = &sibling;
    }
    if (nearest) return nearest;
  }
  ADD_FAILURE() << "nothing beside " << Narrow(text);
  return nullptr;
}

ui::kit::PixelPoint ControlBeside(std::u16string_view text, Placement placed) {
  const ui::CView* control = ViewBeside(text, placed, true);
  // With no control found this is the default point. A click there may do anything, but ViewBeside
  // has by then recorded the failure.
  return control ? MiddleOf(*control) : ui::kit::PixelPoint{};
}

/// The arrow that steps the tuning mode on, beside the name of the mode that a new board starts in.
ui::kit::PixelPoint NextModeArrow() { return ControlBeside(u"Normal", RightOf); }

/// The pixels of an area of the screen.
std::vector<uint32_t> PixelsOf(const PixelRect& area) {
  return gDisplay.Area(area.left, area.top, area.right, area.bottom);
}

/// The list of the fans' rows, under its heading.
const ui::CView* FanRows() { return ViewBeside(u"FAN Profile", Below, false); }

/// The pixels of the rotor that turns beside the fan's name in its row.
std::vector<uint32_t> RotorOf(std::u16string_view fan) {
  const ui::CView* rows = FanRows();
  // The search is held to the fan rows, since the same name may stand elsewhere on the page. Two
  // empty results would compare equal, yet ViewBeside has already failed the test in that case.
  const ui::CView* rotor = rows ? ViewBeside(fan, LeftOf, false, rows) : nullptr;
  return rotor ? PixelsOf(rotor->GetBounds()) : std::vector<uint32_t>();
}

/// One boot to the dashboard, on a machine with twelve loaders.
void VisitDashboard(const std::function<void(SetupRig&)>& user) {
  ASSERT_TRUE(PowerCycle([&] {
    SetupRig setup;
    // Option 0 is Loader A, option 2 Loader C and option 11 Loader L, which is how the names in
    // the tests map to the numbers in the saved order.
    for (uint16_t number = 0; number < 12; ++number) setup.AddBootOption(number, Format(u"Loader %c", u'A' + number));
    Buffer hidden = ReadOptionVariable(kBootPrefix, kHiddenOption);
    // A load option starts with its attributes, low byte first, and the hidden flag lies in that
    // first byte.
    hidden[0] |= LOAD_OPTION_HIDDEN;
    EXPECT_EQ(WriteOptionVariable(kBootPrefix, kHiddenOption, hidden), EFI_SUCCESS);
    // The options are complete, the hidden flag included, before the page is first built.
    user(setup.EnterStartPage());
  }));
}

void ConfirmSave(SetupRig& setup) { EXPECT_TRUE(setup.Press(kF10).Press(kEnter).WasReset()); }

void DragToTop(SetupRig& setup, std::u16string_view entry, std::u16string_view top) {
  // The drop point is 8 pixels above the centre of the top entry, so that the dragged one goes in
  // before it. Both places are read before anything moves.
  setup.Drag(Where(entry), {Where(top).x, Where(top).y - 8});
}

TEST(Dashboard, ShowsTheBoardAndFollowsItsSensors) {
  VisitDashboard([](SetupRig& setup) {
    for (const auto* text :
         {u"TARNO K510M-D    BIOS Ver. 5220", u"Speed: 3600 MHz", u"DIMM_B1: NORV 8192MB 2400MHz", u" RPM", u"Normal"})
      EXPECT_TRUE(setup.Shows(text));
    setup.Wait(20'000).Screenshot("dashboard");
    // The readings are swapped while the page is up, so the new values can appear only if the page
    // keeps asking. 1631 is in millivolts and shows as 1.631 V. The lambdas capture nothing, as
    // they have to convert to plain function pointers.
    Locate<HW_MONITOR_PROTOCOL>()->Voltage = [](SensorId) EFIAPI { return 1631; };
    Locate<HW_MONITOR_PROTOCOL>()->FanSpeed = [](SensorId) EFIAPI { return 0; };
    EXPECT_TRUE(setup.Wait(8000).Shows(u"1.631 V"));
    // With all fans at 0 no speed may be left standing on the page.
    EXPECT_FALSE(setup.Shows(u" RPM"));

    const ui::CView* fans = FanRows();
    ASSERT_TRUE(fans);
    const std::vector<uint32_t> before = PixelsOf(fans->GetBounds());
    // Long enough for a turning rotor to look different, as the watched-fan test shows with the
    // same wait.
    setup.Wait(130);
    EXPECT_TRUE(PixelsOf(fans->GetBounds()) == before) << "a stopped fan turns";
    EXPECT_TRUE(setup.Press(kF7).Wait(3000).Shows(u"1.631 V")) << "in the monitor column";
  });
}

TEST(Dashboard, AFanThatTheBoardOnlyWatchesIsShownAndTurnsInItsOwnRowButIsNotDriven) {
  // Static, because the protocol is given a pointer to this array and not a copy of it. The second
  // fan has a sensor but no channel to drive it, and that makes it a watched one.
  static constexpr BOARD_FAN kFans[] = {
      {FanChannel::Cpu, SensorId::CpuFan, HiiId(BoardStr::CpuFanName), 0, true},
      {FanChannel::None, SensorId::ChassisFan, HiiId(BoardStr::ChassisFan), 800, true},
  };
  SetupRig setup;
  *Locate<BOARD_FANS_PROTOCOL>() = {std::size(kFans), kFans};
  // The two fans get opposite states, so that one test shows both a turning rotor and a standing
  // one.
  Locate<HW_MONITOR_PROTOCOL>()->FanSpeed = [](SensorId fan) EFIAPI { return fan == SensorId::ChassisFan ? 700 : 0; };
  setup.EnterStartPage().Wait(8000).Screenshot("dashboard_watched_fan");
  EXPECT_TRUE(setup.Shows(u"Chassis Fan"));
  EXPECT_TRUE(setup.Shows(u"700 RPM"));
  // The board's usual chassis fan is no longer in the list, so its row has to be gone.
  EXPECT_FALSE(setup.Shows(u"CHA FAN"));

  // Both rotors are taken at the same moment and compared after the same wait.
  const std::vector<uint32_t> standing = RotorOf(u"CPU FAN"), turning = RotorOf(u"Chassis Fan");
  setup.Wait(130);
  EXPECT_TRUE(RotorOf(u"CPU FAN") == standing) << "the stopped CPU fan turns";
  EXPECT_FALSE(RotorOf(u"Chassis Fan") == turning) << "the watched fan stands";

  // The fan page offers only fans that can be driven, so the CPU fan is there and the watched one
  // is not.
  EXPECT_TRUE(setup.Press(kF6).Shows(u"CPU FAN"));
  EXPECT_FALSE(setup.Shows(u"Chassis Fan")) << "on the fan page";
}

TEST(Dashboard, WorksWithoutAnySensor) {
  SetupRig setup({1024, 600});
  for (const EFI_GUID& guid :
       {HW_MONITOR_PROTOCOL::kGuid, CPU_INFO_PROTOCOL::kGuid, CPU_NAME_PROTOCOL::kGuid, DIMM_INFO_PROTOCOL::kGuid,
        MEMORY_PROFILE_PROTOCOL::kGuid, FAN_CHIP_REGISTER_PROTOCOL::kGuid, VOLTAGE_PROTOCOL::kMemory,
        SATA_CONNECTOR_PROTOCOL::kGuid, MEMORY_TIMING_PROTOCOL::kGuid, PROCESSOR_FAMILY_PROTOCOL::kGuid}) {
    // Removed before the page is entered, so it is built without ever finding them. The handle and
    // the interface must belong together, or the call does not succeed and the test stops.
    ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, Locate<void>(guid)), EFI_SUCCESS);
  }
  setup.EnterStartPage().Wait(5000).Screenshot("dashboard_without_sensors");
  // Exactly five, so both a reading that vanishes and one that shows a made-up number are noticed.
  EXPECT_THAT(setup.Texts(), testing::Contains(u"N/A").Times(5));
  EXPECT_TRUE(setup.Press(kF6).Click(u"Turbo").Press(kEscape).Shows(u"Speed: N/A"));
}

TEST(Dashboard, ABoardThatListsNoFansSlotsOrConnectorsHasNoneOfTheirLinesAndNoFanPage) {
  SetupRig setup;
  // The sensors stay in place. Only the board's lists go, so the lines must be missing because
  // nothing is listed and not because nothing can be read.
  for (const EFI_GUID& guid : {BOARD_FANS_PROTOCOL::kGuid, DIMM_SLOTS_PROTOCOL::kGuid, SATA_CONNECTOR_PROTOCOL::kGuid})
    ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, Locate<void>(guid)), EFI_SUCCESS);
  setup.EnterStartPage().Wait(5000).Screenshot("dashboard_without_board_lists");
  for (const auto* text : {u" RPM", u"CHA FAN", u"DIMM_A1", u"SATA6G_1"})
    EXPECT_FALSE(setup.Shows(text)) << Narrow(text);
  EXPECT_TRUE(setup.Press(kF6).Click(u"Airon Control").Shows(u"Boot Priority")) << "the fan page opened";
}

TEST(Dashboard, ADraggedBootOrderIsSavedWithTheHiddenOptionInItsPlace) {
  VisitDashboard([](SetupRig& setup) {
    EXPECT_FALSE(setup.Shows(u"Loader B"));
    DragToTop(setup, u"Loader D", u"Loader A");
    // The short list does not reach as far as Loader H; Switch all brings up the entries beyond
    // it.
    EXPECT_FALSE(setup.Shows(u"Loader H"));
    EXPECT_TRUE(setup.Click(u"Switch all").Screenshot("dashboard_all_entries").Shows(u"Loader H"));
    // The question names the old order, with the hidden Loader B in it, although the page never
    // shows that entry.
    EXPECT_TRUE(setup.Press(kF10).Shows(u"Boot Order [Loader A, Loader B, Loader C, Loader D"));
    EXPECT_TRUE(setup.Press(kEnter).WasReset());
  });
  // On the page the order is D, A, C, E and so on. Option 1 keeps its index, so the visible ones
  // fill the places around it: 3 first, then the hidden 1, then 0, 2 and 4.
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(3, kHiddenOption, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11));
  VisitDashboard([](SetupRig& setup) {
    DragToTop(setup, u"Loader C", u"Loader D");
    // Leaves without saving, so the machine must boot by the order stored in the first visit,
    // which starts with option 3, and not by the drag just made.
    setup.Press(kF7).Press(kEscape).Press(kEnter).Click(u"Leave Setup").RunUntil([&] { return !setup.booted.empty(); });
    EXPECT_THAT(setup.booted, ElementsAre(3)) << "the second drag was discarded";
  });
}

TEST(Dashboard, ALaterOrderFromAdvancedModeWins) {
  VisitDashboard([](SetupRig& setup) {
    DragToTop(setup, u"Loader D", u"Loader A");
    // Both changes are pending when the save comes: the drag put option 3 first, then the boot tab
    // put option 2 there. The later one has to win.
    ConfirmSave(setup.Press(kF7).OpenTab(u"Boot").Choose(u"Boot Option #1", u"Loader C"));
  });
  EXPECT_EQ(kBootOrder.ReadList<uint16_t>().at(0), 2);
}

TEST(Dashboard, TheTuningModeAndTheMemoryProfileReachTheNextBoot) {
  VisitDashboard([](SetupRig& setup) {
    EXPECT_TRUE(setup.Click(NextModeArrow()).Shows(u"NORV Optimal"));
    // Home goes to the first entry of the opened list, so the choice does not depend on which one
    // was selected before.
    setup.Click(ControlBeside(u"R.T.M.S.", Below)).Press(kHome).Press(kEnter).Screenshot("dashboard_optimal");
    EXPECT_TRUE(setup.Shows(u"DDR4-3200 16-18-18-36 1.35V"));
    ConfirmSave(setup);
  });
  // The two settings live in different variables: the mode in the setup variable, the overclocking
  // in its own.
  EXPECT_EQ(ReadAt<TuningMode>(kSetupVariable.Read(), SetupByte::TuningMode), TuningMode::Optimal);
  const auto settings = kOcSettings.ReadAs<OC_SETTINGS>();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->AutoOverclock);
  VisitDashboard([](SetupRig& setup) {
    EXPECT_TRUE(setup.Shows(u"Memory: 16384 MB (DDR4 3200MHz)"));
    EXPECT_TRUE(setup.Press(kF7).OpenTab(u"Tuning").Screenshot("tuning_tab").Shows(u"1.350V"));
    // One setting changed by hand is enough for the mode to stop being the optimal one, so the
    // dashboard says Customized after F7. Loading the defaults then brings back Normal and drops
    // the memory profile.
    EXPECT_TRUE(setup.Choose(u"Automatic Overclocking", u"Disabled")
                    .Open(u"DRAM Timing Control")
                    .Wait(500)
                    .Screenshot("memory_timings")
                    .Shows(u"36"));
    EXPECT_TRUE(setup.Press(kF7).Shows(u"Customized"));
    EXPECT_TRUE(setup.Press(kF5).Press(kEnter).Shows(u"Normal"));
    EXPECT_FALSE(setup.Shows(u"DDR4-3200"));
  });
}

TEST(Dashboard, AModeThatWasAlteredInAdvancedModeIsSavedAsCustomized) {
  VisitDashboard([](SetupRig& setup) {
    // The arrow chooses the optimal mode first and the tuning tab then alters one of its settings.
    // The result has to survive the reset, so the next boot looks at it afresh.
    ConfirmSave(
        setup.Click(NextModeArrow()).Press(kF7).OpenTab(u"Tuning").Choose(u"Automatic Overclocking", u"Disabled"));
  });
  VisitDashboard([](SetupRig& setup) { EXPECT_TRUE(setup.Shows(u"Customized")); });
}

/// The entry that shows this name in the boot list, which a drag moves.
const ui::CView* BootEntry(std::u16string_view name) {
  // Climbs from the text to the nearest pinned view. The result is null when the name is not in
  // sight or no view around it is pinned, and callers that dereference it rely on the entry being
  // shown.
  const ui::CTextView* text = FindShownText(name);
  const ui::CView* view = text ? &text->GetView() : nullptr;
  while (view && !view->GetPinned()) view = view->GetParent();
  return view;
}

TEST(Dashboard, TheBootListScrollsByItsBarByTheWheelAndUnderAnEntryHeldAtItsEdge) {
  constexpr int kOptions = 30;
  SetupRig setup;
  // Names count from 1 and options from 0, so Loader 30 is option 29.
  for (uint16_t number = 0; number < kOptions; ++number) setup.AddBootOption(number, Format(u"Loader %d", number + 1));
  setup.EnterStartPage();
  // The part of the list that is in sight, over the entries. Its last child is the scroll bar's thumb.
  const ui::CView& list = *BootEntry(u"Loader 1")->GetParent()->GetParent();
  const ui::kit::PixelRect port = list.GetBounds();
  const ui::kit::PixelPoint thumb = MiddleOf(*list.GetLastChild());
  const ui::kit::PixelPoint middle{(port.left + port.right) / 2, (port.top + port.bottom) / 2};

  setup.Drag(thumb, {thumb.x, thumb.y + port.Height() / 2}).Screenshot("dashboard_boot_list_scrolled");
  EXPECT_FALSE(FindShownText(u"Loader 1")) << "the bar does not scroll";
  // A drag on the thumb must not pass for a drag of an entry, and an unchanged order is not listed
  // in the question.
  EXPECT_FALSE(setup.Press(kF10).Shows(u"Boot Order")) << "the bar reordered the options";
  setup.Press(kEscape);

  // The pointer has to rest over the list for the wheel to scroll it.
  setup.MoveTo(middle);
  // One notch for each entry is more than the list can need, so it surely comes to its end, and
  // surplus notches do no harm.
  for (int notch = 0; notch < kOptions; ++notch) setup.Wheel(1);
  EXPECT_TRUE(FindShownText(u"Loader 1")) << "the wheel does not scroll back";
  for (int notch = 0; notch < kOptions; ++notch) setup.Wheel(-1);
  ASSERT_TRUE(FindShownText(u"Loader 30")) << "the wheel does not scroll to the end";

  const ui::kit::PixelPoint last = MiddleOf(*BootEntry(u"Loader 30"));
  // The entry is held at the top edge until the first child's offset is back at 0 or more, which
  // means that the list has scrolled to its start under the pointer. Only then is it dropped.
  setup.Drag(last, {last.x, port.top}, [&] { return list.GetFirstChild()->GetY() >= 0; });
  EXPECT_TRUE(setup.Screenshot("dashboard_boot_entry_dropped_at_the_top").Press(kF10).Press(kEnter).WasReset());
  const std::vector<uint16_t> order = kBootOrder.ReadList<uint16_t>();
  ASSERT_EQ(order.size(), size_t{kOptions});
  // Option 29 has come from the bottom to the front and pushed option 0 down by one.
  EXPECT_EQ(order[0], kOptions - 1);
  EXPECT_EQ(order[1], 0);
}

/// A boot entry or a fan's row is known by the first name on it.
std::u16string FocusedText(const SetupRig& setup) {
  // The first child with a text gives the name, and an item without one falls back on the rig's
  // own answer. Some item must have the focus.
  for (const frontend::ItemRef& part : frontend::FocusedItem()->children) {
    if (const std::u16string_view text = ui::TextOf(part->descriptor.value); !text.empty()) return std::u16string(text);
  }
  return setup.Focused();
}

TEST(Dashboard, TheArrowKeysReachEveryControl) {
  SetupRig setup;
  setup.AddBootOption(0, u"Loader");
  setup.EnterStartPage();
  for (const KeyChord key : {kDown, kUp}) {
    std::vector<std::u16string> visited;
    // The second round starts wherever the first one ended. Stops may repeat, as the check only
    // asks that each of the named controls comes up in either direction.
    for (int step = 0; step < 16; ++step) visited.push_back(FocusedText(setup.Press(key)));
    EXPECT_THAT(visited,
                testing::IsSupersetOf({u"English", u"Airon Control", u"Switch all", u"Loader", u"Boot Menu(F8)"}));
  }
}

TEST(Dashboard, UpFromTheBootMenuStepsThroughEveryEntryWhereverThePanelHadTheFocus) {
  SetupRig setup;
  // The loop over the literal also meets its closing zero, which the test inside leaves out.
  for (const char16_t name : u"ABC") {
    if (name) setup.AddBootOption(name - u'A', Format(u"Loader %c", name));
  }
  setup.EnterStartPage();
  // The two clicks switch the full list on and off again, then the boot menu is opened and closed.
  // The focus ends on its button, after the panel had it on another control, which must not
  // shorten the way up.
  setup.Click(u"Switch all").Click(u"Switch all").Click(u"Boot Menu(F8)").Press(kEscape);
  ASSERT_EQ(FocusedText(setup), u"Boot Menu(F8)");
  std::vector<std::u16string> visited;
  for (int step = 0; step < 4; ++step) visited.push_back(FocusedText(setup.Press(kUp)));
  EXPECT_THAT(visited, ElementsAre(u"Loader C", u"Loader B", u"Loader A", u"Switch all"));
}

/// Presses Tab until the focus is on this text, in at most one round of the page.
bool TabTo(SetupRig& setup, std::u16string_view text) {
  // The focus is looked at before each press, so nothing is pressed when it is already there. A
  // text that Tab never reaches ends the loop after 20 steps with false.
  for (int step = 0; step < 20 && FocusedText(setup) != text; ++step) setup.Press(kTab);
  return FocusedText(setup) == text;
}

TEST(Dashboard, TabStopsAtEachButtonAndPanelOnceARoundAndEachShowsTheFocus) {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.AddBootOption(1, u"Shell");
  setup.EnterStartPage();
  for (const KeyChord key : {kTab, kShiftTab}) {
    std::vector<std::u16string> stops;
    const ui::CView* first = frontend::FocusedItem()->view.get();
    do {
      const ui::Weak<ui::CView> focused = frontend::FocusedItem()->view.get();
      const ui::kit::PixelRect area = focused->GetBounds();
      // The pixels are taken while the focus is here and compared with the same area once Tab has
      // moved it on. If they are equal, the focus left no mark.
      const std::vector<uint32_t> lit = PixelsOf(area);
      stops.push_back(FocusedText(setup));
      if (stops.back() == u"CPU FAN") setup.Screenshot("dashboard_fan_row_focused");
      setup.Press(key);
      ASSERT_NE(frontend::FocusedItem()->view.get(), focused.get()) << "Tab stays on " << Narrow(stops.back());
      EXPECT_NE(PixelsOf(area), lit) << "no focus to be seen on " << Narrow(stops.back());
    } while (frontend::FocusedItem()->view.get() != first && stops.size() < 30);
    EXPECT_THAT(stops, testing::IsSupersetOf({u"English", u"CPU FAN", u"Airon Control", u"Switch all", u"Debian",
                                              u"Boot Menu(F8)", u"Default(F5)", u"Save & Exit(F10)",
                                              u"Advanced Mode(F7)", u"Search on FAQ"}));
    EXPECT_THAT(stops, testing::Not(testing::AnyOf(testing::Contains(u"Shell"), testing::Contains(u"CHA FAN"))))
        << "each list is one stop";
    // With the clock, the memory profile and the two arrows of the tuning mode.
    EXPECT_EQ(stops.size(), 14U) << testing::PrintToString(stops);
  }
}

TEST(Dashboard, TabReachesTheLanguageAndTheBootOrderWhichTheKeysThenChange) {
  VisitDashboard([](SetupRig& setup) {
    ASSERT_TRUE(TabTo(setup, u"English"));
    setup.Press(kEnter);
    // The sixth of the languages, after English, French, two Chinese and Japanese.
    ASSERT_TRUE(setup.Press(kDown, 5).Press(kEnter).Shows(u"Erweitert(F7)"));
    ASSERT_TRUE(TabTo(setup, u"Loader A"));
    // The minus key moves the entry one place down among the visible ones, so A, C, D becomes C,
    // A, D.
    setup.Type(u"-").Screenshot("dashboard_boot_entry_moved_by_keys");
    EXPECT_EQ(FocusedText(setup), u"Loader A") << "the focus stays with the entry";
    ConfirmSave(setup);
  });
  // Loader A has changed places with Loader C across the hidden option, which keeps index 1: 0, 1,
  // 2 becomes 2, 1, 0.
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(2, kHiddenOption, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_TRUE(SameBytes(kPlatformLang.Read(), ByteWriter().Text("de-DE").View()));
}

}  // namespace
}  // namespace host
