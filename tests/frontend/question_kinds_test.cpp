// Every kind of question that a driver may declare, edited in the graphical setup: what it shows, what it keeps and
// what its driver is told.
#include <gmock/gmock.h>

#include "engine/core/strings.h"
#include "engine/forms/control_values.h"
#include "platform/contracts/on_screen_keyboard.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/frontend/setup_rig.h"
#include "tests/support/ui/shown.h"

namespace host {
namespace {

using testing::ElementsAreArray;

constexpr EFI_QUESTION_ID kQuestion = 1;
// EditAndCheck gives this string the text "Controller" after publishing, which is the name it then
// opens in the Advanced tab.
constexpr EFI_STRING_ID kFormSetTitle = 1;

/// What the driver was told in CHANGING and CHANGED: a text for a string, else the first bytes of the value.
struct Told {
  EFI_BROWSER_ACTION action;
  uint8_t type;
  uint64_t value = 0;
  std::optional<std::u16string> text = {};

  // Compares all four members, so a string that was absent (no text) differs from one that was
  // there but empty.
  bool operator==(const Told&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when the told lists differ. The
// value is in hex, where the first byte of a buffer stands last: bytes 2, 1, 3 print as 0x30102.
void PrintTo(const Told& told, std::ostream* out) {
  *out << "{" << told.action << ", " << int{told.type} << ", 0x" << std::hex << told.value;
  if (told.text) *out << ", \"" << Narrow(*told.text) << "\"";
  *out << "}";
}

constexpr auto kChanging = EFI_BROWSER_ACTION_CHANGING, kChanged = EFI_BROWSER_ACTION_CHANGED;

// Lives for one case: the case's forms function builds the question with it, the callback in
// EditAndCheck appends to told, and onText, if the case sets it, decides the status that a string
// gets.
struct Driver {
  FormDriver forms;
  std::vector<Told> told;
  /// Answers CHANGING of a string or password, by its text; nothing there is no string at all.
  std::function<EFI_STATUS(std::optional<std::u16string>)> onText;

  EFI_STRING_ID Text(const std::u16string& text) { return forms.AddString(text); }
  // Each case builds its question here, because EditAndCheck finds it again by the prompt
  // "Setting" and by kQuestion. Passing flags without EFI_IFR_FLAG_CALLBACK makes a question whose
  // case expects told to stay empty.
  ifr::Question Setting(uint8_t width = 1, uint8_t flags = EFI_IFR_FLAG_CALLBACK) {
    ifr::Question question = FormDriver::At(kQuestion, 0, width, flags);
    question.prompt = Text(u"Setting");
    return question;
  }
};

// The cases fill this by position, so the order of the members matters. The length of kept also
// sets how many bytes are read back, and told must match in full and in order: an extra call fails
// the case as much as a missing one.
struct Case {
  const char* what;
  std::vector<uint8_t> before;
  std::function<void(Driver&, ifr::Builder&)> forms;
  std::function<void(SetupRig&)> edit;
  /// Nothing for a question that shows no value.
  std::optional<std::u16string> shown;
  std::vector<uint8_t> kept;
  std::vector<Told> told;
};

// A text that is not on the screen fails the test but does not end it: the caller gets a default
// point instead of a null view being followed.
ui::kit::PixelPoint MiddleOfText(std::u16string_view text) {
  const ui::CTextView* shown = FindShownText(text);
  EXPECT_TRUE(shown) << Narrow(text);
  return shown ? MiddleOf(shown->GetView()) : ui::kit::PixelPoint{};
}

/// The clock stands at noon of this day while a case runs, so that its date cannot move on.
constexpr EFI_TIME kNoon{.Year = 2024, .Month = 6, .Day = 15, .Hour = 12};

void EditAndCheck(const Case& c) {
  SetupRig setup;
  // SetTime takes a pointer to a modifiable time, which the constant cannot give, hence the copy.
  EFI_TIME noon = kNoon;
  gRT->SetTime(&noon);
  Driver driver;
  // The stored bytes must be in place before setup is entered, as the question is to be shown with
  // them.
  CopyBytes(driver.forms.stored, c.before);
  driver.forms.onCallback = [&](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    // Calls for other questions, and actions other than the two under test, are turned down before
    // anything is recorded, so they cannot disturb the expected list.
    if (call.question != kQuestion || (call.action != kChanging && call.action != kChanged)) return EFI_UNSUPPORTED;
    if (call.type != EFI_IFR_TYPE_STRING) {
      driver.told.push_back({call.action, call.type, call.value});
      return EFI_SUCCESS;
    }
    std::optional<std::u16string> text;
    // String 0 means that no string was passed and leaves text without a value. One that cannot be
    // read becomes "?", which no case expects, so it shows up as a mismatch.
    if (value.string != 0) text = engine::GetHiiString(driver.forms.handle, value.string).value_or(u"?");
    driver.told.push_back({call.action, call.type, 0, text});
    return driver.onText ? driver.onText(text) : EFI_SUCCESS;
  };
  driver.forms.PublishForm([&](ifr::Builder& f) { c.forms(driver, f); });
  engine::SetStringAllLanguages(driver.forms.handle, kFormSetTitle, u"Controller");

  setup.Enter().OpenTab(u"Advanced").Open(u"Controller");
  c.edit(setup);
  // Skipped for the password, which has no value to show; its case is judged by the stored bytes
  // and the calls alone.
  if (c.shown) EXPECT_EQ(setup.ValueOf(u"Setting"), c.shown);
  std::vector<uint8_t> kept(c.kept.size());
  EXPECT_EQ(engine::ReadControlValue(driver.forms.Control(kQuestion), kept), EFI_SUCCESS);
  EXPECT_THAT(kept, ElementsAreArray(c.kept));
  EXPECT_THAT(driver.told, ElementsAreArray(c.told));
  setup.Screenshot(std::string("question_") + c.what);
}

// Each entry takes one byte, so the list is stored as the option values in their order: 1, 2, 3 is
// Network, Disk, Stick.
void ListOfDevices(Driver& driver, ifr::Builder& f, uint8_t flags) {
  const ifr::Option options[] = {{driver.Text(u"Network"), 1}, {driver.Text(u"Disk"), 2}, {driver.Text(u"Stick"), 3}};
  f.OrderedList(driver.Setting(1, flags), options);
}

void OrderedList(Driver& driver, ifr::Builder& f) { ListOfDevices(driver, f, EFI_IFR_FLAG_CALLBACK); }

void ReadOnlyOrderedList(Driver& driver, ifr::Builder& f) {
  ListOfDevices(driver, f, EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_READ_ONLY);
}

void OrderedListWithADefault(Driver& driver, ifr::Builder& f) {
  const ifr::Option options[] = {{driver.Text(u"Network"), 1}, {driver.Text(u"Disk"), 2}, {driver.Text(u"Stick"), 3}};
  // The default is a little-endian number whose lowest byte is the first entry: 0x010302 gives 2,
  // 3, 1, or Disk, Stick, Network. The case stores 7, 0, 0, which names no option, and expects
  // this default in its place.
  f.OrderedList(driver.Setting(1, 0), options, [&] { f.Default(0x01'03'02, sizeof(uint32_t)); });
}

void DragStickFirst(SetupRig& setup) {
  const ui::kit::PixelPoint stick = MiddleOfText(u"Stick"), network = MiddleOfText(u"Network");
  // Both points are taken before the drag moves anything. The drop is 4 pixels above the middle of
  // Network, which puts Stick before it and not after.
  setup.Drag(stick, {stick.x, network.y - 4});
}

TEST(QuestionKinds, EachKindIsEditedAndItsDriverToldAsTheStandardHasIt) {
  const Case cases[] = {
      {"ordered_list_by_keys",
       {1, 2, 3},
       OrderedList,
       // The page opens on the first entry, and the focus goes with it.
       [](SetupRig& setup) {
         EXPECT_EQ(setup.Focused(), u"Network");
         // Each minus moves the focused entry down one place: 1, 2, 3 becomes 2, 1, 3 and then 2,
         // 3, 1. The focus has to stay on Network, or the second key would move another entry.
         // Both steps are told, each as CHANGING and CHANGED.
         EXPECT_EQ(setup.Type(u"-").Type(u"-").Focused(), u"Network");
       },
       u"Disk, Stick, Network",
       {2, 3, 1},
       {{kChanging, EFI_IFR_TYPE_BUFFER, 0x030102},
        {kChanged, EFI_IFR_TYPE_BUFFER, 0x030102},
        {kChanging, EFI_IFR_TYPE_BUFFER, 0x010302},
        {kChanged, EFI_IFR_TYPE_BUFFER, 0x010302}}},
      {"ordered_list_by_pointer",
       {1, 2, 3},
       OrderedList,
       DragStickFirst,
       u"Stick, Network, Disk",
       {3, 1, 2},
       {{kChanging, EFI_IFR_TYPE_BUFFER, 0x020103}, {kChanged, EFI_IFR_TYPE_BUFFER, 0x020103}}},
      {"ordered_list_naming_none_of_its_options",
       {7, 0, 0},
       OrderedListWithADefault,
       [](SetupRig&) {},
       u"Disk, Stick, Network",
       {2, 3, 1},
       {}},
      {"ordered_list_read_only",
       {1, 2, 3},
       ReadOnlyOrderedList,
       [](SetupRig& setup) { DragStickFirst(setup.Type(u"-")); },
       u"Network, Disk, Stick",
       {1, 2, 3},
       {}},
      {"date_in_the_clock",
       {},
       [](Driver& driver, ifr::Builder& f) {
         ifr::Question date = driver.Setting();
         // The value lives in the clock, so the question names no field of a variable, and the
         // case has no bytes to store beforehand.
         date.field = {};
         f.DateTime(EFI_IFR_DATE_OP, date, EFI_QF_STORAGE_TIME);
       },
       [](SetupRig& setup) {
         // The picker starts on the month; Right goes to the day and Up makes 15 into 16. The
         // driver sees 0x10'06'07E8: day 16, month 6 and year 2024, which is 0x07E8.
         setup.FocusRow(u"Setting").Press(kEnter).Press(kRight).Press(kUp).Screenshot("date_picker").Press(kEnter);
       },
       u"06/16/2024",
       {0xE8, 0x07, 6, 16},
       {{kChanging, EFI_IFR_TYPE_DATE, 0x10'06'07E8}, {kChanged, EFI_IFR_TYPE_DATE, 0x10'06'07E8}}},
      {"time_left_with_escape",
       {9, 30, 0},
       [](Driver& driver, ifr::Builder& f) { f.DateTime(EFI_IFR_TIME_OP, driver.Setting(3), EFI_QF_STORAGE_NORMAL); },
       [](SetupRig& setup) { setup.FocusRow(u"Setting").Press(kEnter).Press(kUp).Press(kEscape); },
       u"09:30:00",
       {9, 30, 0},
       {}},
      {"time_in_a_variable_by_pointer",
       {9, 30, 0},
       [](Driver& driver, ifr::Builder& f) { f.DateTime(EFI_IFR_TIME_OP, driver.Setting(3), EFI_QF_STORAGE_NORMAL); },
       [](SetupRig& setup) {
         setup.Click(u"09:30:00");
         // The spin buttons lie above the fields.
         for (const std::u16string_view field : {u" 09 ", u" 30 "}) {
           const ui::kit::PixelPoint middle = MiddleOfText(field);
           // A click 34 pixels above the middle of a field hits its upper spin button and adds
           // one: 09 becomes 10 and 30 becomes 31. As a number that is 0x00'1F'0A, with the hour
           // in the lowest byte.
           setup.Click({middle.x, middle.y - 34});
         }
         setup.Screenshot("time_picker").Click(u"Set");
       },
       u"10:31:00",
       {10, 31, 0},
       {{kChanging, EFI_IFR_TYPE_TIME, 0x00'1F'0A}, {kChanged, EFI_IFR_TYPE_TIME, 0x00'1F'0A}}},
      {"reset_button",
       {0},
       [](Driver& driver, ifr::Builder& f) {
         // Stored as 0 with a default of 1, so the button has something to change. The checkbox
         // has no callback flag, and the driver is told nothing.
         f.Checkbox(driver.Setting(1, 0), [&] { f.Default(1, 1); });
         f.ResetButton(driver.Text(u"Load defaults"), EFI_HII_DEFAULT_CLASS_STANDARD);
       },
       [](SetupRig& setup) { setup.Open(u"Load defaults"); },
       u"1",
       {1},
       {}},
      {"string_too_short",
       {'a', 0, 'b', 0, 'c', 0},
       [](Driver& driver, ifr::Builder& f) { f.String(driver.Setting(), 3, 8); },
       [](SetupRig& setup) {
         // Two characters are below the minimum of 3, so Enter brings up a message and the driver
         // is not asked. The next Enter answers the message, and "abc" remains.
         setup.FocusRow(u"Setting").Type(u"xy").Press(kEnter);
         EXPECT_TRUE(setup.Shows(u"Invalid Input Range"));
         setup.Press(kEnter);
       },
       u"abc",
       {'a', 0, 'b', 0, 'c', 0},
       {}},
      {"empty_string_opened_by_enter",
       {},
       [](Driver& driver, ifr::Builder& f) { f.String(driver.Setting(), 4, 8); },
       [](SetupRig& setup) {
         setup.FocusRow(u"Setting").Press(kEnter).Screenshot("empty_string_opened");
         // The empty value is shorter than the minimum of 4, yet opening it must not count as
         // entering it. The five characters of "iqn.x" then fit the range of 4 to 8.
         EXPECT_FALSE(setup.Shows(u"Invalid Input Range"));
         EXPECT_TRUE(Locate<ON_SCREEN_KEYBOARD_PROTOCOL>()->Visible);
         setup.Type(u"iqn.x").Press(kEnter);
       },
       u"iqn.x",
       {'i', 0, 'q', 0, 'n', 0, '.', 0, 'x', 0},
       {{kChanging, EFI_IFR_TYPE_STRING, 0, u"iqn.x"}, {kChanged, EFI_IFR_TYPE_STRING, 0, u"iqn.x"}}},
      {"one_of_without_its_value",
       {7},
       [](Driver& driver, ifr::Builder& f) {
         // The stored 7 matches neither 1 nor 2. The row shows an empty text, and even after a
         // wait the value is neither replaced nor reported.
         const ifr::Option options[] = {{driver.Text(u"Slow"), 1}, {driver.Text(u"Fast"), 2}};
         f.OneOf(driver.Setting(), options);
       },
       [](SetupRig& setup) { setup.FocusRow(u"Setting").Wait(1500); },
       u"",
       {7},
       {}},
      {"password_kept_by_its_driver",
       {},
       [](Driver& driver, ifr::Builder& f) {
         f.Password(driver.Setting(), 3, 8);
         driver.onText = [](std::optional<std::u16string> text) {
           // The first call carries no string and gets this answer, after which the old password
           // is asked for. "old" and "fresh" are accepted; another text would be refused with
           // EFI_NOT_READY.
           if (!text) return EFI_ALREADY_STARTED;
           return *text == u"old" || *text == u"fresh" ? EFI_SUCCESS : EFI_NOT_READY;
         };
       },
       [](SetupRig& setup) {
         // The new password is typed twice but told once. No CHANGED follows, and the 16 stored
         // bytes, room for 8 characters, stay zero.
         setup.Open(u"Setting").Type(u"old").Press(kEnter).Type(u"fresh").Press(kEnter).Type(u"fresh");
         setup.Screenshot("driver_password").Press(kEnter, 2);
       },
       std::nullopt,
       std::vector<uint8_t>(16),
       {{kChanging, EFI_IFR_TYPE_STRING},
        {kChanging, EFI_IFR_TYPE_STRING, 0, u"old"},
        {kChanging, EFI_IFR_TYPE_STRING, 0, u"fresh"}}},
  };
  // EXPECT lets the remaining cases run after one has failed, and the name tells which it was.
  for (const Case& c : cases) EXPECT_TRUE(PowerCycle([&] { EditAndCheck(c); })) << c.what;
}

}  // namespace
}  // namespace host
