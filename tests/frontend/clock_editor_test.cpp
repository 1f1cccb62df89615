// The date and time editor, by the keyboard and by the on-screen one.
#include <gmock/gmock.h>

#include "board/keyboard/layout.h"
#include "frontend/dialogs/edit_popup.h"
#include "frontend/items/item_events.h"
#include "frontend/items/page_stack.h"
#include "platform/algorithm.h"
#include "platform/contracts/on_screen_keyboard.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/scale.h"

namespace host {
namespace {

// Unscaled positions. The fixture clicks them as they stand, while ExpectKeyboardClearOfDialog
// passes them through ScaleX and ScaleY for its screen mode.
constexpr ui::kit::PixelPoint kClock{80, 58}, kYearField{590, 362};

// Stands in for the clock service's SetTime, so that saving fails while reading the clock still
// works.
EFI_STATUS RefuseTime(const EFI_TIME*) { return EFI_DEVICE_ERROR; }

struct ClockEditor : testing::Test {
  // The clock is set before the editor is opened, so each test starts with the editor showing 31
  // January 2024, a day that most shorter months cannot hold.
  ClockEditor() {
    setup.Enter();
    EFI_TIME start{.Year = 2024, .Month = 1, .Day = 31, .Hour = 10, .Minute = 20};
    gRT->SetTime(&start);
    setup.Click(kClock);
  }

  static std::string Date() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    // Numbers are not padded, so expected dates read 2024-1-31 and not 2024-01-31.
    return Format("%d-%d-%d", now.Year, now.Month, now.Day);
  }

  ui::kit::PixelPoint KeyboardCorner() {
    uint32_t x = 0, y = 0;
    // This call hands back y before x; swapping the two would still compile.
    keyboard->GetPosition(keyboard, 0, &y, &x);
    return {static_cast<int>(x), static_cast<int>(y)};
  }

  void ClickKey(char16_t face, const board::KeyLayout& layout = board::NumericKeyLayout()) {
    // The result is used without a check, so the face must exist in the given layout, and the
    // layout must be the one on screen. Key positions are relative to the keyboard's corner, and 9
    // pixels more land inside the key.
    const board::SoftKey& key = *FindBy(layout.keys, &board::SoftKey::face, face);
    setup.Click({KeyboardCorner().x + static_cast<int>(key.x) + 9, KeyboardCorner().y + static_cast<int>(key.y) + 9})
        .Wait(500);
  }

  // Must stay above the keyboard member: members are initialised in the order of declaration, and
  // the protocol can be located only once the rig is up.
  SetupRig setup;
  ON_SCREEN_KEYBOARD_PROTOCOL* keyboard = Locate<ON_SCREEN_KEYBOARD_PROTOCOL>();
};

TEST_F(ClockEditor, FollowsTheClockUntilAKeyIsTypedAndKeepsTheDayInItsMonth) {
  const auto before = setup.Texts();
  EXPECT_NE(setup.Wait(2000).Screenshot("clock_editor").Texts(), before);

  // Month 2 of 2024, a leap year, pulls the day from 31 to 29. From here on the texts no longer
  // change with the clock.
  const auto typed = setup.Type(u"2").Press(kEnter).Texts();
  EXPECT_THAT(typed, testing::Contains(u"29"));
  EXPECT_EQ(setup.Wait(2000).Texts(), typed);

  // Two steps right lead to the year. February 2023 has 28 days, so the day drops once more, from
  // 29 to 28.
  setup.Press(kRight, 2).Type(u"2023").Click(u"Save");
  EXPECT_EQ(Date(), "2023-2-28");
  EXPECT_TRUE(setup.Wait(1000).Shows(u"02/28/2023"));
}

TEST_F(ClockEditor, ShowsTheTimeOfDayAsAClockDoes) {
  EFI_TIME early{.Year = 2024, .Month = 1, .Day = 31, .Hour = 7, .Minute = 5};
  gRT->SetTime(&early);
  EXPECT_THAT(setup.Wait(1500).Texts(), testing::IsSupersetOf({u"07", u"05"}));
}

// The fields refuse such numbers themselves; this is what the editor does with one that comes through.
TEST_F(ClockEditor, AValueOutsideItsFieldIsBroughtBackIntoIt) {
  // The values are compared with the parameter of each edit box, so their order must match the
  // editor's own numbering of its fields.
  enum Field { kMonth, kDay, kYear, kHour, kMinute, kSecond };
  // Date parts go to the nearest bound: year 2150 becomes 2097, month 13 becomes 12, and month 4
  // takes day 31 to 30. Hour and minute go to 0 instead: 24 gives 0, and so does 60.
  const struct {
    Field field;
    uint64_t entered;
    std::string date;
    int hour, minute;
  } cases[] = {
      {kYear, 2150, "2097-1-31", 10, 20}, {kYear, 1990, "1998-1-31", 10, 20}, {kMonth, 0, "2024-1-31", 10, 20},
      {kMonth, 13, "2024-12-31", 10, 20}, {kMonth, 4, "2024-4-30", 10, 20},   {kDay, 0, "2024-1-1", 10, 20},
      {kDay, 32, "2024-1-31", 10, 20},    {kHour, 24, "2024-1-31", 0, 20},    {kMinute, 60, "2024-1-31", 10, 0},
      {kSecond, 99, "2024-1-31", 10, 20},
  };
  for (const auto& c : cases) {
    EFI_TIME start{.Year = 2024, .Month = 1, .Day = 31, .Hour = 10, .Minute = 20, .Second = 30};
    gRT->SetTime(&start);
    // Save closes the editor, so each case after the first has to open it again.
    if (!setup.Shows(u"System Date & Time setting")) setup.Click(kClock);
    frontend::ITEM_NODE* field = frontend::FindItem(*frontend::ShownPage(), [&](const frontend::ITEM_NODE& item) {
      return item.record.type == ui::WidgetType::EditBox && item.Parameter<Field>() == c.field;
    });
    ASSERT_TRUE(field);
    // The event goes straight to the item's handler, past the checks that the field makes on typed
    // input.
    ui::ControlEvent entered{ui::EventCode::Activated, c.entered};
    frontend::OnItemEvent(field, entered);
    setup.Click(u"Save");
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    EXPECT_EQ(std::tuple(Date(), now.Hour, now.Minute), std::tuple(c.date, c.hour, c.minute))
        << c.field << " " << c.entered;
    // The clock started at 30 seconds, so a small number shows that 99 became 0 and was neither
    // ignored nor cut to 59. The margin leaves room for the clock running on.
    if (c.field == kSecond) EXPECT_LT(now.Second, 5);
  }
}

TEST_F(ClockEditor, CancelWritesNothingAndARefusedTimeLeavesTheEditorOpen) {
  setup.Type(u"5").Click(u"Cancel");
  EXPECT_EQ(Date(), "2024-1-31");

  // Replaced only after the Cancel check, which has to be made with a working service.
  gRT->SetTime = Exported<RefuseTime>;
  setup.Click(kClock).Click(u"Save");
  EXPECT_TRUE(setup.Shows(u"Invalid Input Range"));
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"System Date & Time setting"));
}

TEST_F(ClockEditor, AYearIsEnteredByThePointerAloneOnAKeyboardThatWasDraggedAway) {
  setup.Click(kYearField).Screenshot("numeric_keyboard");
  ASSERT_TRUE(keyboard->Visible);
  const ui::kit::PixelPoint corner = KeyboardCorner();
  // The grip is the frame, 5 pixels above the keys. The drop at the screen's top right corner
  // would push the keyboard off it, so it must stop 2 pixels short of the right edge and a fifth
  // of its height below the top, where the frame still fits.
  setup.Drag({corner.x + 50, corner.y - 5}, {1023, 0});
  uint32_t width = 0, height = 0;
  keyboard->GetSize(keyboard, &width, &height);
  EXPECT_EQ(KeyboardCorner(), (ui::kit::PixelPoint{static_cast<int>(1024 - 2 - width), static_cast<int>(height / 5)}));

  for (const char16_t digit : std::u16string_view(u"2150")) ClickKey(digit);
  ClickKey(static_cast<char16_t>(board::KeyFace::Enter));
  EXPECT_FALSE(keyboard->Visible);
  setup.Click(u"Save");
  EXPECT_EQ(Date(), "2097-1-31");
}

TEST_F(ClockEditor, TheFullKeyboardShiftsOneLetterAndGoesWithItsBox) {
  std::optional<std::u16string> entered;
  setup.Call([&] { entered = frontend::AskForText(u"Name", u"", 8); }).Click({500, 368});
  const auto shift = static_cast<char16_t>(board::KeyFace::Shift);
  // Shift holds for one key only: it makes H of h, leaves i small, and has to be pressed again to
  // make ! of 1.
  for (const char16_t face : {shift, u'h', u'i', shift, u'1'}) ClickKey(face, board::FullKeyLayout());
  setup.Screenshot("full_keyboard");
  ClickKey(static_cast<char16_t>(board::KeyFace::Enter), board::FullKeyLayout());
  EXPECT_EQ(entered, u"Hi!");
  EXPECT_FALSE(keyboard->Visible);
}

/// Opens a dialog with a field, the clock's or a text's, and clicks into it.
void ExpectKeyboardClearOfDialog(Display::Mode mode, bool clock) {
  SetupRig setup(mode);
  const ui::kit::PixelPoint field = clock ? kYearField : ui::kit::PixelPoint{500, 368};
  if (clock) {
    setup.Enter().Click({ui::ScaleX(kClock.x), ui::ScaleY(kClock.y)});
  } else {
    setup.Enter().Call([] { frontend::AskForText(u"Name", u"", 8); });
  }
  setup.Click({ui::ScaleX(field.x), ui::ScaleY(field.y)})
      .Screenshot("keyboard_" + std::to_string(mode.height) + (clock ? "_clock" : "_text"));
  ON_SCREEN_KEYBOARD_PROTOCOL& keyboard = *Locate<ON_SCREEN_KEYBOARD_PROTOCOL>();
  ASSERT_TRUE(keyboard.Visible);
  uint32_t x = 0, y = 0, width = 0, height = 0;
  keyboard.GetPosition(&keyboard, 0, &y, &x);
  keyboard.GetSize(&keyboard, &width, &height);
  // With the frame by which it is dragged.
  const int frame = static_cast<int>(height) / 5;
  // The frame adds 2 pixels at the left, right and bottom and a fifth of the height on top. With
  // keys 200 high it runs from y - 40 to y + 202.
  const auto keys = ui::kit::PixelRect::At(x - 2, y - frame, width + 4, height + frame + 2);
  EXPECT_FALSE(keys.Contains({ui::ScaleX(field.x), ui::ScaleY(field.y)}));
  for (const std::u16string_view button : {clock ? u"Save" : u"OK", u"Cancel"}) {
    // The text is smaller than its button, so the bounds are taken from the element around it.
    EXPECT_FALSE(keys.Intersects(FindShownText(button)->GetView().GetElementAncestor()->GetBounds())) << Narrow(button);
  }
}

TEST(OnScreenKeyboard, KeepsClearOfTheFieldAndTheButtonsOfADialog) {
  for (const uint32_t height : {768u, 600u}) {
    for (const bool clock : {false, true}) {
      // Each boot inherits the failures of the ones before it.
      ASSERT_TRUE(PowerCycle([&] {
        ExpectKeyboardClearOfDialog({1024, height}, clock);
      })) << height
          << (clock ? " clock" : " text");
    }
  }
}

}  // namespace
}  // namespace host
