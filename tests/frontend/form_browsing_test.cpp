// Another driver's form, as the standard has its browser treat it: its checks, the moments of its callbacks, and what
// its callbacks ask for.
#include "engine/core/settings/save.h"
#include "engine/forms/publishers.h"
#include "platform/event.h"
#include "platform/hii.h"
#include "platform/uefi/services.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using Calls = std::vector<std::string>;

// Each row of a table becomes one test against a fake driver that publishes a small form. The
// row's handler is installed first, then the form is published and its page opened, the row's
// gestures are made, and the text on the screen is looked for. Further steps of the row may follow
// before the driver's calls, in order, and the first byte of its storage are compared. Calls are
// compared as texts such as "CHANGED 1=7": the action, the question and, for a numeric question,
// its value.
constexpr EFI_QUESTION_ID kCount = 1, kHidden = 2, kAct = 3, kClock = 4, kWideLink = 5;
constexpr EFI_GUID kRefreshGroup = "3B61D2A4-95C7-4E08-8F1B-6A2D04C7E913"_guid;
constexpr uint8_t kWarningSeconds = 2;

/// The driver answers a change of "Act", or of "Count" when `ofCount`, with this request.
FormDriver::Handler Requesting(EFI_BROWSER_ACTION_REQUEST wanted, bool ofCount = false) {
  // Captures by copy, because the handler is kept in the table of rows and runs long after this
  // function has returned.
  return [=](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST& request) {
    // The request is raised at CHANGED and not at CHANGING, so one gesture asks once. Every other
    // call leaves the request as it was passed in.
    if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == (ofCount ? kCount : kAct)) request = wanted;
    return EFI_SUCCESS;
  };
}

// Makes one moment of "Count" special and lets all other calls succeed. A `value` of 0 means
// "leave the value alone", so this handler cannot be used to put in a 0.
FormDriver::Handler Answering(EFI_BROWSER_ACTION action, EFI_STATUS status, uint8_t value = 0) {
  return [=](const FormDriver::Call& call, EFI_IFR_TYPE_VALUE& passed, EFI_BROWSER_ACTION_REQUEST&) {
    if (call.action != action || call.question != kCount) return EFI_SUCCESS;
    // Changes the value under way: with CHANGING and 16, a typed 7 arrives as "CHANGING 1=7" and
    // goes on as "CHANGED 1=16".
    if (value != 0) passed.u8 = value;
    return status;
  };
}

// Declared ahead because the two types need each other: a row's `then` takes the fixture, and the
// fixture has the row as its parameter.
class FormBrowsing;

// One case of the table, written with designated initialisers: a field left out keeps its default,
// so a row that names no `stored` expects 0 in storage.
struct Row {
  // Also the name of the test, so it must be unique and made of letters and digits alone.
  const char* what;
  FormDriver::Handler answer = Requesting(EFI_BROWSER_ACTION_REQUEST_NONE);
  /// After its page was opened; the form is published while setup runs when `late`.
  std::function<void(SetupRig&)> act;
  // Looked for after `act` and before `then`; left empty, nothing is looked for.
  std::u16string shown;
  // The whole list in order, from the opening of the page to the end of `then`. A call too many
  // fails the row just as a missing one does.
  Calls calls;
  /// "Count" in storage at the end.
  uint8_t stored = 0;
  /// Further gestures and checks, after what is shown was looked at.
  std::function<void(FormBrowsing&)> then = [](FormBrowsing&) {};
  bool late = false;
  // Adds a question that refreshes itself by time, which would put extra calls into the lists of
  // the other rows.
  bool clock = false;
};

// GoogleTest finds this by its name and prints the row's name with a failure, in place of the
// bytes of the structure.
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

// Both questions are opened before either is retrieved. "Hidden" and "Wide link" are missing
// because they have no callback flag. These lists must stay above `kRows`, which copies them while
// the file's objects are initialised in the order of their definition.
const Calls kOpened = {"FORM_OPEN 1", "FORM_OPEN 3", "RETRIEVE 1=0", "RETRIEVE 3"};
const Calls kClosed = {"FORM_CLOSE 1", "FORM_CLOSE 3"};

// Takes the first list by value and appends to that copy, so chains such as `kOpened + Calls{...}
// + kClosed` leave the shared lists as they are.
Calls operator+(Calls first, const Calls& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The last Enter commits the typed number. Where the change brings up a box, the box is still open
// on return and the caller has to close it.
SetupRig& SetCount(SetupRig& setup, std::u16string_view typed) {
  return setup.FocusRow(u"Count").Type(typed).Press(kEnter);
}
// F10 brings up the question whether to save and Enter agrees to it. A warning that the save shows
// after that needs one more Enter.
SetupRig& Save(SetupRig& setup) { return setup.Press(kF10).Press(kEnter); }

/// The controllers connected from the first call on.
std::vector<EFI_HANDLE>& Reconnected() {
  // Static so that the lambda below can reach it without a capture; a lambda with captures would
  // not convert to the function pointer in the services table.
  static std::vector<EFI_HANDLE> connected;
  // Replaces the service with one that notes the controller and reports success without connecting
  // anything. Each call of `Reconnected` installs it again, which does no harm to the list.
  gBS->ConnectController = [](EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, bool) EFIAPI {
    connected.push_back(controller);
    return EFI_SUCCESS;
  };
  return connected;
}

/// Which resets only where a change needs it.
SetupRig& SaveAndExit(SetupRig& setup) { return setup.OpenTab(u"Exit").Open(u"Save Changes & Exit").Press(kEnter); }

class FormBrowsing : public testing::TestWithParam<Row> {
 public:
  // Flags that are passed replace the default and do not add to it: "Count" has to name the
  // callback flag again beside its reset flag, and "Hidden" with 0 gets no callbacks.
  ifr::Question Named(const std::u16string& prompt, EFI_QUESTION_ID id, uint16_t offset,
                      uint8_t flags = EFI_IFR_FLAG_CALLBACK) {
    ifr::Question question = FormDriver::At(id, offset, 1, flags);
    question.prompt = driver.AddString(prompt);
    return question;
  }

  /// "Count" may be up to 15, and makes one think above 10; "Hidden" is never in effect and never to be saved; a
  /// change of "Wide link" takes effect when its driver is started again.
  void Publish(bool clock) {
    const ifr::Question count = Named(u"Count", kCount, 0, EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED),
                        hidden = Named(u"Hidden", kHidden, 8, 0),
                        act{kAct, {}, driver.AddString(u"Act"), 0, EFI_IFR_FLAG_CALLBACK};
    const EFI_STRING_ID tooMany = driver.AddString(u"Too many"), rather = driver.AddString(u"Rather many"),
                        few = driver.AddString(u"Only one"), never = driver.AddString(u"Never saved");
    // Builds an expression in postfix order: the question's own value, the limit, then the
    // comparison. `above(15)` is thus false for 15 and true for 16.
    const auto compared = [](EFI_IFR_OPCODE comparison, uint8_t limit) {
      return ifr::Join({ifr::Op(EFI_IFR_THIS_OP), ifr::Op(EFI_IFR_UINT8_OP, limit), ifr::Op(comparison)});
    };
    const auto above = [&](uint8_t limit) { return compared(EFI_IFR_GREATER_THAN_OP, limit); };
    driver.PublishForm([&](ifr::Builder& f) {
      // The range reaches to 20, beyond the limit of the check, so that a typed 16 is turned down
      // by the check and not by the range.
      f.Numeric(count, {0, 20}, [&] {
        f.Conditional(ifr::Op(EFI_IFR_INCONSISTENT_IF_OP, tooMany), above(15));
        // A time-out of 0 keeps the warning up until it is answered. 16 meets this condition as
        // well as the one before it, and the rows expect "Too many" for it.
        f.Conditional(ifr::Op(EFI_IFR_WARNING_IF_OP, rather, uint8_t{0}), above(10));
        f.Conditional(ifr::Op(EFI_IFR_WARNING_IF_OP, few, kWarningSeconds), compared(EFI_IFR_EQUAL_OP, 1));
        // Ties "Count" to an event group: signalling the group makes the browser retrieve this
        // question and no other.
        f.Write(ifr::Op(EFI_IFR_REFRESH_ID_OP, kRefreshGroup));
      });
      // Both conditions are always true. If the check of a suppressed question counted, no row
      // could save anything.
      f.SuppressIf(ifr::Always(), [&] {
        f.Checkbox(hidden, [&] { f.Conditional(ifr::Op(EFI_IFR_NO_SUBMIT_IF_OP, never), ifr::Always()); });
      });
      f.Action(act);
      // Has the reconnect flag without the callback flag, so changing it leaves no CHANGING or
      // CHANGED in the lists.
      f.Checkbox(Named(u"Wide link", kWideLink, 24, EFI_IFR_FLAG_RECONNECT_REQUIRED));
      if (clock) {
        // The interval is 2 seconds, so a wait of 4.5 seconds sees it pass twice, at 2 and at 4,
        // and "RETRIEVE 4" stands in that row three times with the one from opening.
        f.Checkbox(Named(u"Clock", kClock, 16), [&] { f.Write(ifr::Op(EFI_IFR_REFRESH_OP, uint8_t{2})); });
      }
    });
    // Gives the form set the text under which the tests find and open it.
    engine::SetStringAllLanguages(driver.handle, 1, u"Controller");
  }

  /// Since its page was first opened.
  Calls CallsMade() const {
    Calls made;
    // Leaves out the calls from before the page was opened, such as those made while setup
    // started.
    for (const auto& call : std::span(driver.calls).subspan(callsBefore)) {
      std::string text = BrowserActionName(call.action) + (" " + std::to_string(call.question));
      const bool valued = call.action != EFI_BROWSER_ACTION_FORM_OPEN && call.action != EFI_BROWSER_ACTION_FORM_CLOSE;
      // "Act" has a type beyond the numeric ones and is written without a value, as "CHANGED 3".
      // The low byte is enough for "Count", which ends at 20.
      if (valued && call.type <= EFI_IFR_TYPE_NUM_SIZE_64) text += "=" + std::to_string(call.value & 0xFF);
      made.push_back(text);
    }
    return made;
  }

  // Declared before the driver, so it is built first and destroyed last, and the driver exists
  // only while the rig does.
  SetupRig setup;
  FormDriver driver;
  size_t callsBefore = 0;
};

TEST_P(FormBrowsing, IsShownStoredAndCalledAsTheStandardSays) {
  const Row& row = GetParam();
  // Must come before the form is published and opened, so that the row's answer is in place for
  // the first call that it concerns.
  driver.onCallback = row.answer;
  if (!row.late) Publish(row.clock);
  setup.Enter().OpenTab(u"Advanced");
  // Publishes from within the running setup, after the tab is already in front, where the other
  // rows have the form there before setup starts.
  if (row.late) setup.Call([&] { Publish(row.clock); });
  // Taken directly before the page is opened: any earlier, and the calls from setup's start would
  // count as part of the visit.
  callsBefore = driver.calls.size();
  setup.Open(u"Controller");
  row.act(setup);
  if (!row.shown.empty()) EXPECT_TRUE(setup.Shows(row.shown));
  row.then(*this);
  // Compared after `then`, whose gestures may cause calls and saves of their own.
  EXPECT_EQ(CallsMade(), row.calls);
  EXPECT_EQ(driver.stored[0], row.stored);
}

/// What "Count" shows when its form is opened again, after the driver stored 5 behind the browser's back.
std::optional<std::u16string> CountOnTheNextVisit(FormBrowsing& t) {
  // Writes to storage directly, so the browser gets no sign of it and can learn of the 5 only by
  // reading again. With an unsaved 7 on the page, the visit is expected to show 7 all the same.
  t.driver.stored[0] = 5;
  return t.setup.Open(u"Controller").ValueOf(u"Count");
}

// A line that ends in `kClosed` means that the page was left, be it by a key, a request or the end
// of setup. "SUBMITTED" before it is a save from the open page, and after it a save made from
// elsewhere.
const Row kRows[] = {
    {.what = "AnInconsistentChangeIsPutBackUntold",
     .act = [](SetupRig& s) { SetCount(s, u"16"); },
     .shown = u"Too many",
     .calls = kOpened,
     .then =
         [](FormBrowsing& t) {
           // Enter closes the box, and the old value is back. The driver heard nothing of the 16,
           // as the row's calls end with those of opening.
           EXPECT_EQ(t.setup.Press(kEnter).ValueOf(u"Count"), u"0");
           // "Count" requires a reset once changed, so a change that was turned back must not
           // leave that demand behind.
           EXPECT_FALSE(engine::gSave.resetPending);
         }},
    {.what = "AWarningIsShownAndTheChangeStays",
     .act = [](SetupRig& s) { SetCount(s, u"12"); },
     .shown = u"Rather many",
     .calls = kOpened + Calls{"CHANGING 1=12", "CHANGED 1=12", "SUBMITTED 1=12"} + kClosed,
     .stored = 12,
     // The save shows the warning again, as it stands on the page in front.
     .then = [](FormBrowsing& t) { Save(t.setup.Press(kEnter)).Press(kEnter); }},
    {.what = "AWarningWithATimeOutGoesByItself",
     .act = [](SetupRig& s) { SetCount(s, u"1"); },
     .shown = u"Only one",
     .calls = kOpened + Calls{"CHANGING 1=1", "CHANGED 1=1"},
     .then =
         [](FormBrowsing& t) {
           // Looks on both sides of the time-out of 2 seconds: the warning is still there after
           // 1,500 ms and gone after 2,500 ms.
           EXPECT_TRUE(t.setup.Wait(kWarningSeconds * 1000 - 500).Shows(u"Only one"));
           EXPECT_FALSE(t.setup.Wait(1000).Shows(u"Only one"));
           EXPECT_EQ(t.setup.ValueOf(u"Count"), u"1");
         }},
    {.what = "AHiddenQuestionsCheckBlocksNoSaveAndTheDriverHearsOfTheSave",
     .act = [](SetupRig& s) { Save(SetCount(s, u"7")); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "SUBMITTED 1=7"} + kClosed,
     .stored = 7},
    {.what = "TheShownPagesChecksRunAtSave",
     .answer = Answering(EFI_BROWSER_ACTION_CHANGING, EFI_SUCCESS, 16),
     .act = [](SetupRig& s) { Save(SetCount(s, u"7")); },
     .shown = u"Too many",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=16"}},
    {.what = "EachVisitOpensAndClosesTheForm",
     .act = [](SetupRig& s) { s.Press(kEscape).Open(u"Controller"); },
     .shown = u"Count",
     .calls = kOpened + kClosed + kOpened},
    {.what = "AVisitReadsWhatTheDriverStoredSinceTheLast",
     .act = [](SetupRig& s) { s.Press(kEscape); },
     .calls = kOpened + kClosed + Calls{"FORM_OPEN 1", "FORM_OPEN 3", "RETRIEVE 1=5", "RETRIEVE 3"},
     .stored = 5,
     .then = [](FormBrowsing& t) { EXPECT_EQ(CountOnTheNextVisit(t), u"5"); }},
    {.what = "AVisitKeepsAChangeThatIsNotSaved",
     .act = [](SetupRig& s) { SetCount(s, u"7").Press(kEscape); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7"} + kClosed +
              Calls{"FORM_OPEN 1", "FORM_OPEN 3", "RETRIEVE 1=7", "RETRIEVE 3"},
     .stored = 5,
     .then = [](FormBrowsing& t) { EXPECT_EQ(CountOnTheNextVisit(t), u"7"); }},
    {.what = "AFormSetPublishedWhileSetupRunsIsOpenedAndRetrieved",
     .act = [](SetupRig&) {},
     .shown = u"Count",
     .calls = kOpened,
     .late = true},
    {.what = "AFailedChangedPutsTheValueBackAndAsksForNoReset",
     .answer = Answering(EFI_BROWSER_ACTION_CHANGED, EFI_DEVICE_ERROR),
     .act = [](SetupRig& s) { SetCount(s, u"7"); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7"},
     .then =
         [](FormBrowsing& t) {
           // The driver had already been told of the 7 by CHANGED when it failed the call, and the
           // page has to return to 0 nevertheless.
           EXPECT_EQ(t.setup.ValueOf(u"Count"), u"0");
           EXPECT_FALSE(engine::gSave.resetPending);
         }},
    {.what = "ASavedChangeOfAQuestionThatRequiresAResetResetsAtExit",
     .act = [](SetupRig& s) { SaveAndExit(SetCount(s, u"7")); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7"} + kClosed + Calls{"SUBMITTED 1=7"},
     .stored = 7,
     .then = [](FormBrowsing& t) { EXPECT_TRUE(t.setup.WasReset()); }},
    {.what = "ARefusedChangeAsksForNoResetAtExit",
     .answer = Answering(EFI_BROWSER_ACTION_CHANGING, EFI_ACCESS_DENIED),
     .act = [](SetupRig& s) { SaveAndExit(SetCount(s, u"7")); },
     // The boot that follows, on a new machine, takes every value from its driver.
     .calls = kOpened + Calls{"CHANGING 1=7"} + kClosed + Calls{"SUBMITTED 1=0", "RETRIEVE 1=0", "RETRIEVE 3"},
     .then = [](FormBrowsing& t) { EXPECT_FALSE(t.setup.WasReset()); }},
    {.what = "ARefreshEventOnlyRetrieves",
     .act = [](SetupRig& s) { s.Call([] { EXPECT_EQ(SignalEventGroup(kRefreshGroup), EFI_SUCCESS); }); },
     .calls = kOpened + Calls{"RETRIEVE 1=0"}},
    {.what = "ARefreshTakesWhatTheDriverStoredMeanwhile",
     .act = [](SetupRig&) {},
     .calls = kOpened,
     .stored = 5,
     .then =
         [](FormBrowsing& t) {
           t.driver.stored[0] = 5;
           t.setup.Call([] { EXPECT_EQ(SignalEventGroup(kRefreshGroup), EFI_SUCCESS); });
           EXPECT_EQ(t.setup.ValueOf(u"Count"), u"5");
         }},
    {.what = "ARefreshKeepsAChangeThatIsNotSaved",
     .act =
         [](SetupRig& s) { SetCount(s, u"7").Call([] { EXPECT_EQ(SignalEventGroup(kRefreshGroup), EFI_SUCCESS); }); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "RETRIEVE 1=7"},
     .then = [](FormBrowsing& t) { EXPECT_EQ(t.setup.ValueOf(u"Count"), u"7"); }},
    {.what = "ARefreshIntervalIsInSeconds",
     .act = [](SetupRig& s) { s.Wait(4500); },
     .calls = Calls{"FORM_OPEN 1", "FORM_OPEN 3", "FORM_OPEN 4", "RETRIEVE 1=0", "RETRIEVE 3", "RETRIEVE 4",
                    "RETRIEVE 4", "RETRIEVE 4"},
     .clock = true},
    {.what = "SubmitStoresTheFormSetAndLeavesIt",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_SUBMIT),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .shown = u"CPU Configuration",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3", "SUBMITTED 1=7"} + kClosed,
     .stored = 7,
     .then = [](FormBrowsing& t) { EXPECT_TRUE(t.setup.InSetup()); }},
    {.what = "ExitLeavesTheFormSetUnsaved",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_EXIT),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .shown = u"CPU Configuration",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3"} + kClosed + kOpened,
     .then = [](FormBrowsing& t) { EXPECT_EQ(t.setup.Open(u"Controller").ValueOf(u"Count"), u"0"); }},
    {.what = "ResetIsDoneWhenSetupEnds",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_RESET),
     .act = [](SetupRig& s) { s.Open(u"Act"); },
     .shown = u"Count",
     // Leaving without saving takes every value again.
     .calls = kOpened + Calls{"CHANGING 3", "CHANGED 3"} + kClosed + Calls{"RETRIEVE 1=0", "RETRIEVE 3"},
     .then =
         [](FormBrowsing& t) {
           // The request alone resets nothing. The reset is due only once the following gestures
           // have left setup.
           EXPECT_FALSE(t.setup.WasReset());
           t.setup.Press(kEscape).Press(kEscape).Press(kEnter).Click(u"Leave Setup");
           EXPECT_TRUE(t.setup.WasReset());
         }},
    {.what = "FormSubmitExitStoresTheFormAndLeavesIt",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .shown = u"CPU Configuration",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3", "SUBMITTED 1=7"} + kClosed,
     .stored = 7},
    {.what = "FormApplyStoresTheFormAndStays",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .shown = u"Count",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3", "SUBMITTED 1=7"},
     .stored = 7},
    {.what = "FormDiscardTakesTheStoredValuesAgain",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3"},
     .then = [](FormBrowsing& t) { EXPECT_EQ(t.setup.ValueOf(u"Count"), u"0"); }},
    {.what = "FormDiscardExitLeavesTheFormUnsaved",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT),
     .act = [](SetupRig& s) { SetCount(s, u"7").Open(u"Act"); },
     .shown = u"CPU Configuration",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7", "CHANGING 3", "CHANGED 3"} + kClosed},
    {.what = "ReconnectWaitsForTheFormToBeLeft",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_RECONNECT),
     .act = [](SetupRig& s) { s.Open(u"Act"); },
     .shown = u"Count",
     .calls = kOpened + Calls{"CHANGING 3", "CHANGED 3"} + kClosed,
     .then =
         [](FormBrowsing& t) {
           // The focus on "Act" shows that the form is still open. This first call of
           // `Reconnected` also installs the recording service, before the Escape that leads to
           // the connection.
           EXPECT_TRUE(t.setup.Wait(100).Focused() == u"Act" && Reconnected().empty());
           t.setup.Press(kEscape);
           // Compares the whole list, so a second connection of the same controller would fail the
           // test too.
           EXPECT_EQ(Reconnected(), std::vector{engine::DriverOf(t.driver.handle)});
         }},
    {.what = "AChangeThatNeedsAReconnectGetsItOnceSavedAndTheFormSetLeft",
     .act =
         [](SetupRig& s) {
           // Called for its effect alone: the recording has to be in place before the gestures, or
           // a connection made too early would go unnoticed.
           Reconnected();
           s.Open(u"Wide link").Press(kEscape);
         },
     .calls = kOpened + kClosed + Calls{"SUBMITTED 1=0"},
     .then =
         [](FormBrowsing& t) {
           EXPECT_TRUE(Reconnected().empty()) << "nothing was saved yet";
           // The form set was left before this save, so the save fulfils the second condition and
           // the connection follows at once. "SUBMITTED 1=0" shows that "Count" is submitted too,
           // though it was not changed.
           t.setup.OpenTab(u"Exit").Open(u"Save Changes").Press(kEnter);
           EXPECT_EQ(Reconnected(), std::vector{engine::DriverOf(t.driver.handle)});
         }},
    {.what = "AChangeThatNeedsAReconnectAndIsSubmittedGetsItAsTheFormSetIsLeft",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_SUBMIT),
     .act =
         [](SetupRig& s) {
           Reconnected();
           // "Act" asks for a submit, which saves the changed link and leaves the form set in one
           // step, so both conditions for the connection are met together.
           s.Open(u"Wide link").Open(u"Act");
         },
     .shown = u"CPU Configuration",
     .calls = kOpened + Calls{"CHANGING 3", "CHANGED 3", "SUBMITTED 1=0"} + kClosed,
     .then = [](FormBrowsing& t) { EXPECT_EQ(Reconnected(), std::vector{engine::DriverOf(t.driver.handle)}); }},
    {.what = "QuestionApplyStoresTheQuestion",
     .answer = Requesting(EFI_BROWSER_ACTION_REQUEST_QUESTION_APPLY, true),
     .act = [](SetupRig& s) { SetCount(s, u"7"); },
     .shown = u"Count",
     .calls = kOpened + Calls{"CHANGING 1=7", "CHANGED 1=7"},
     .stored = 7},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormBrowsing, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace host
