// Setup for somebody who has no keyboard.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "board/keyboard/layout.h"
#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/frame.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "platform/algorithm.h"
#include "platform/contracts/on_screen_keyboard.h"
#include "platform/event.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/application.h"

namespace host {
namespace {

ON_SCREEN_KEYBOARD_PROTOCOL& Keyboard() { return *Locate<ON_SCREEN_KEYBOARD_PROTOCOL>(); }

/// The middle of a key of the layout that the keyboard shows.
ui::kit::PixelPoint PlaceOfKey(char16_t face) {
  uint32_t left = 0, top = 0, width = 0, height = 0;
  Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
  Keyboard().GetSize(&Keyboard(), &width, &height);
  const board::KeyLayout layout =
      width == board::NumericKeyLayout().width ? board::NumericKeyLayout() : board::FullKeyLayout();
  const board::SoftKey& key = *FindBy(layout.keys, &board::SoftKey::face, face);
  return {static_cast<int>(left + key.x + key.width / 2), static_cast<int>(top + key.y + key.height / 2)};
}

void ClickKey(SetupRig& setup, char16_t face) { setup.Click(PlaceOfKey(face)); }

/// Clicks the box to the right of a row's prompt, which puts the keyboard up.
void ClickFieldBeside(SetupRig& setup, std::u16string_view prompt) {
  constexpr int kToTheField = 100;
  const ui::CView& shown = FindShownText(prompt)->GetView();
  setup.Click({shown.GetAbsoluteX() + shown.GetWidth() + kToTheField, MiddleOf(shown).y});
}

/// Clicks one key again and again, each press and release as quick as a hand's, with the given pause between clicks.
void ClickKeyRepeatedly(SetupRig& setup, UsbTablet& hand, char16_t face, int times, uint64_t pauseMs) {
  constexpr uint64_t kPressMs = 40;
  const ui::kit::PixelPoint key = PlaceOfKey(face);
  hand.MoveTo(key.x, key.y);
  for (int click = 0; click < times; ++click) {
    hand.SetButton(true);
    setup.Wait(kPressMs);
    hand.SetButton(false);
    setup.Wait(pauseMs);
  }
}

/// Types 7 four times into a driver's text and into a new password, by clicks this far apart.
void TypeSevensOnTheKeyboard(uint64_t pauseMs) {
  SetupRig setup;
  UsbTablet hand;
  FormDriver driver;
  driver.PublishForm([&](ifr::Builder& f) {
    ifr::Question name = FormDriver::At(1, 0, 16);
    name.prompt = driver.AddString(u"Name");
    f.String(name, 0, 8);
  });
  engine::SetStringAllLanguages(driver.handle, 1, u"Controller");
  ClickFieldBeside(setup.Enter().Click(u"Advanced").Click(u"Controller"), u"Name");
  ASSERT_TRUE(Keyboard().Visible);
  ClickKeyRepeatedly(setup, hand, u'7', 4, pauseMs);
  ClickKeyRepeatedly(setup, hand, static_cast<char16_t>(board::KeyFace::Enter), 1, pauseMs);
  EXPECT_EQ(setup.ValueOf(u"Name"), u"7777");

  ClickFieldBeside(setup.OpenTab(u"Main").Open(u"Security").Open(u"Administrator Password"), u"Create New Password");
  ASSERT_TRUE(Keyboard().Visible);
  ClickKeyRepeatedly(setup, hand, u'7', 4, pauseMs);
  setup.Press(kEnter).Type(u"7777").Press(kEnter, 2);
  const auto stored = engine::ReadPasswordVariable();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(engine::IsStoredPassword(stored->AdministratorPassword, u"7777"));
}

// The pointer reports a double click after two quick clicks on one place, and both clicks have typed already.
TEST(MouseOnly, EachClickOnAKeyTypesOneCharacterAtAnyPace) {
  for (const uint64_t pauseMs : {60, 300, 900}) {
    EXPECT_TRUE(PowerCycle([&] { TypeSevensOnTheKeyboard(pauseMs); }, Nvram::Dropped)) << pauseMs << " ms apart";
  }
}

TEST(MouseOnly, ANumberIsEnteredInADriversFormAndSaved) {
  constexpr EFI_STRING_ID kFormSetTitle = 1;
  SetupRig setup;
  FormDriver driver;
  WriteAt<uint16_t>(driver.stored, 0, 777);
  driver.PublishForm([&](ifr::Builder& f) {
    ifr::Question delay = FormDriver::At(1, 0, sizeof(uint16_t));
    delay.prompt = driver.AddString(u"Delay");
    f.Numeric(delay, {0, 5000, 1});
  });
  engine::SetStringAllLanguages(driver.handle, kFormSetTitle, u"Controller");

  setup.Enter().Click(u"Advanced").Click(u"Controller").Click(u"777").Screenshot("on_screen_keyboard");
  ASSERT_TRUE(Keyboard().Visible);
  for (const char16_t digit : {u'4', u'0', u'0'}) ClickKey(setup, digit);
  ClickKey(setup, static_cast<char16_t>(board::KeyFace::Enter));
  EXPECT_EQ(setup.ValueOf(u"Delay"), u"400");

  EXPECT_TRUE(setup.Click(u"Advanced\\Controller").Shows(u"CPU Configuration"));
  EXPECT_FALSE(Keyboard().Visible);
  setup.Click(u"Exit").Click(u"Save Changes & Reset").Click(u"OK");
  EXPECT_EQ(ReadAt<uint16_t>(driver.stored, 0), 400);
}

/// Where a driver draws its own question over the page, in a colour that setup has not.
constexpr auto kDriversBox = ui::kit::PixelRect::At(312, 300, 400, 100);
constexpr uint32_t kDriversColour = 0x123456;

bool ShowsDriversBox() { return gDisplay.At(kDriversBox.left + 10, kDriversBox.top + 10) == kDriversColour; }

/// The cursor that a platform's text output leaves in the corner of the screen.
constexpr auto kConsoleCursor = ui::kit::PixelRect::At(0, 17, 8, 3);

/// Asks as some drivers do from a callback: in a box of its own drawing, reading the answer from the console itself.
/// It gives up after a while, as a user who cannot answer would.
char16_t AskYesOrNo() {
  constexpr uint64_t kPatienceSeconds = 60;
  auto* display = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour{0x56, 0x34, 0x12, 0}, grey{0xC0, 0xC0, 0xC0, 0};
  display->Blt(display, &colour, EfiBltVideoFill, 0, 0, kDriversBox.left, kDriversBox.top, kDriversBox.Width(),
               kDriversBox.Height(), 0);
  display->Blt(display, &grey, EfiBltVideoFill, 0, 0, kConsoleCursor.left, kConsoleCursor.top, kConsoleCursor.Width(),
               kConsoleCursor.Height(), 0);
  const Event patience = Event::After(Seconds(kPatienceSeconds));
  EFI_EVENT waits[] = {gST->ConIn->WaitForKey, patience.Get()};
  for (;;) {
    EFI_INPUT_KEY key{};
    if (!EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) {
      if (key.UnicodeChar == u'y' || key.UnicodeChar == u'n') return key.UnicodeChar;
      continue;
    }
    size_t index = 0;
    if (EFI_ERROR(gBS->WaitForEvent(std::size(waits), waits, &index)) || index == 1) return u'?';
  }
}

class DriverQuestion : public testing::TestWithParam<Display::Mode> {};

TEST_P(DriverQuestion, GetsItsAnswerFromTheKeyboardOnTheScreenWhichLeavesTheQuestionTheHelpAndTheBarInSight) {
  constexpr EFI_QUESTION_ID kAsk = 1, kQuiet = 2;
  SetupRig setup(GetParam());
  FormDriver driver;
  driver.PublishForm([&](ifr::Builder& f) {
    ifr::Question ask = FormDriver::At(kAsk, 0, 1, EFI_IFR_FLAG_CALLBACK);
    ask.prompt = driver.AddString(u"Delete Key");
    f.Checkbox(ask);
    f.Action({kQuiet, {}, driver.AddString(u"Quiet"), 0, EFI_IFR_FLAG_CALLBACK});
  });
  engine::SetStringAllLanguages(driver.handle, 1, u"Controller");
  std::vector<char16_t> answers;
  std::optional<bool> keyboardForQuiet;
  driver.onCallback = [&](const FormDriver::Call& call, auto&, auto&) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    if (call.question == kAsk) answers.push_back(AskYesOrNo());
    if (call.question == kQuiet) {
      // Drops the keys typed ahead, and waits for none.
      EFI_INPUT_KEY key{};
      while (!EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) continue;
      keyboardForQuiet = Keyboard().Visible;
    }
    return EFI_SUCCESS;
  };

  setup.Enter().Click(u"Advanced").Click(u"Controller").Click(u"On");
  ASSERT_TRUE(setup.RunUntil([] { return Keyboard().Visible; })) << "the driver waits for a key";
  // The cursor passes over the driver's box and leaves it whole.
  setup.MoveTo({kDriversBox.left + 200, kDriversBox.top + 50}).MoveTo({kDriversBox.left, kDriversBox.bottom + 30});
  setup.Screenshot(Format("keyboard_for_a_driver_%u", GetParam().height));
  EXPECT_TRUE(ShowsDriversBox());
  uint32_t left = 0, top = 0, width = 0, height = 0;
  Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
  Keyboard().GetSize(&Keyboard(), &width, &height);
  const ui::kit::PixelRect keys{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                                static_cast<int>(top + height)};
  const frontend::ITEM_NODE* help = frontend::FindItem(*frontend::ShownPage(), [](const frontend::ITEM_NODE& item) {
    return item.record.key == frontend::FrameKey::HelpLine;
  });
  ASSERT_TRUE(help && help->view);
  EXPECT_FALSE(keys.Intersects(help->view->GetBounds())) << "over the help";
  EXPECT_LE(keys.bottom, FindShownText(u"Search on FAQ")->GetView().GetBounds().top) << "over the bar of buttons";
  EXPECT_FALSE(keys.Intersects(kDriversBox)) << "over the driver's question";
  ClickKey(setup, u'y');
  EXPECT_EQ(answers, std::vector{u'y'});
  EXPECT_FALSE(Keyboard().Visible);
  EXPECT_FALSE(ShowsDriversBox()) << "the page is drawn again";
  EXPECT_FALSE(FindShownText(u"On-Screen Keyboard"));

  setup.FocusRow(u"Delete Key").Press(kEnter).Press(CharKey(u'n'));
  EXPECT_EQ(answers, (std::vector{u'y', u'n'})) << "a key typed still answers";
  EXPECT_FALSE(Keyboard().Visible);
  setup.Open(u"Quiet");
  EXPECT_EQ(keyboardForQuiet, false) << "a driver that waits for no key gets no keyboard";
}

// Where the keyboard has room under the question, and where it has room only over it.
INSTANTIATE_TEST_SUITE_P(Screens, DriverQuestion, testing::Values(Display::Mode{1024, 768}, Display::Mode{1024, 600}));

TEST(MouseOnly, TheNumberKeysNameThemselvesAndLeaveTheRowItsHelpAndTheBarInSight) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Tuning").Open(u"DRAM Timing Control").FocusRow(u"Write Recovery Time (tWR)");
  setup.Click(MiddleOf(*ui::App().FocusChain().Focused())).Screenshot("number_keys_beside_a_row");
  ASSERT_TRUE(Keyboard().Visible);
  EXPECT_TRUE(FindShownText(u"On-Screen Keyboard"));

  uint32_t left = 0, top = 0, width = 0, height = 0;
  Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
  Keyboard().GetSize(&Keyboard(), &width, &height);
  // With the bar above the keys, a fifth as high.
  const auto keyboard = ui::kit::PixelRect::At(static_cast<int>(left), static_cast<int>(top - height / 5),
                                               static_cast<int>(width), static_cast<int>(height * 6 / 5));
  for (const char16_t* text :
       {u"Write Recovery Time (tWR)", u"In memory clocks. 0 is automatic; lower values are faster and less stable.",
        u"Last Modified", u"Search on FAQ"}) {
    EXPECT_FALSE(keyboard.Intersects(FindShownText(text)->GetView().GetBounds())) << Narrow(text);
  }
  EXPECT_FALSE(keyboard.Intersects(ui::App().FocusChain().Focused()->GetBounds()));
}

/// Escape takes the keyboard down, drops what was typed on it, and goes no further: no box asks to leave setup.
void ExpectEscapeToPutTheKeyboardAway(const std::function<void(SetupRig&)>& escape) {
  constexpr ui::kit::PixelPoint kCoreRatio{655, 249};
  SetupRig setup;
  setup.Enter().Click(u"Tuning").Click(kCoreRatio);
  ASSERT_TRUE(Keyboard().Visible);
  ClickKey(setup, u'5');
  escape(setup);
  EXPECT_THAT(setup.Texts(), testing::AllOf(testing::Contains(u"CPU Core Ratio"),
                                            testing::Not(testing::Contains(u"Quit without saving?"))));
  EXPECT_FALSE(Keyboard().Visible);
  EXPECT_EQ(setup.ValueOf(u"CPU Core Ratio"), u"0");
}

TEST(MouseOnly, EscapeOnTheKeyboardPutsItAway) {
  ExpectEscapeToPutTheKeyboardAway([](SetupRig& setup) { setup.Press(kEscape); });
}

TEST(MouseOnly, EscapeOnTheScreenPutsTheKeyboardAway) {
  ExpectEscapeToPutTheKeyboardAway(
      [](SetupRig& setup) { ClickKey(setup, static_cast<char16_t>(board::KeyFace::Escape)); });
}

TEST(MouseOnly, TheKeyboardMayAskWhereThePointerIsWithoutAWheel) {
  static POINTER_PROTOCOL* given = nullptr;
  static decltype(ON_SCREEN_KEYBOARD_PROTOCOL::SetPointerProtocol) setPointer = nullptr;
  SetupRig setup;
  setPointer = Keyboard().SetPointerProtocol;
  Keyboard().SetPointerProtocol = [](ON_SCREEN_KEYBOARD_PROTOCOL* self, POINTER_PROTOCOL* pointer) EFIAPI {
    if (pointer) given = pointer;
    return setPointer(self, pointer);
  };
  constexpr ui::kit::PixelPoint kCoreRatio{655, 249};
  setup.Enter().Click(u"Tuning").Click(kCoreRatio).Click(kCoreRatio);
  ASSERT_TRUE(Keyboard().Visible && given);

  uint32_t left = 0, top = 0;
  Keyboard().GetPosition(&Keyboard(), 0, &top, &left);
  const ui::kit::PixelPoint onKeys{static_cast<int>(left) + 40, static_cast<int>(top) + 40};
  int32_t x = 0, y = 0;
  setup.MoveTo(onKeys);
  EXPECT_EQ(given->GetPosition(given, &x, &y, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::pair(x, y), std::pair(onKeys.x, onKeys.y));
  setup.MoveTo({4, 4});
  EXPECT_EQ(given->GetPosition(given, &x, &y, nullptr), EFI_NOT_READY);
  EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
}

TEST(MouseOnly, OneClickFocusesANumberAndItsKeyboardTypesIntoIt) {
  constexpr ui::kit::PixelPoint kCoreRatio{655, 249};
  SetupRig setup;
  setup.Enter().OpenTab(u"Tuning").FocusRow(u"Memory Frequency");
  setup.Click(kCoreRatio);
  EXPECT_EQ(setup.Focused(), u"CPU Core Ratio");
  ASSERT_TRUE(Keyboard().Visible);
  for (const char16_t key : {u'4', u'2', static_cast<char16_t>(board::KeyFace::Enter)}) ClickKey(setup, key);
  EXPECT_EQ(setup.ValueOf(u"CPU Core Ratio"), u"42");
  EXPECT_EQ(setup.Focused(), u"CPU Core Ratio");
  EXPECT_FALSE(setup.Shows(u"3200 MHz")) << "no list opened";

  // The next box takes the focus while the first one commits what was typed into it.
  ClickKey(setup.Click(kCoreRatio), u'3');
  const ui::kit::PixelRect voltage = FindShownText(u"CPU Core Voltage (mV)")->GetView().GetBounds();
  setup.Click({kCoreRatio.x, voltage.top + voltage.Height() / 2});
  EXPECT_EQ(setup.ValueOf(u"CPU Core Ratio"), u"3");
  EXPECT_EQ(setup.Focused(), u"CPU Core Voltage (mV)");
  ASSERT_TRUE(Keyboard().Visible);
  for (const char16_t key : {u'9', u'0', u'0', static_cast<char16_t>(board::KeyFace::Enter)}) ClickKey(setup, key);
  EXPECT_EQ(setup.ValueOf(u"CPU Core Voltage (mV)"), u"900");
}

TEST(MouseOnly, OnlyTheLast23PixelsOfAFavouriteRemoveIt) {
  SetupRig setup;
  setup.Enter().Press(kF3);
  const size_t count = frontend::FavouriteControls().size();
  const auto row = FindShownText(u"Memory Frequency")->GetView().GetElementAncestor()->GetBounds();
  const int middle = row.top + row.Height() / 2;
  setup.Click({row.right - 25, middle});
  EXPECT_EQ(frontend::FavouriteControls().size(), count);
  EXPECT_FALSE(setup.Click({row.right - 21, middle}).Shows(u"Memory Frequency"));
  EXPECT_EQ(frontend::FavouriteControls().size(), count - 1);
}

TEST(MouseOnly, ADoubleClickRemovesOneFavourite) {
  SetupRig setup;
  UsbTablet mouse;
  setup.Enter().Press(kF3);
  const size_t count = frontend::FavouriteControls().size();
  const auto row = FindShownText(u"Memory Frequency")->GetView().GetElementAncestor()->GetBounds();
  const ui::kit::PixelPoint cross{row.right - 10, row.top + row.Height() / 2};
  mouse.MoveTo(cross.x, cross.y);
  for (const bool down : {false, true, false, true, false}) {
    mouse.SetButton(down);
    setup.Wait(60);
  }
  setup.Wait(500);
  EXPECT_EQ(frontend::FavouriteControls().size(), count - 1);
  setup.Click(cross);
  EXPECT_EQ(frontend::FavouriteControls().size(), count - 2);
}

TEST(MouseOnly, TheRowThatHadTheFocusHasItAgainAfterABoxOrAPageOverIt) {
  constexpr const char16_t *kPrompt = u"CAS# Latency (tCL)", *kHelp = u"In memory clocks.";
  const struct {
    const char* what;
    std::function<void(SetupRig&)> act;
    const char16_t *prompt = kPrompt, *help = kHelp;
  } cases[] = {
      {"favourites, left by their button",
       [](SetupRig& setup) { setup.Click(u"MyFavorite(F3)").Click(u"Exit (ESC)"); }},
      {"favourites, left by Escape", [](SetupRig& setup) { setup.Click(u"MyFavorite(F3)").Press(kEscape); }},
      {"the hot keys", [](SetupRig& setup) { setup.Click(u"Hot Keys").Click(u"OK"); }},
      {"the changes", [](SetupRig& setup) { setup.Click(u"Last Modified").Press(kEscape); }},
      {"another language", [](SetupRig& setup) { setup.Click(u"English").Click(u"Français"); }, u"Latence CAS# (tCL)",
       u"En cycles mémoire."},
      {"the dashboard and back", [](SetupRig& setup) { setup.Press(kF7).Press(kF7); }},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(PowerCycle(
        [&] {
          SetupRig setup;
          setup.Enter().OpenTab(u"Tuning").Open(u"DRAM Timing Control").FocusRow(kPrompt);
          c.act(setup);
          EXPECT_EQ(Narrow(setup.Focused()), Narrow(c.prompt)) << c.what;
          EXPECT_TRUE(setup.Shows(c.help)) << c.what;
        },
        Nvram::Dropped));
  }
}

}  // namespace
}  // namespace host
