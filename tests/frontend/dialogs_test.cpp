// The boxes that other drivers get while setup runs, and the password popup.
#include "engine/core/maker/setup_service.h"
#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "frontend/dialogs/edit_popup.h"
#include "frontend/items/page_stack.h"
#include "frontend/questions/special_lists.h"
#include "platform/contracts/post_boxes.h"
#include "platform/contracts/setup_services.h"
#include "platform/language.h"
#include "tests/host/hii.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/scale.h"

namespace host {
namespace {

// Looks the protocol up on each call, so the caller gets the table that is installed at that
// moment. The result is dereferenced at once, so the rig must have been started first.
POST_MANAGER_PROTOCOL& Post() { return *Locate<POST_MANAGER_PROTOCOL>(); }

// Each helper hands one driver call to the rig and returns while the box is still open. The test
// then presses keys or clicks, and the call writes its result into the fields below, which is why
// those are members and not locals of the helpers.
class Dialogs : public testing::Test {
 protected:
  Dialogs() { setup.Enter(); }

  // Does not reset the answer, so a second call in one test starts with the answer of the first.
  void Ask() {
    setup.Call([this] { Post().ShowPostMessageBox(u"Driver", u"Go on?", MessageBoxType::YesNo, &answer); });
  }

  // The items are captured by value because the box outlives the caller's argument, which may be a
  // temporary list. The lambda is mutable so that data() gives a writable array.
  void ShowMenu(std::vector<POST_MENU_ITEM> items) {
    setup.Call([=, this]() mutable {
      status = Post().ShowPostPopupMenu(nullptr, HiiId(Str::SelectBootDevice), HiiId(Str::BootMenuHelp), items.data(),
                                        items.size(), &choice);
    });
  }

  // The box pointer starts as null on each call, so Update and Close must find the open box
  // without the pointer that Open gave. An Update with no Open before it puts up a box too.
  void ShowProgress(uint8_t command, size_t percent) {
    setup.Call([=] {
      void* box = nullptr;
      Post().ShowPostProgressBox(command, u"Working", u"Please wait", nullptr, percent, &box, nullptr);
    });
  }

  // The length leaves out the terminating null: 5 is the most that fits the six units of the text.
  void AskForText(size_t most) {
    // The test reads what the popup shows, not what it returns.
    setup.Call([=, this] { (void)frontend::ShowEditBoxPopup(nullptr, 0, 0, text, most); });
  }

  SetupRig setup;
  // These starting values differ from what an answered box gives, so a test can tell that a call
  // is still waiting.
  uint8_t answer = kNoAnswer;
  EFI_STATUS status = EFI_NOT_READY;
  uint16_t choice = 0;
  char16_t text[6] = u"ab";
};

TEST_F(Dialogs, AnInnerBoxDoesNotAnswerTheOuterOne) {
  Ask();
  // F12 raises a box of its own over the question, and the Enter that follows must close that one
  // alone.
  EXPECT_FALSE(setup.Press(kF12).Shows(u"Go on?")) << "no stick to save the screenshot on";
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"Go on?"));
  EXPECT_EQ(answer, kNoAnswer);
  setup.Click(u"No");
  // The No button reports the cancel answer, not a value of its own.
  EXPECT_EQ(answer, kAnswerCancel);

  Ask();
  // Enter on the untouched box means Yes. The answer still held cancel from the first round, so
  // this value must come from the second box.
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"BIOS Information"));
  EXPECT_EQ(answer, kAnswerYes);
}

TEST_F(Dialogs, AMenuAnswersWithTheCallersPositionAndOnlyForAChoice) {
  const std::vector<POST_MENU_ITEM> items = {{.Text = 1},
                                             {.Text = HiiId(Str::Yes)},
                                             {.Text = HiiId(Str::Error), .Kind = MenuItemKind::HotKeyOnly},
                                             {.Text = HiiId(Str::No)}};
  // Neither the first item nor the hot key item gets a row, so the rows are Yes and No. Down moves
  // to No, and the choice is 3, its place in the caller's array, not 1, its place on the screen.
  ShowMenu(items);
  EXPECT_FALSE(setup.Screenshot("list_popup").Shows(u"ERROR"));
  setup.Press(kDown).Press(kEnter);
  EXPECT_EQ(std::pair(status, choice), std::pair(EFI_SUCCESS, uint16_t{3}));

  // Even OK aborts here: a row has to be picked with Enter. The status is set back each time so
  // that an earlier result cannot pass for this one.
  for (const std::u16string_view button : {u"OK", u"Cancel"}) {
    status = EFI_NOT_READY;
    ShowMenu(items);
    setup.Click(button);
    EXPECT_EQ(status, EFI_ABORTED);
  }
  status = EFI_NOT_READY;
  // The first item alone leaves the menu without rows, so it shows a notice instead, and Enter
  // there must not count as a choice.
  ShowMenu({items[0]});
  EXPECT_TRUE(setup.Shows(u"No Valid File Available"));
  setup.Press(kEnter);
  EXPECT_EQ(status, EFI_ABORTED);
}

TEST_F(Dialogs, ProgressStopsAt99AndTakesNoKeys) {
  ShowProgress(ProgressCommand::Open, 0);
  ShowProgress(ProgressCommand::Update, 42);
  EXPECT_TRUE(setup.Press(kF1).Screenshot("progress_popup").Shows(u"Progress: 42%"));
  // A percentage of 300 is held at 99.
  for (int i = 0; i < 3; ++i) ShowProgress(ProgressCommand::Update, 300);
  EXPECT_TRUE(setup.Shows(u"Progress: 99%.."));
  ShowProgress(ProgressCommand::Close, 0);
  // The same F1 that the open box swallowed opens the help again once the box is closed.
  EXPECT_TRUE(setup.Press(kF1).Shows(u"General Help"));
}

TEST_F(Dialogs, AnUpdateKeepsTheTextsItDoesNotGiveAndHandsBackTheKey) {
  ShowProgress(ProgressCommand::Open, 0);
  bool cancelled = false;
  setup.Call([&] {
    void* box = nullptr;
    // The key starts zeroed, so at least one update runs. Each update writes the key it saw, and
    // the loop ends on Escape.
    for (POST_HOT_KEY key{}; key.ScanCode != SCAN_ESC;)
      Post().ShowPostProgressBox(ProgressCommand::Update, nullptr, nullptr, nullptr, 50, &box, &key);
    cancelled = true;
  });
  EXPECT_TRUE(setup.Shows(u"Working"));
  EXPECT_TRUE(setup.Shows(u"Please wait"));
  // F1 goes to the caller's loop, which ignores it, and must not open the help as well.
  EXPECT_FALSE(setup.Press(kF1).Shows(u"General Help"));
  EXPECT_FALSE(cancelled);
  // Escape is reported to the caller but does not close the box. That takes the Close at the end.
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Progress: 50%"));
  EXPECT_TRUE(cancelled);
  ShowProgress(ProgressCommand::Close, 0);
}

TEST(SetupService, HasNoEditBoxOutsideTheGraphicalSetup) {
  SetupRig setup;
  // The rig is started but setup is not entered, so there is no screen for the popup.
  setup.Start();
  engine::InstallSetupServiceProtocol();  // As it stays once setup has ended.
  const auto* service = Locate<SETUP_SERVICE_PROTOCOL>();
  ASSERT_TRUE(service);
  char16_t text[4] = u"ab";
  EXPECT_EQ(service->ShowEditBox(nullptr, 0, 0, text, 3), EFI_NOT_READY);
  EXPECT_EQ(std::u16string_view(text), u"ab");
}

struct TextBox : testing::TestWithParam<std::tuple<const char*, uint32_t>> {};

/// From the bottom of the box's text to the top of its Ok.
std::optional<int> RoomAboveOk(SetupString text) {
  const ui::CTextView* said = FindShownText(engine::Text(text));
  const ui::CTextView* ok = FindShownText(engine::Text(Str::Ok));
  // Climbs from the label to the control around it, because the margin ends at the button's edge
  // and not at its text.
  const ui::CView* button = ok ? &ok->GetView() : nullptr;
  while (button && !ui::ControlOf(button)) button = button->GetParent();
  if (!said || !button) return std::nullopt;
  // With the text ending at 300 and the button starting at 332 the room is 32. Overlap gives a
  // negative number.
  return button->GetBounds().top - said->GetView().GetBounds().bottom;
}

TEST_P(TextBox, KeepsAMarginAboveItsButtonsAndNoMore) {
  const auto [language, height] = GetParam();
  const std::string name = std::string(language) + "_" + std::to_string(height);
  SetupRig setup({1024, height});
  // Written before setup is entered, so that its first page already comes up in this language.
  EXPECT_EQ(kPlatformLang.Write(ByteWriter().Text(language).View()), EFI_SUCCESS);
  setup.Enter().Press(kF1).Screenshot("general_help_" + name);
  EXPECT_GE(RoomAboveOk(Str::GeneralHelpText).value_or(0), ui::ScaleY(16));

  const struct {
    KeyChord key;
    SetupString text;
  } oneLiners[] = {{kF5, Str::LoadOptimizedDefaultsQuestion},
                   {kF2, Str::LoadPreviousValuesQuestion},
                   {kEscape, Str::ExitWithoutSavingQuestion}};
  for (const auto& box : oneLiners) {
    // The Escape closes the box of the round before, at first the help. In the last round a second
    // Escape then raises the exit question.
    setup.Press(kEscape).Press(box.key).Screenshot("one_line_box_" + name);
    const auto room = RoomAboveOk(box.text);
    // A text or button that is not found counts as 0 here and as INT_MAX below, so it fails both
    // bounds.
    EXPECT_GE(room.value_or(0), ui::ScaleY(16)) << HiiId(box.text);
    EXPECT_LE(room.value_or(INT_MAX), ui::ScaleY(48)) << HiiId(box.text);
  }
}

// Three languages by two heights make six runs.
INSTANTIATE_TEST_SUITE_P(LongestLanguages, TextBox,
                         testing::Combine(testing::Values("en-US", "de-DE", "ja-JP"), testing::Values(768u, 600u)));

TEST_F(Dialogs, EscapeClosesAProgressBoxOnlyOnceItsCallerHasLeftItBehind) {
  bool working = true;
  ShowProgress(ProgressCommand::Update, 42);
  // Keeps the driver's call from returning while setup goes on taking turns. The flag is captured
  // by reference, so the test must clear it to let the call end.
  setup.Call([&] {
    while (working) frontend::RunOneTurn();
  });
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Progress: 42%"));
  working = false;
  // The wait gives the loop time to see the flag and return. The box was never closed by its
  // caller, so Escape may now remove it.
  EXPECT_TRUE(setup.Wait(100).Press(kEscape).Shows(u"BIOS Information"));
}

TEST_F(Dialogs, TheEditPopupKeepsToItsLengthAndCancelKeepsTheText) {
  AskForText(5);
  // The text "ab" with "cdefg" typed after it would be seven characters, so f and g are dropped.
  setup.Type(u"cdefg").Screenshot("edit_popup").Click(u"OK");
  EXPECT_EQ(std::u16string_view(text), u"abcde");
  AskForText(5);
  // Backspace changes the popup's text, and Escape throws that change away.
  setup.Press(kBackspace).Press(kEscape);
  EXPECT_EQ(std::u16string_view(text), u"abcde");
  AskForText(0);
  EXPECT_TRUE(setup.Click(u"OK").Shows(u"BIOS Information"));
}

TEST_F(Dialogs, OpeningAndClosingLeavesMemoryAndStringsLevel) {
  const auto round = [this] {
    for (const KeyChord key : {kF1, kF5, kF10}) setup.Press(key).Press(kEscape);
    Ask();
    ShowMenu({{.Text = HiiId(Str::Yes)}});
    AskForText(5);
    ShowProgress(ProgressCommand::Update, 42);
    ShowProgress(ProgressCommand::Close, 0);
    // The three Escapes close the question, the menu and the text box, which were left open on top
    // of each other.
    setup.Press(kEscape, 3).Click(u"English").Press(kEscape);
    return std::pair(HeapInUse(), AllHiiStrings().size());
  };
  round();
  // The first round may allocate what is then kept for good, so the second gives the baseline.
  const auto [heap, strings] = round();
  for (int i = 0; i < 8; ++i) round();
  constexpr size_t kSlack = 4096;  // The clock and the readings change their texts.
  // This is the ninth round after the baseline, so a leak of 456 bytes a round already exceeds the
  // slack. Strings get no slack.
  EXPECT_LE(round().first, heap + kSlack);
  EXPECT_EQ(round().second, strings);
}

TEST_F(Dialogs, ShiftTabMovesBackWhereTabMovesOn) {
  const struct {
    const char* what;
    std::function<void()> open;
  } boxes[] = {
      {"password", [this] { setup.Open(u"Security").Press(kEnter); }},
      {"message box", [this] { Ask(); }},
      {"menu",
       [this] {
         ShowMenu({{.Text = HiiId(Str::Yes)}, {.Text = HiiId(Str::No)}});
       }},
      {"text", [this] { AskForText(5); }},
      {"save and reset", [this] { setup.Press(kF10); }},
      {"clock", [this] { setup.Click(u"12:00"); }},
  };
  const auto focusAfter = [this](KeyChord key) {
    setup.Press(key);
    return frontend::FocusedItem();
  };
  for (const auto& box : boxes) {
    box.open();
    // The checks compare item addresses. From the first item, Tab leaves it, Shift+Tab returns,
    // another Shift+Tab wraps to the end and Tab wraps back, so a box needs at least two items.
    const frontend::ITEM_NODE* first = frontend::FocusedItem();
    ASSERT_TRUE(first) << box.what;
    EXPECT_NE(focusAfter(kTab), first) << box.what;
    EXPECT_EQ(focusAfter(kShiftTab), first) << box.what;
    EXPECT_NE(focusAfter(kShiftTab), first) << box.what << ": round to the end";
    EXPECT_EQ(focusAfter(kTab), first) << box.what;
    setup.Press(kEscape);
  }
}

TEST_F(Dialogs, APasswordIsSetCheckedAndCleared) {
  // Enter after each field moves on to the next, and the last Enter confirms the popup.
  const auto enter = [this](std::initializer_list<std::u16string_view> fields) {
    for (const std::u16string_view field : fields) setup.Type(field).Press(kEnter);
    return &setup.Press(kEnter);
  };
  const auto isSet = [] { return engine::GetInstalledPasswords().administrator; };
  setup.Open(u"Security").Press(kEnter);
  EXPECT_FALSE(setup.Shows(u"Enter Current Password"));
  EXPECT_TRUE(enter({u"ab", u"ab"})->Shows(u"Invalid Password"));
  setup.Press(kEnter);
  // Case does not count, as the accepted pair below shows, so it is the trailing 2 that makes
  // these differ.
  EXPECT_TRUE(enter({u"secret", u"secreT2"})->Shows(u"Invalid Password"));
  EXPECT_FALSE(isSet());
  // Backspace leaves "secre", and the "t" typed next completes "secret".
  setup.Press(kEnter).Type(u"secrex").Press(kBackspace);
  EXPECT_TRUE(enter({u"t", u"Secret"})->Shows(u"Installed"));
  EXPECT_TRUE(isSet());
  EXPECT_TRUE(setup.Press(kF5).Press(kEnter).Press(kF10).Shows(u"Other settings have changed.")) << "the new password";
  EXPECT_TRUE(isSet()) << "the defaults leave a password alone";

  // With a password set the popup has three fields, the current one first. "wro" and "ng" together
  // make the wrong one.
  setup.Press(kEscape).Press(kEnter).Type(u"wro").Screenshot("password_popup");
  EXPECT_TRUE(enter({u"ng", u"", u""})->Shows(u"Invalid Current Password. Retry?"));
  setup.Press(kEnter);
  // The right current password with both new fields empty asks to clear it.
  EXPECT_TRUE(enter({u"SECRET", u"", u""})->Shows(u"Clear Old Password. Continue?"));
  setup.Press(kEnter);
  EXPECT_FALSE(isSet());
}

TEST(Session, SetupOpensAgainWithNothingToBootAndGivesTheServicesBack) {
  SetupRig setup;
  // The comma makes the rig start before the service is looked up. This is the function in place
  // before setup is entered.
  const MessageBoxService builtIn = (setup.Start(), Post().ShowPostMessageBox);
  std::vector<size_t> heap;
  for (int run = 0; run < 3; ++run) {
    setup.Enter().OpenTab(u"Boot").OpenTab(u"Main");
    heap.push_back(HeapInUse());
    EXPECT_NE(Post().ShowPostMessageBox, builtIn);
    setup.Press(kEscape).Press(kEnter);
    setup.Click(u"Leave Setup").RunUntil([&] { return !setup.InSetup(); }, 100);
  }
  // The first run is left out because it may allocate what later runs reuse.
  EXPECT_LE(heap[2], heap[1] + 4096);
}

// With 12, "%02x" becomes C, without padding, while "%s", the later "%d" and a lone percent sign
// stay as they are.
TEST(NumberedPrompt, OnlyTheFirstIntegerConversionCounts) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Boot Option #%d", u"Boot Option #12"}, {u"%s %02x %d%", u"%s C %d%"}, {u"100%", u"100%"}, {u"", u""}};
  for (const auto& [prompt, shown] : cases) EXPECT_EQ(frontend::NumberedPrompt(prompt, 12), shown);
}

}  // namespace
}  // namespace host
