/*
 * Runs the text-mode setup application against scripted keys and clicks, then checks the console
 * text, the cached variables and globals such as gSave. A test publishes its own questions through
 * Open or picks an existing form through OpenAt; both end with an application on one page and a
 * user whose loop draws it and feeds it input. Typed keys pass through that loop, while writes
 * through Cached() go straight to the cache. Forms, defaults and cache must be ready before the
 * application is created, because it starts from the index of a parsed page.
 */
#include "engine/forms/textui/setup_app.h"

#include <gmock/gmock.h>

#include "engine/core/drive_security.h"
#include "engine/core/passwords.h"
#include "engine/core/screen/layout.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/settings/save.h"
#include "engine/core/version.h"
#include "engine/forms/control_values.h"
#include "engine/forms/parser.h"
#include "engine/forms/textui/front_end_handlers.h"
#include "platform/hii.h"
#include "platform/ifr_builder.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;
using testing::ElementsAre;

constexpr EFI_GUID kFormSet = "0C5E2A41-7B93-4D68-A1F0-3E8D9B6C2754"_guid;
constexpr Variable kValues{u"Values", kFormSet};
constexpr size_t kValuesSize = 64;
constexpr uint8_t kFocus = EFI_TEXT_ATTR(EFI_WHITE, EFI_LIGHTGRAY);

/// A help text that a search for its prompt does not find.
std::u16string About(std::u16string prompt) {
  // The prompt is a copy, so the caller's string keeps its case. "Speed" gives "About SPEED",
  // which lets a test tell the help text of the focused row from the row itself.
  WideUpperCase(prompt);
  return u"About " + prompt;
}

/// Runs the application over the board's forms and one more, whose questions a test writes.
class TextSetup : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    // The variable has to exist before OpenAt builds the cache. Its 64 zero bytes are the starting
    // value of the questions that Open publishes, unless a test writes others first.
    EXPECT_EQ(kValues.Write(std::vector<uint8_t>(kValuesSize)), EFI_SUCCESS);
  }

  static EFI_STRING_ID S(const std::u16string& text) { return NewStringAllLanguages(gEngineStrings, text); }

  /// Its id is its offset plus 1.
  static ifr::Question At(uint16_t offset, const std::u16string& prompt, uint8_t width = 1, uint8_t flags = 0) {
    // Offset 0 gets id 1, because 0 is not a valid question id in IFR. Conditions name questions
    // by this id: Equals(5, 0) asks about the question at offset 4. The leading 1 in the storage
    // is the store that Open declares.
    return {static_cast<EFI_QUESTION_ID>(offset + 1), {1, offset, width}, S(prompt), S(About(prompt)), flags};
  }

  TextUser& Open(
      const ifr::Builder::Body& questions, const ifr::Builder::Body& subpage = [] {}) {
    f.FormSet(kFormSet, S(u"Tests"), 0, [&] {
      f.EfiVarStore(1, kValues, kValuesSize);
      f.Form(1, S(u"Tests"), questions);
      f.Form(2, S(u"Subpage"), subpage);
    });
    auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    const auto list = MakePackageList(kFormSet, {f.Package()});
    // The form package joins the handle on which S creates its strings, so the string ids in the
    // questions resolve there. This must come before OpenAt, which parses what the database holds.
    EXPECT_EQ(database->UpdatePackageList(database, gEngineStrings,
                                          reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data())),
              EFI_SUCCESS);
    return OpenAt(kFormSet, 1);
  }

  TextUser& OpenAt(const EFI_GUID& formSet, EFI_FORM_ID form) {
    EXPECT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
    EXPECT_EQ(LoadDefaults(), EFI_SUCCESS);
    EXPECT_EQ(BuildVarCache(&Caches().standardDefaults), EFI_SUCCESS);
    InvokeHook(Hook::BeforePagesBuilt);
    // This flag is a global and outlives a test, so it is cleared here to give each opening the
    // same start.
    gDateTimeHandlersInstalled = false;
    ApplyScreenLayout();
    FormatTitleVersionStrings();
    // The lookup result is dereferenced unchecked, so the form must be among those just parsed.
    app.emplace(FindPageByFormSetAndFormId(formSet, form)->index);
    // The loop reaches the application through the fixture in each round, so a test may replace
    // app while the user exists. The user is declared after app and is therefore destroyed before
    // it.
    return user.emplace([this] {
      for (Action action; !app->WantsToExit();) {
        // The tests read the screen that it draws.
        (void)app->Draw();
        FlushScreen();
        // An input that the page refuses changes nothing; the tests read what the inputs changed.
        (void)app->HandleAction(Input::Next(action));
        // Clicks are handed over after an input has been handled, and the exchange empties the
        // list first, so a click is delivered once.
        for (const Action::Pointer pointer : std::exchange(clicks, {})) (void)app->HandleAction(pointer);
      }
    });
  }

  /// Moves the focus down to the row with that prompt.
  TextUser& GoTo(std::u16string_view prompt) {
    // Down alone is enough because the focus wraps from the last row to the first. The limit of 40
    // presses turns a prompt that cannot take the focus into a failed expectation instead of an
    // endless loop.
    for (int i = 0; i < 40 && AttributeOf(prompt) != kFocus; ++i) user->Press(kDown);
    EXPECT_EQ(AttributeOf(prompt), kFocus) << ScreenText();
    return *user;
  }

  // The result is a view into the cache, so WriteAt on it changes a value without any of the
  // checks that typed input goes through.
  static MutableBytes Cached() { return CachedVariable(FindVariableByName(kValues.name, kFormSet).value()); }
  template <typename T>
  static T Value(size_t offset) {
    return ReadAt<T>(Cached(), offset).value();
  }

  ifr::Builder f;
  std::optional<SetupApp> app;
  std::optional<TextUser> user;
  std::vector<Action::Pointer> clicks;
};

TEST_F(TextSetup, TabsWrapAndEscapeReturnsFromASubmenu) {
  OpenAt(kMainFormSetGuid, HiiId(kMainTabForms[0]));
  const auto form = [this] { return BoardFormId{GetPageRecord(app->CurrentPage())->formId}; };
  // Left from the first tab wraps to the last. Two presses of Right then pass the first tab and
  // stop on the second.
  user->Press(kLeft);
  EXPECT_EQ(form(), std::end(kMainTabForms)[-1]);
  user->Press(kRight, 2);
  EXPECT_EQ(form(), kMainTabForms[1]);

  // Right must not switch tabs inside a submenu: the password page is still shown, and Escape
  // leads back to the tab it was opened from.
  GoTo(u"Security").Press(kEnter).Press(kRight);
  EXPECT_TRUE(Shows(u"Administrator Password"));
  user->Press(kEscape);
  EXPECT_EQ(form(), kMainTabForms[1]);
}

TEST_F(TextSetup, ALongTabStripIsShownAScreenfulAtATime) {
  OpenAt(kMainFormSetGuid, HiiId(kMainTabForms[0]));
  for (const uint16_t form : {HiiId(kMainTabForms[2]), HiiId(kMainTabForms[5])}) {
    const PAGE_RECORD* page = FindPageByFormSetAndFormId(kMainFormSetGuid, form);
    SetStringAllLanguages(page->handle, page->title, Format(u"A title that goes on and on %x", form));
  }
  // The presses add up to 1, 5 and 8 from the first tab, the last group wrapping back to the first
  // screenful. An arrow stands just at the end where more tabs are hidden, so the middle strip
  // starts with ◄ and ends with plain "Exit".
  const struct {
    int presses;
    std::u16string_view first, last;
  } steps[] = {{1, u"  My Favorites  Main", u"►"},
               {4, u"◄ A title that goes on and on 271F  Tool  Exit", u"Exit"},
               {3, u"  My Favorites", u"►"}};
  for (const auto& step : steps) {
    user->Press(kRight, step.presses);
    const std::u16string strip = gConsole.Row(1);
    EXPECT_TRUE(strip.starts_with(step.first) && strip.ends_with(step.last)) << Narrow(strip);
  }
  user->Press(kRight);
  GoTo(u"Security").Press(kEnter);
  const std::u16string strip = gConsole.Row(1);
  // The first character that is not blank sits four from the end, which is the length of "Main",
  // so no other title is on the row.
  EXPECT_TRUE(strip.ends_with(u" Main") && strip.find_first_not_of(u' ') == strip.size() - 4)
      << "a page under a tab shows that tab alone, in its place: " << Narrow(strip);
}

TEST_F(TextSetup, OptionsAreSteppedAndPickedAndConditionsFollow) {
  const ifr::Option speeds[] = {{S(u"Slow"), 0x10000}, {S(u"Fair"), 0x20000}, {S(u"Fast"), 0x30000}};
  Open([&] {
    f.Subtitle(S(u"A heading"));
    f.Text(S(u"A fact"), S(u"its value"));
    f.OneOf(At(0, u"Speed", 4), speeds, [&] { f.Default(0x20000, 4); });
    f.Checkbox(At(4, u"Expert", 1, EFI_IFR_FLAG_RESET_REQUIRED));
    // Id 5 is Expert, at offset 4. While it is off, Risky is grayed and Secret is hidden; turning
    // it on must bring Secret onto the screen.
    f.GrayOutIf(ifr::Equals(5, 0), [&] { f.Checkbox(At(5, u"Risky")); });
    f.SuppressIf(ifr::Equals(5, 0), [&] { f.Checkbox(At(6, u"Secret")); });
    f.Checkbox(At(7, u"Fixed", 1, EFI_IFR_FLAG_READ_ONLY));
  });
  EXPECT_TRUE(Shows(u"A heading") && Shows(u"A fact") && Shows(u"its value") && Shows(About(u"Speed")) &&
              !Shows(u"Secret"))
      << ScreenText();
  EXPECT_NE(Value<uint32_t>(0), 0u) << "a value that no option has is repaired";
  // Starting from Fast, the last option, "+" has to wrap to Slow. The "-" that follows wraps back
  // to Fast, and the list opened after it is left with Escape, which drops the move made there.
  WriteAt<uint32_t>(Cached(), 0, 0x30000);
  user->Type(u"+");
  EXPECT_EQ(Value<uint32_t>(0), 0x10000u);
  user->Type(u"-\n").Press(kUp).Press(kEscape);
  EXPECT_EQ(Value<uint32_t>(0), 0x30000u);
  user->Press(kEnter).Press(kUp).Press(kEnter);
  EXPECT_TRUE(Shows(u"[Fair]"));

  EXPECT_EQ(AttributeOf(u"Risky"), EFI_TEXT_ATTR(EFI_DARKGRAY, EFI_LIGHTGRAY));
  // Two presses of Down go from Speed over Expert to Fixed, because the grayed Risky is skipped. A
  // read-only question takes the focus but refuses both keys and asks for no reset.
  user->Press(kDown, 2).Type(u"+\n");
  EXPECT_EQ(AttributeOf(u"Fixed"), kFocus);
  EXPECT_FALSE(Value<bool>(7) || gSave.resetPending);
  user->Press(kUp).Type(u"+");
  EXPECT_TRUE(Value<bool>(4) && gSave.resetPending);
  EXPECT_TRUE(Shows(u"Secret"));
}

TEST_F(TextSetup, AValueThatNoOptionHasIsRepairedOnlyOnceItIsShown) {
  const ifr::Option sizes[] = {{S(u"Small"), 4}, {S(u"Large"), 8}};
  std::vector<uint8_t> stored(kValuesSize);
  stored[40] = 99;
  // The value 99 is written before Open so that it gets into the cache. Size is row 41 and lies
  // below the first screenful, so it stays 99 until Up wraps to the last row; then it becomes 4,
  // the first option.
  EXPECT_EQ(kValues.Write(stored), EFI_SUCCESS);
  Open([&] {
    for (uint16_t row = 0; row < 40; ++row) f.Checkbox(At(row, Format(u"Row %02d", row)));
    f.OneOf(At(40, u"Size"), sizes);
  });
  EXPECT_EQ(Value<uint8_t>(40), 99) << "measured, but not shown";
  user->Press(kUp);
  EXPECT_TRUE(Shows(u"[Small]"));
  EXPECT_EQ(Value<uint8_t>(40), 4);
}

TEST_F(TextSetup, AnOrderedListKeepsItsMovesEvenAfterEscape) {
  const ifr::Option entries[] = {{S(u"One"), 0x101}, {S(u"Two"), 0x202}, {S(u"Three"), 0x303}};
  // Three starts in front and the keys bring it to the back, so 0x303, 0x101, 0x202 becomes 0x101,
  // 0x202, 0x303. The 0xEEEE lies just past the three entries and shows whether a move writes
  // beyond the list.
  EXPECT_EQ(kValues.WriteAs(std::array<uint16_t, kValuesSize / 2>{0x303, 0x101, 0x202, 0xEEEE}), EFI_SUCCESS);
  Open([&] { f.OrderedList(At(0, u"Order", 2), entries); });
  user->Type(u"\n+---").Press(kEscape);
  EXPECT_THAT((Value<std::array<uint16_t, 4>>(0)), ElementsAre(0x101, 0x202, 0x303, 0xEEEE));
}

TEST_F(TextSetup, NumbersAreTypedSteppedAndKeptInRange) {
  const auto numeric = [&](const ifr::Question& question, uint8_t display, ifr::Range range) {
    // The opcode is built alone in a second builder so that its display bits can be changed. It is
    // then copied without the package header, which would be stray bytes in the middle of a form.
    ifr::Builder plain;
    plain.Numeric(question, range);
    auto package = plain.Package();
    const MutableBytes opcode = MutableBytes(package).subspan(sizeof(EFI_HII_PACKAGE_HEADER));
    // Just the display bits are replaced; the rest of Flags, which includes the width of the
    // number, has to stay.
    opcode[offsetof(EFI_IFR_NUMERIC, Flags)] = (opcode[offsetof(EFI_IFR_NUMERIC, Flags)] & ~EFI_IFR_DISPLAY) | display;
    f.Write(opcode);
  };
  Open([&] {
    // From 9 a step of 3 would reach 12, past the maximum, so "+" leaves 9. Four times "-" goes 6,
    // 3, 0 and then stays at 0.
    numeric(At(0, u"Stepped"), EFI_IFR_DISPLAY_UINT_DEC, {0, 10, 3});
    // The minimum is stored as the byte 0xEC, which is -20 when read as signed. Two steps down
    // from 0 give -10, or 0xF6. Typing 261 must be refused, although cut to one byte it would be 5
    // and in range.
    numeric(At(1, u"Signed"), EFI_IFR_DISPLAY_INT_DEC, {static_cast<uint8_t>(-20), 20, 5});
    // The letter g is no hexadecimal digit and is ignored, so "aBg" stores 0xAB. Emptying the
    // field and pressing Enter stores 0x10, the minimum.
    numeric(At(2, u"Hex", 2), EFI_IFR_DISPLAY_UINT_HEX, {0x10, 0xFFF, 1});
    // The maximum is 2^64 - 1, so "+" must not wrap to 0, and typing 2^64 must be refused rather
    // than overflow.
    numeric(At(8, u"Huge", 8), EFI_IFR_DISPLAY_UINT_DEC, {0, UINT64_MAX, 1});
  });
  // The cases run on one page in this order, and some start from the value that the case before
  // them left.
  const struct {
    std::u16string prompt, keys;
    size_t offset, width;
    uint64_t stored;
    std::u16string shown;
    bool refused = false;
  } cases[] = {
      {u"Stepped", u"9x\n+", 0, 1, 9, u"9"},
      {u"Stepped", u"----", 0, 1, 0, u"0"},
      {u"Stepped", u"7\n11\n", 0, 1, 7, u"7", true},
      {u"Signed", u"--", 1, 1, 0xF6, u"-10"},
      {u"Signed", u"261\n", 1, 1, 0xF6, u"-10", true},
      {u"Signed", u"\b\b\b-3\n", 1, 1, 0xFD, u"-3"},
      {u"Hex", u"aBg\n", 2, 2, 0xAB, u"AB"},
      {u"Hex", u"\b\b\n", 2, 2, 0x10, u"10"},
      {u"Huge", u"18446744073709551615\n+\n", 8, 8, UINT64_MAX, u"18446744073709551615"},
      {u"Huge", u"18446744073709551616\n", 8, 8, UINT64_MAX, u"18446744073709551615", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.prompt + u": " + c.keys));
    GoTo(c.prompt).Type(c.keys);
    EXPECT_EQ(gConsole.Shows(u"Invalid Input Range"), c.refused);
    // The message takes the keys while it is open, so it must be closed before the next case moves
    // the focus.
    if (c.refused) user->Press(kEnter);
    EXPECT_EQ(NumberIn(Cached().subspan(c.offset, c.width)), c.stored);
    // The blank after the value matters: without it, "9" would also match a longer number that
    // begins with 9.
    EXPECT_TRUE(Shows(Format(u"%-37s%s ", c.prompt, c.shown)));
  }
  GoTo(u"Stepped").Type(u"4").Press(kDown);
  EXPECT_EQ(Value<uint8_t>(0), 4) << "leaving the row commits";
}

TEST_F(TextSetup, AValueOnATimerIsReadAgainUnlessItIsBeingTyped) {
  Open([&] { f.Numeric(At(0, u"Fan speed"), {0, 99}, [&] { f.Write(ifr::Op(EFI_IFR_REFRESH_OP, uint8_t{1})); }); });
  // Writes the variable itself and not the cache, so the new value can reach the page just by
  // being read again.
  const auto store = [](uint8_t value) {
    std::vector<uint8_t> stored(kValuesSize);
    stored[0] = value;
    EXPECT_EQ(kValues.Write(stored), EFI_SUCCESS);
  };
  const auto shown = [](std::u16string_view value) { return Shows(Format(u"%-37s%s ", u"Fan speed", value)); };
  store(42);
  // The refresh interval is one second, so 1500 ms holds at least one refresh.
  user->RunFor(1500);
  EXPECT_TRUE(shown(u"42"));
  // The 7 is typed but not committed. A refresh must neither replace it on the screen nor put 43
  // in the cache, which keeps 42 until Enter stores 7.
  user->Type(u"7");
  store(43);
  user->RunFor(1500);
  EXPECT_TRUE(shown(u"7"));
  EXPECT_EQ(Value<uint8_t>(0), 42);
  user->Press(kEnter);
  EXPECT_EQ(Value<uint8_t>(0), 7);
}

TEST_F(TextSetup, AnActionLeavesAResetPendingAndAPolledOneCallsItsDriverOnTheTimer) {
  FormDriver driver;
  const auto text = [&](const std::u16string& string) { return driver.AddString(string); };
  driver.PublishForm([&](ifr::Builder& b) {
    b.Checkbox({2, {FormDriver::kStore, 0, 1}, text(u"Switch")});
    // Switch holds 0 or 1, so the comparison with 11 is false and Poll stays visible.
    b.SuppressIf(ifr::Equals(2, 11), [&] { b.Action({3, {}, text(u"Poll"), 0, EFI_IFR_FLAG_CALLBACK}); });
    b.Action({4, {}, text(u"Apply"), 0, EFI_IFR_FLAG_RESET_REQUIRED | EFI_IFR_FLAG_CALLBACK});
  });
  OpenAt(driver.guid, 1);
  const auto changes = [&](EFI_QUESTION_ID question) {
    return std::count_if(driver.calls.begin(), driver.calls.end(), [&](const FormDriver::Call& call) {
      return call.question == question && call.action == EFI_BROWSER_ACTION_CHANGING;
    });
  };
  // No key is pressed here, so the calls for Poll come from the timer. The lower bound leaves room
  // for timing, while Apply must not be called before it is chosen.
  user->RunFor(1000);
  EXPECT_GE(changes(3), 5);
  EXPECT_EQ(changes(4), 0);
  EXPECT_FALSE(gSave.resetPending);
  GoTo(u"Apply").Press(kEnter);
  EXPECT_EQ(changes(4), 1);
  EXPECT_TRUE(gSave.resetPending);
}

TEST_F(TextSetup, OnlyAChangeThatStandsAsksForItsReset) {
  FormDriver driver;
  constexpr EFI_QUESTION_ID kNeedsReset = 1, kPlain = 2;
  driver.PublishForm([&](ifr::Builder& b) {
    ifr::Question needsReset = FormDriver::At(kNeedsReset, 0, 1, EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED),
                  plain = FormDriver::At(kPlain, 1, 1, EFI_IFR_FLAG_CALLBACK);
    needsReset.prompt = driver.AddString(u"Needs reset");
    plain.prompt = driver.AddString(u"Plain");
    b.Checkbox(needsReset);
    b.Checkbox(plain);
  });
  OpenAt(driver.guid, 1);
  const auto failing = [](EFI_BROWSER_ACTION action) {
    // The action is captured by value because the returned handler is called long after failing()
    // has returned.
    return [action](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST&) {
      return call.action == action ? EFI_DEVICE_ERROR : EFI_SUCCESS;
    };
  };
  const FormDriver::Handler taking = [](const FormDriver::Call&, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST&) {
    return EFI_SUCCESS;
  };
  const struct {
    const char* what;
    std::u16string prompt;
    FormDriver::Handler answer;
    bool stands, resets;
  } cases[] = {
      {"taken", u"Needs reset", taking, true, true},
      {"refused in CHANGING", u"Needs reset", failing(EFI_BROWSER_ACTION_CHANGING), false, false},
      {"failed in CHANGED", u"Needs reset", failing(EFI_BROWSER_ACTION_CHANGED), false, false},
      {"no reset required", u"Plain", taking, true, false},
  };
  const auto values = [&] { return CachedVariable(driver.StorageIndex()); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One 16-bit write clears both checkboxes, at offsets 0 and 1, so "+" ticks a box in each
    // case. The flag below is cleared too, since the first case raises it.
    WriteAt<uint16_t>(values(), 0, 0);
    gSave.resetPending = false;
    driver.onCallback = c.answer;
    GoTo(c.prompt).Type(u"+");
    // A refusal in CHANGING and a failure in CHANGED must both end with the old 0 in the cache and
    // no reset pending.
    EXPECT_EQ(values()[c.prompt == u"Plain" ? 1 : 0], c.stands);
    EXPECT_EQ(gSave.resetPending, c.resets);
  }
}

TEST_F(TextSetup, TheClockIsSteppedAcrossMonthEnds) {
  // The question has no variable behind it; EFI_QF_STORAGE_TIME makes it work on the clock, which
  // each case sets first.
  Open([&] { f.DateTime(EFI_IFR_DATE_OP, {1, {}, S(u"Date")}, EFI_QF_STORAGE_TIME); });
  // Three tabs, or two and an Enter, bring the focus back to the month for the next case. A month
  // down from 03/31/2021 gives 02/28, a month up from 01/31/2020 gives 02/01, and a year down from
  // 02/29/2020 gives 02/28/2019. The year stops at 2099, and day 30 is not taken in February.
  const struct {
    EFI_TIME from;
    std::u16string keys, shown;
  } cases[] = {
      {{2021, 3, 31}, u"-\t\t\t", u"[Sunday 02/28/2021]"},   {{2020, 1, 31}, u"+\t\t\t", u"[Saturday 02/01/2020]"},
      {{2020, 2, 29}, u"\t\t-\t", u"[Thursday 02/28/2019]"}, {{2099, 12, 31}, u"\t\t+\t", u"[Thursday 12/31/2099]"},
      {{2023, 1, 1}, u"\t\t2024\n", u"[Monday 01/01/2024]"}, {{2000, 2, 24}, u"\t30\t\t", u"[Thursday 02/24/2000]"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(gRT->SetTime(&c.from), EFI_SUCCESS);
    user->Type(c.keys);
    EXPECT_TRUE(Shows(c.shown));
  }
}

TEST_F(TextSetup, DatesAndTimesInAVariableReachTheCacheAlsoWithTheMakersHandlers) {
  Open([&] {
    f.DateTime(EFI_IFR_TIME_OP, At(0, u"Alarm"), EFI_QF_STORAGE_NORMAL);
    f.DateTime(EFI_IFR_DATE_OP, At(4, u"Expiry"), EFI_QF_STORAGE_NORMAL);
  });
  // "-" takes the hour from 0 to 23, typing 123 leaves 23 minutes, and the 45 seconds are dropped
  // by Escape.
  user->Type(u"-\t123\t45").Press(kEscape);
  EXPECT_THAT((Value<std::array<uint8_t, 3>>(0)), ElementsAre(23, 23, 0));
  user->Type(u"99").Press(kDown);
  EXPECT_TRUE(Shows(u"[23:23:00]"));

  InstallDateTimeHandlers();
  // The year is stored low byte first: 1789 is 6 * 256 + 253, giving the bytes 253, 6, then month
  // 7 and day 14. The cache must take it even though the screen does not show that year.
  user->Type(u"07\n14\n1789\n");
  EXPECT_THAT((Value<std::array<uint8_t, 4>>(4)), ElementsAre(1789 % 256, 1789 / 256, 7, 14));
  EXPECT_FALSE(Shows(u"1789"));
}

TEST_F(TextSetup, AStringIsEditedInAPopup) {
  Open([&] { f.String(At(0, u"Name"), 2, 30); });
  user->Type(u"\nx\n");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  // The first Enter closes the message and the second opens the editor. The next edit ends with
  // Escape and must leave "maké" in the cache.
  user->Type(u"\n\nmaké\n");
  user->Type(u"\n\b\bore").Press(kEscape);
  EXPECT_EQ(TextIn(Cached()), u"maké");
  // The editor opens with the four characters already stored, so 26 of the 30 typed ones fit under
  // the maximum of 30.
  user->Type(u"\n" + std::u16string(30, u'!') + u"\n");
  EXPECT_EQ(TextIn(Cached()), u"maké" + std::u16string(26, u'!'));
}

TEST_F(TextSetup, AnotherDriversPasswordIsKeptAsTyped) {
  Open([&] { f.Password(At(0, u"Key"), 3, 8); });
  // The three attempts are an empty entry, one below the minimum of 3, and a confirmation that
  // differs in case. None of them may reach the cache.
  for (const auto& [keys, message] : {std::pair(u"\n\n", u"Invalid Password"),
                                      {u"\nab\n", u"Invalid Input Range"},
                                      {u"\nabc\nABC\n", u"Invalid Password"}}) {
    user->Type(keys);
    EXPECT_TRUE(Shows(message));
    user->Press(kEnter);
  }
  EXPECT_EQ(TextIn(Cached()), u"");
  user->Type(u"\nabc");
  EXPECT_TRUE(Shows(u"Create New Password") && Shows(u"│*** ")) << ScreenText();
  user->Type(u"\nabc\n");
  EXPECT_EQ(TextIn(Cached()), u"abc");
}

TEST_F(TextSetup, TheSetupPasswordIsSetCheckedAndCleared) {
  OpenAt(kMainFormSetGuid, HiiId(kMainTabForms[1]));
  // The first Enter opens the submenu and the second the password entry. The confirmation differs
  // from the password in case and is accepted, so unlike another driver's password this one
  // ignores case.
  GoTo(u"Security").Type(u"\n\nSecret1\nSECRET1\n");
  EXPECT_TRUE(IsStoredPassword(ReadPasswordVariable()->AdministratorPassword, u"secret1"));
  EXPECT_FALSE(IsInOlderForm(ReadPasswordVariable()->AdministratorPassword));
  user->Type(u"\nwrong\n");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  // After the message is closed and the old password given, an empty new password asks whether to
  // clear it. Escape there must not clear it: the password is still installed after one more Enter
  // and gone after the next.
  user->Type(u"\n\nsecret1\n\n");
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  user->Press(kEscape).Type(u"\n");
  EXPECT_TRUE(GetInstalledPasswords().administrator);
  user->Press(kEnter);
  EXPECT_FALSE(GetInstalledPasswords().administrator);
}

TEST_F(TextSetup, ADrivePasswordGoesToTheDriveAlone) {
  OpenAt(kMainFormSetGuid, HiiId(kMainTabForms[1]));
  SelectDrive(0);
  const auto onDrive = [](const CONTROL_RECORD& control) {
    return control.Is(ControlType::Password) && control.variable == Var::DriveSecurity;
  };
  // Opens the page that holds the drive's password directly. The user's loop picks up the replaced
  // application, and the short run lets it draw before keys arrive.
  app.emplace(FindIf(Model().controls, onDrive)->page);
  user->RunFor(200);
  user->Type(u"\nabc\nabc\n");
  EXPECT_TRUE(GetDriveEntry(0)->Status() & DRIVE_SECURITY_PROTOCOL::kEnabled) << ScreenText();
  // The drive reports its password as enabled while the cached record still starts with 0, so the
  // typed text has not been left in the variable.
  EXPECT_EQ(ReadAt<DRIVE_SECURITY_RECORD>(CachedVariable(Var::DriveSecurity))->UserPassword[0], 0);

  user->Type(u"\nabd\n");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  user->Type(u"\n\nabc\nnew\n");
  // The drive is queried between the new password and its confirmation; the change then has to be
  // reported as failed.
  QueryDriveSecurity();
  user->Type(u"new\n");
  EXPECT_TRUE(Shows(u"The password could not be changed."));
}

TEST_F(TextSetup, ALongPageScrollsAndWraps) {
  Open([&] {
    for (uint16_t row = 0; row < 60; ++row) f.Checkbox(At(row, Format(u"Row %02d", row)));
  });
  // A screenful is 26 rows. Each step names the row at an edge of the window and its neighbour
  // just outside: Page Down from row 0 shows rows 26 to 51 with the focus on 51, and one more Down
  // scrolls to 27 to 52.
  const struct {
    KeyChord key;
    std::u16string focused, shown, notShown;
  } steps[] = {
      {kUp, u"Row 59", u"Row 34", u"Row 33"},
      {kDown, u"Row 00", u"Row 25", u"Row 26"},
      {ScanKey(SCAN_PAGE_DOWN), u"Row 51", u"Row 26", u"Row 25"},
      {kDown, u"Row 52", u"Row 27", u"Row 26"},
      {ScanKey(SCAN_PAGE_UP), u"Row 01", u"Row 26", u"Row 00"},
      {ScanKey(SCAN_END), u"Row 59", u"Row 34", u"Row 33"},
      {ScanKey(SCAN_HOME), u"Row 00", u"Row 25", u"Row 26"},
  };
  for (const auto& step : steps) {
    user->Press(step.key);
    EXPECT_TRUE(Shows(About(step.focused)) && Shows(step.shown) && !Shows(step.notShown) && Shows(u"▼"))
        << Narrow(step.focused) << ScreenText();
  }
}

TEST_F(TextSetup, AnInconsistentPageCannotBeLeftUntilItsDefaultsAreBack) {
  Open(
      [&] {
        f.Ref({9, {}, S(u"More")}, 2);
      },
      [&] {
        // The button restores the defaults of id 0x4000, the same id under which Count has its
        // default of 2.
        f.Write(ifr::Op(EFI_IFR_RESET_BUTTON_OP, S(u"Defaults"), EFI_STRING_ID{}, uint16_t{0x4000}));
        f.Numeric(At(0, u"Count"), {0, 9}, [&] {
          f.Default(2, 1, 0x4000);
          f.Conditional(ifr::Op(EFI_IFR_INCONSISTENT_IF_OP, S(u"Five is taken")), ifr::Equals(1, 5));
        });
      });
  user->Press(kEnter);
  // Writing 5 directly makes the page inconsistent without typing it. Escape is then refused; one
  // Enter closes the message and the next presses the Defaults button, after which the page can be
  // left.
  WriteAt<uint8_t>(Cached(), 0, 5);
  user->Press(kEscape);
  EXPECT_TRUE(Shows(u"Five is taken"));
  user->Press(kEnter).Press(kEnter);
  EXPECT_EQ(Value<uint8_t>(0), 2);
  user->Press(kEscape);
  EXPECT_TRUE(Shows(u"► More"));
}

TEST_F(TextSetup, AClickOnTheNavigationHelpSavesAndExitsOrTellsWhyNot) {
  Open([&] { f.Checkbox(At(0, u"Switch")); });
  user->Type(u"+");
  constexpr uint32_t kClick = 2;
  ASSERT_NE(gConsole.Row(23).find(u"Save & Exit"), std::u16string::npos);
  // This click is on the same row but beside the text, and must do nothing; the one at 99 opens
  // the question.
  clicks = {{23, 66, kClick}};
  user->RunFor(200);
  EXPECT_FALSE(Shows(u"Save configuration and exit?"));
  const auto saveAndExit = [&] {
    clicks = {{23, 99, kClick}};
    user->RunFor(200);
    EXPECT_TRUE(Shows(u"Save configuration and exit?"));
    user->Press(kEnter).RunFor(1000);
  };
  // While writes of this variable fail, the application has to show the message and keep running.
  // After the fault is lifted, the same click saves and ends it.
  gFaults.variableWrite = [](std::u16string_view name) { return name == kValues.name; };
  saveAndExit();
  EXPECT_TRUE(Shows(u"Some settings could not be saved") && !user->Ended());
  user->Press(kEnter);
  gFaults.variableWrite = {};
  saveAndExit();
  EXPECT_TRUE(user->Ended());
  // Reads the variable itself, since the cache held the 1 before anything was saved.
  EXPECT_EQ(kValues.Read()[0], 1);
}

}  // namespace
}  // namespace engine
