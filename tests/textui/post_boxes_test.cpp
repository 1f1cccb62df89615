/*
 * Shows the message, progress, information, text and menu boxes on a started engine and checks
 * what they draw, what they answer and what they leave behind. A box that waits for keys runs
 * inside a `TextUser`, so that the test can read the screen and press keys before the call
 * returns; the answer arrives in variables that the lambda captures. Progress and information
 * boxes return at once and go on through later calls or as the clock advances. Calls that must be
 * refused are made without a user, since they return before they wait.
 */
#include "engine/core/post_boxes.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/input.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/text_screen.h"
#include "platform/print.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

class PostBoxes : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    gBoot.state = BootFlowState::Running;
  }

  // The boxes below take string numbers, so a literal text has to be added to the engine's strings
  // first.
  static EFI_STRING_ID String(const std::u16string& text) { return NewStringAllLanguages(gEngineStrings, text); }

  // Starts with a status that no test expects, so that a box that never returned cannot pass for
  // one that did.
  EFI_STATUS status = EFI_NOT_STARTED;
};

TEST_F(PostBoxes, AKeyReadDropsTheKeysTypedAhead) {
  for (const char16_t character : std::u16string_view(u"abc")) PressKey(CharKey(character));
  KEY_RECORD key{};
  ASSERT_EQ(ReadKeyWithTimeout(key), EFI_SUCCESS);
  // The first key is returned; "b" and "c", typed after it, are gone, so the next read finds
  // nothing.
  EXPECT_EQ(key.Key.UnicodeChar, u'a');
  EXPECT_EQ(KeysWaiting(), 0U);
  EXPECT_EQ(ReadKeyWithTimeout(key), EFI_NOT_READY);
}

// The answer is the button's index from the left. Escape gives 1 whatever the box offers: beside a
// single button, whose index is 0, that tells it from Enter. A box without buttons ignores Enter
// and can be left only with Escape here.
TEST_F(PostBoxes, MessageBoxAnswersWithTheChosenButton) {
  const struct {
    const char* what;
    MessageBoxType type;
    std::vector<KeyChord> keys;
    uint8_t answer;
  } cases[] = {
      {"Yes is preselected", MessageBoxType::YesNo, {kEnter}, 0},
      {"No", MessageBoxType::YesNo, {kRight, kEnter}, 1},
      {"the ends do not wrap", MessageBoxType::OkCancel, {kLeft, kRight, kRight, kLeft, kEnter}, 0},
      {"one button", MessageBoxType::Ok, {kRight, kEnter}, 0},
      {"Escape, also with one button", MessageBoxType::Ok, {kEscape}, 1},
      {"Enter does not end a box without buttons", MessageBoxType::NoButtons, {kEnter, kEscape}, 1},
  };
  for (const auto& c : cases) {
    uint8_t answer = kNoAnswer;
    TextUser user([&] { gPostManager.ShowPostMessageBox(u"Title", u"First line\r\nSecond line", c.type, &answer); });
    EXPECT_TRUE(Shows(u" Title ") && Shows(u"Second line")) << ScreenText();
    for (const KeyChord key : c.keys) user.Press(key);
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST_F(PostBoxes, MessageBoxWorksInsideANotifyFunctionAndLeavesThePostScreenAsItWas) {
  gBoot.state = BootFlowState::TextScreen;
  DrawText(40, 15, u"memory test passed", kPlainAttribute);
  TextUser user([] {
    // At this level the firmware's `WaitForEvent` refuses to work, so the box has to get its keys
    // in another way. It also has to accept that no answer is wanted.
    const TplGuard insideNotify(TPL_CALLBACK);
    gPostManager.ShowPostMessageBox(u"Fan", u"The processor's fan has stopped.", MessageBoxType::Ok, nullptr);
  });
  // The text lies where the box is drawn, so it is hidden now and must come back when the box
  // closes.
  EXPECT_FALSE(Shows(u"memory test passed"));
  EXPECT_TRUE(user.Press(kEnter).Ended());
  EXPECT_TRUE(Shows(u"memory test passed"));
  EXPECT_FALSE(Shows(u"has stopped"));
}

TEST_F(PostBoxes, OversizedTextsStayInsideTheBox) {
  std::u16string text;
  for (int line = 0; line < 200; ++line) text += Format(u"line %d\n", line);
  TextUser user(
      // The test reads what the box shows, not what it returns.
      [&] {
        (void)DisplayMessageBox(std::u16string(300, u'T').c_str(), text.c_str(), MessageBoxType::YesNo, nullptr);
      });
  // The title of 300 characters is cut to 38 and three dots, so that it ends before the corner.
  // The text is cut as well, and the buttons stay visible below it.
  EXPECT_TRUE(Shows(u"┌ " + std::u16string(38, u'T') + u"... ┐"));
  EXPECT_TRUE(Shows(u"line 0 "));
  EXPECT_EQ(AttributeOf(u"Yes"), EFI_WHITE);
}

TEST_F(PostBoxes, OwnButtonsAndHotKeys) {
  const EFI_STRING_ID buttons[] = {String(u"Retry"), String(u"Skip"), String(u"Abort"), HiiId(Str::Yes),
                                   HiiId(Str::No)};
  const POST_HOT_KEY hotKeys[] = {{SCAN_F1}};
  uint8_t answer = kNoAnswer;
  POST_HOT_KEY key{};
  const auto show = [&](size_t count) {
    return gPostManager.ShowPostMessageBoxEx(u"Disk", u"?", nullptr, 4, MessageBoxType::OwnButtons, buttons, count,
                                             hotKeys, 1, &answer, &key);
  };
  // Five buttons are too many, and the call is refused before anything is shown.
  EXPECT_EQ(show(5), EFI_UNSUPPORTED);

  // F1 with Shift is not the hot key, which was given without it, so the box stays open. Three
  // steps to the right then stop at the last of the three buttons, index 2, where going round
  // would give 0.
  TextUser([&] { show(3); })
      .Press(ScanKey(SCAN_F1, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED))
      .Press(kRight, 3)
      .Press(kEnter);
  EXPECT_TRUE(Shows(u"Retry") && Shows(u"Abort")) << ScreenText();
  EXPECT_EQ(AttributeOf(u"Skip"), EFI_TEXT_ATTR(EFI_WHITE, EFI_RED));
  // Resets the answer as it is read, so that the next box starts from `kNoAnswer` again.
  EXPECT_EQ(std::exchange(answer, kNoAnswer), 2);
  EXPECT_EQ(key.ScanCode, SCAN_NULL);

  // A hot key ends the box by itself. It is reported in `key`, and the answer stays untouched.
  EXPECT_TRUE(TextUser([&] { show(3); }).Press(ScanKey(SCAN_F1)).Ended());
  EXPECT_EQ(key.ScanCode, SCAN_F1);
  EXPECT_EQ(answer, kNoAnswer);
}

TEST_F(PostBoxes, ProgressBoxShowsThePercentageAndReportsAKey) {
  void* box = nullptr;
  POST_HOT_KEY key{};
  // `box` is kept between the calls: opening sets it, and the later commands find the box through
  // it.
  const auto command = [&](uint8_t what, const char16_t* text, size_t percent) {
    return gPostManager.ShowPostProgressBox(what, u"Memory", text, u"ESC: skip", percent, &box, &key);
  };
  EXPECT_EQ(command(ProgressCommand::Update, nullptr, 1), EFI_UNSUPPORTED);
  ASSERT_EQ(command(ProgressCommand::Open, u"Testing the modules.", 0), EFI_SUCCESS);

  // An update does not wait for a key. It reports one that is already there, as here, and returns.
  PressKey(kEscape);
  command(ProgressCommand::Update, u"Second module", 50);
  EXPECT_TRUE(Shows(u"50%") && Shows(u"Second module") && Shows(u" ESC: skip ")) << ScreenText();
  // The bar has 22 cells, so 50 percent fills 11 of them. Below, 250 percent is taken as 100 and
  // fills all.
  EXPECT_TRUE(Shows(u"│" + std::u16string(11, u'█') + std::u16string(11, u' ') + u"│"));
  EXPECT_EQ(key.ScanCode, SCAN_ESC);

  command(ProgressCommand::Update, nullptr, 250);
  EXPECT_TRUE(Shows(u"100%") && Shows(u"│" + std::u16string(22, u'█') + u"│")) << ScreenText();
  EXPECT_EQ(command(ProgressCommand::Close, nullptr, 0), EFI_SUCCESS);
  // Once closed, the box is unknown, just as it was before it was opened.
  EXPECT_EQ(command(ProgressCommand::Close, nullptr, 0), EFI_UNSUPPORTED);
}

TEST_F(PostBoxes, EachInformationBoxEndsWithItsOwnTimer) {
  // Each box holds an event while it is shown. The first ends after one second and the second
  // after three, so one event is left after 2000 ms and none after 4000.
  const size_t events = gRecords.openEvents;
  ASSERT_EQ(gPostManager.ShowPostInfoBox(u"One", u"first", 1, nullptr), EFI_SUCCESS);
  ASSERT_EQ(gPostManager.ShowPostInfoBox(u"Two", u"second", 3, nullptr), EFI_SUCCESS);
  EXPECT_TRUE(Shows(u"second"));
  AdvanceMs(2000);
  EXPECT_EQ(gRecords.openEvents, events + 1);
  AdvanceMs(2000);
  EXPECT_EQ(gRecords.openEvents, events);
}

TEST_F(PostBoxes, AnInformationBoxThatEndsGivesBackOnlyWhatItStillCovers) {
  const std::u16string across(100, u'=');
  for (const BootFlowState state : {BootFlowState::Running, BootFlowState::GraphicalSetup}) {
    gBoot.state = state;
    ClearTextScreen();
    DrawText(0, 0, u"there before", kPlainAttribute);
    MarkRowsDirty(0, 0);
    ASSERT_EQ(gPostManager.ShowPostInfoBox(u"Note", u"Ends by itself", 1, nullptr), EFI_SUCCESS);
    ASSERT_TRUE(Shows(u" Note ")) << ScreenText();
    // From here on the screen changes while the box is up. Row 1 lies outside the box and row 15
    // crosses it, so when the box ends it must not put back the older contents of row 15.
    DrawText(0, 1, u"drawn after it", kPlainAttribute);
    DrawText(0, 15, across, kPlainAttribute);  // Through the middle of the box.
    MarkRowsDirty();
    FlushScreen();
    // Longer than the box's one second, so its timer has ended it before the screen is read.
    AdvanceMs(1500);
    FlushScreen();
    EXPECT_TRUE(Shows(u"there before") && Shows(u"drawn after it") && Shows(across)) << ScreenText();
    EXPECT_FALSE(Shows(u" Note ")) << ScreenText();
  }
}

// A character that the kind does not allow is dropped without ending the input: "1a!2" gives "12".
// The filter refuses only the dot, so "a.b!" gives "ab!".
TEST_F(PostBoxes, TextBoxTakesWhatItsKindAllows) {
  const auto noDots = [](size_t, char16_t character, const char16_t*) EFIAPI { return character != u'.'; };
  const struct {
    TextInputKind kind;
    std::u16string typed, result;
  } cases[] = {
      {TextInputKind::Digits, u"1a!2", u"12"},           {TextInputKind::Letters, u"k1 m-", u"km"},
      {TextInputKind::LettersAndDigits, u"a_1+", u"a1"}, {TextInputKind::Filtered, u"a.b!", u"ab!"},
      {TextInputKind::Any, u"1 ü!long", u"1 ü!"},
  };
  for (const auto& c : cases) {
    // Room for the four characters of `MaxLength` and the terminator. Of "1 ü!long" the first four
    // are taken and the rest is ignored.
    char16_t text[5] = u"";
    TEXT_BOX_ITEM item{String(u"Code"), 4, c.kind, false, text};
    TextUser([&] { status = gPostManager.ShowPostTextBox(gEngineStrings, HiiId(Str::Warning), &item, 1, noDots); })
        .Type(c.typed)
        .Press(kEnter);
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(PostBoxes, TextBoxStoresAllItsFieldsOrNone) {
  char16_t name[9] = u"root", secret[9] = u"";
  TEXT_BOX_ITEM items[] = {{String(u"Name"), 8, TextInputKind::Any, false, name},
                           {String(u"Secret"), 8, TextInputKind::Any, true, secret}};
  // Escape comes first and must leave both texts alone, so that the round with Enter starts from
  // "root" again.
  for (const KeyChord last : {kEscape, kEnter}) {
    TextUser user(
        [&] { status = gPostManager.ShowPostTextBox(gEngineStrings, HiiId(Str::Warning), items, 2, nullptr); });
    // Backspace and "f" turn "root" into "roof". Enter in a field that is not the last moves on,
    // so "abc" goes into the secret, which shows stars.
    user.Press(kBackspace).Type(u"f\nabc");
    EXPECT_TRUE(Shows(u"Name [roof    ]") && Shows(u"Secret [***     ]")) << ScreenText();
    user.Press(last);
    const bool entered = last.character == CHAR_CARRIAGE_RETURN;
    EXPECT_EQ(status, entered ? EFI_SUCCESS : EFI_ABORTED);
    EXPECT_EQ(std::u16string(name) + secret, entered ? u"roofabc" : u"root");
    EXPECT_FALSE(Shows(u"Secret"));
  }
  // Begins with "roof" and "abc". Tab leads to the secret, which gets the "d", and Tab with Shift
  // back to the name, which gets the "s". The first Enter then moves on to the secret and the
  // second ends the box.
  TextUser([&] { status = gPostManager.ShowPostTextBox(gEngineStrings, HiiId(Str::Warning), items, 2, nullptr); })
      .Press(kTab)
      .Type(u"d")
      .Press(kShiftTab)
      .Type(u"s")
      .Press(kEnter)
      .Press(kEnter);
  EXPECT_EQ(std::u16string(name) + secret, u"roofsabcd") << "Tab moves on and Tab with shift back";
  items[1].MaxLength = 200;
  EXPECT_EQ(DisplayTextBox(gEngineStrings, HiiId(Str::Warning), items, 2, nullptr), EFI_UNSUPPORTED);
  // The length is still too large, so this also shows that a missing text is reported first.
  items[1].Text = nullptr;
  EXPECT_EQ(DisplayTextBox(gEngineStrings, HiiId(Str::Warning), items, 2, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(PostBoxes, PopupMenuMovesOverWhatCannotBePicked) {
  // Only items 2 and 4 can be reached with the arrows. Item 1 is hidden, the empty item 3 is a
  // separator, item 5 gives the menu a key that aborts it and is not shown, and items 0 and 6 are
  // shown but disabled.
  POST_MENU_ITEM items[] = {
      {.Text = String(u"Off"), .HotKey = CharKey(u'o'), .Kind = MenuItemKind::Disabled},
      {.Text = POST_MENU_ITEM::kHidden, .HotKey = ScanKey(SCAN_F3)},
      {.Text = String(u"Disk")},
      {},
      {.Text = String(u"Network"), .HotKey = CharKey(u'n')},
      {.Text = String(u"Unseen"), .HotKey = CharKey(u'q'), .Kind = MenuItemKind::AbortKey},
      {.Text = String(u"Floppy"), .Kind = MenuItemKind::Disabled},
  };
  // A start that cannot be picked moves to item 2. Up from there passes 1 and 0, goes round and
  // passes 6 and 5 before it stops at 4. A hot key picks at once, also for the hidden item, but
  // not for a disabled one. An aborted menu still reports the item it stood on: from 4, Down goes
  // round to 2, and Escape then leaves 2.
  const struct {
    const char* what;
    uint16_t start;
    std::vector<KeyChord> keys;
    EFI_STATUS status;
    uint16_t selection;
  } cases[] = {
      {"a disabled start", 0, {kEnter}, EFI_SUCCESS, 2},
      {"a start past the end", 99, {kEnter}, EFI_SUCCESS, 2},
      {"down over the separator", 2, {kDown, kEnter}, EFI_SUCCESS, 4},
      {"up wraps over both disabled items", 2, {kUp, kEnter}, EFI_SUCCESS, 4},
      {"a menu has no pages", 2, {ScanKey(SCAN_PAGE_DOWN), kEnter}, EFI_SUCCESS, 2},
      {"hot keys", 2, {CharKey(u'o'), CharKey(u'n')}, EFI_SUCCESS, 4},
      {"a hidden item's hot key", 2, {ScanKey(SCAN_F3)}, EFI_SUCCESS, 1},
      {"the abort key", 4, {CharKey(u'q')}, EFI_ABORTED, 4},
      {"Escape", 4, {kDown, kEscape}, EFI_ABORTED, 2},
  };
  for (const auto& c : cases) {
    uint16_t selection = c.start;
    TextUser user([&] {
      status = gPostManager.ShowPostPopupMenu(nullptr, HiiId(Str::SelectBootDevice), HiiId(Str::BootMenuHelp), items,
                                              std::size(items), &selection);
    });
    EXPECT_TRUE(Shows(u"Floppy") && Shows(u"ESC to boot using defaults") && !Shows(u"Unseen")) << ScreenText();
    for (const KeyChord key : c.keys) user.Press(key);
    EXPECT_TRUE(user.Ended()) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(selection, c.selection) << c.what;
  }
  uint16_t selection = 0;
  // The first two items are the disabled and the hidden one, so there is nothing to stand on. A
  // menu without items is a wrong argument instead.
  EXPECT_EQ(DisplayPopupMenu(nullptr, 0, 0, items, 2, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(DisplayPopupMenu(nullptr, 0, 0, items, 0, &selection), EFI_INVALID_PARAMETER);
}

TEST_F(PostBoxes, LongMenuScrollsAndShowsWhatACallbackChanged) {
  std::vector<POST_MENU_ITEM> items(40);
  for (size_t i = 0; i < items.size(); ++i) items[i].Text = String(Format(u"Item %02d", i));
  // The callback cannot capture, so it gets the items' address through the context. The vector
  // must not grow after this, or the address would no longer be valid.
  items.back().Context = reinterpret_cast<uintptr_t>(items.data());
  items.back().OnPicked = [](uint64_t context, void*, uint16_t* index, uint8_t)
                              EFIAPI { reinterpret_cast<POST_MENU_ITEM*>(context)[*index].Text = HiiId(Str::Enabled); };
  uint16_t selection = 0;
  // The test reads what the menu shows, not what it returns.
  TextUser user([&] { (void)DisplayPopupMenu(nullptr, 0, 0, items.data(), items.size(), &selection); });
  // The menu has room for 19 lines, here 00 to 18. Up from the first goes round to item 39, and
  // the lines are then 21 to 39.
  EXPECT_TRUE(Shows(u"Item 18") && !Shows(u"Item 19") && Shows(u"▼")) << ScreenText();
  user.Press(kUp);
  EXPECT_TRUE(Shows(u"Item 21") && !Shows(u"Item 20")) << ScreenText();
  // An item with a callback does not end the menu. The callback changes the item's text, and the
  // menu draws it again, still selected.
  EXPECT_FALSE(user.Press(kEnter).Ended());
  EXPECT_EQ(AttributeOf(u"Enabled"), EFI_WHITE);
}

}  // namespace
}  // namespace engine
