/*
 * Types into an edit box on a test page and checks the shown text, the stored value and the events
 * sent to the owner. Edit binds a value and its limits and gives the box the focus, so the keys
 * that follow reach it at once. Most behaviour turns on the Overwrite property, which decides
 * whether typing replaces or extends the bound text and whether leaving the box commits it.
 * Numbers that are out of range go to a hook, which the fixture replaces with a counter.
 */
#include "ui/controls/edit_box.h"

#include "tests/controls/test_page.h"
#include "ui/application_hooks.h"

namespace ui {
namespace {

// Counts calls of the hook that the fixture installs. A test that installs a hook of its own
// leaves it unchanged.
int gErrorBoxes = 0;

class EditBox : public TestPage {
 protected:
  // The hook casts its argument to a CControl, so a test that binds other user data has to replace
  // the hook first. Each test constructs the fixture anew, which puts this hook back.
  EditBox() {
    // Like the real box, this takes the focus away and gives it back.
    Hooks.reportInvalidRange = [](void* control) {
      ++gErrorBoxes;
      App().ClearFocus();
      static_cast<CControl*>(control)->RegisterFocusable();
      App().SetFocus(&static_cast<CControl*>(control)->GetView());
    };
  }

  // Passing other properties replaces the default set as a whole, so an empty set also turns
  // Overwrite off. The value is bound before the focus arrives.
  CEditBox& Edit(ValueKind kind, ControlValue value, ItemData data,
                 const Properties& more = {{Prop::Overwrite, true}}) {
    auto& box = Put<CEditBox>(Box(20, 20, 260, 34) + kFieldLook + more);
    Bind(box, kind, std::move(value), std::move(data));
    Focus(box);
    return box;
  }
};

TEST_F(EditBox, RoundsDownToTheStepAndRefusesWhatIsOutOfRange) {
  auto& box = Edit(ValueKind::Uint8, 20U, NumericRange{0, 255, 5, NumberDisplay::Unsigned});
  // The 7 replaces the bound 20 and is rounded down to 5. The refused 300 below brings back the 5,
  // keeps the focus and reports nothing, so the owner hears only of 5 and 10.
  Type(u"7\r");
  EXPECT_THAT(TextsOf(box), ElementsAre(u"5"));
  Type(u"300\r");
  EXPECT_EQ(gErrorBoxes, 1);
  EXPECT_THAT(TextsOf(box), ElementsAre(u"5"));
  EXPECT_EQ(Focused(), &box);
  Type(u"+");
  EXPECT_THAT(TextsOf(box), ElementsAre(u"10"));
  EXPECT_THAT(TakeNumbers(), ElementsAre(5, 10));
}

TEST_F(EditBox, TellsTheErrorBoxOnlyOfUserDataThatNamesSomething) {
  // Static, so that the lambda can reach it without a capture.
  static std::vector<void*> told;
  Hooks.reportInvalidRange = [](void* userData) { told.push_back(userData); };
  auto& box = Edit(ValueKind::Uint8, 1U, NumericRange{0, 50, 1});
  // Null and the all-ones pointer both mean that there is no user data, and both reach the hook as
  // null.
  for (void* userData : std::initializer_list<void*>{nullptr, reinterpret_cast<void*>(~uintptr_t{0}), &box}) {
    box.SetUserData(userData);
    Type(u"99\r");
  }
  EXPECT_THAT(told, ElementsAre(nullptr, nullptr, &box));
}

// The limits of signed kinds are given as raw bytes: 0xEC is -20 and 0xCE is -50. Stored values
// are sign-extended to 64 bits. A step that would leave the range is not taken: from 10 in steps
// of 30 the first minus gives -20 and the second changes nothing, and 250 plus 10 stays 250. In
// the 999 case the 4 is dropped as a fourth digit, the backspace removes the 3, and the 5 makes
// 125.
TEST_F(EditBox, TakesAndStepsEveryKindOfNumber) {
  using enum CONTROL_VALUE_KIND;
  constexpr auto kHex = NumberDisplay::Hexadecimal, kUnsigned = NumberDisplay::Unsigned;
  const struct {
    ValueKind kind;
    NumericRange range;
    uint64_t start;
    std::u16string keys, shown;
    uint64_t stored;
  } cases[] = {
      {Int8, {0xEC, 20, 1}, 0, u"7\r", u"7", 7},
      {Int8, {0xCE, 0, 5}, 0, u"--", u"-10", uint64_t(-10)},
      {Int8, {0xEC, 20, 30}, 10, u"--", u"-20", uint64_t(-20)},
      {Uint8, {0, 255, 1, kHex}, 0, u"aBG\r", u"AB", 0xAB},
      {Uint8, {0, 255, 10, kUnsigned}, 3, u"-", u"0", 0},
      {Uint8, {0, 255, 10, kUnsigned}, 250, u"+", u"250", 250},
      {Uint16, {0, 2000, 500, kUnsigned}, 0, u"++", u"1000", 1000},
      {Uint16, {0, 999, 1, kUnsigned}, 0, u"1234\b5\r", u"125", 125},
      {Uint64, {0, UINT64_MAX, 1, kHex}, 0, u"FFFFFFFFFFFFFFFD\r", u"FFFFFFFFFFFFFFFD", UINT64_MAX - 2},
      {Uint64, {0, UINT64_MAX, 1, kUnsigned}, UINT64_MAX - 1, u"++", u"18446744073709551615", UINT64_MAX},
  };
  // Taken by reference, since the failure message derives the row number from the address of the
  // element.
  for (const auto& c : cases) {
    auto& box = Edit(c.kind, c.start, c.range);
    Type(c.keys);
    EXPECT_THAT(TextsOf(box), ElementsAre(c.shown)) << &c - cases;
    EXPECT_EQ(NumberOf(box.GetValue()), c.stored) << &c - cases;
  }
  // Steps that stop at a limit do not bring up the error box.
  EXPECT_EQ(gErrorBoxes, 0);
}

TEST_F(EditBox, LeavingCommitsOnlyInOverwriteMode) {
  auto& plain = Edit(ValueKind::Uint8, 1U, NumericRange{0, 99, 1}, {});
  auto& overwriting = Edit(ValueKind::Uint8, 1U, NumericRange{0, 99, 1});
  // The box made last has the focus, so this goes to the overwriting one and replaces its 1.
  Type(u"42");
  Press(kDown);
  EXPECT_THAT(TakeNumbers(), ElementsAre(42));
  EXPECT_EQ(Focused(), &plain);
  // Without Overwrite the 2 is added to the 1. Leaving keeps 12 on show but reports nothing.
  Type(u"2");
  Press(kDown);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_THAT(TextsOf(plain), ElementsAre(u"12"));
  EXPECT_EQ(Focused(), &overwriting);
}

TEST_F(EditBox, TextKeepsToItsLengthsAndDropsControlCharacters) {
  auto& box = Edit(ValueKind::Text, u"abc", LengthRange{3, 6}, {});
  // Two characters are below the minimum of three, so Enter reports nothing and the text returns
  // to abc.
  Type(u"\b\r");
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  Press(CharKey('\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED));
  // The plus sign, the space and the d fill the text up to six characters, and the e is dropped.
  Type(u"+ de\r");
  EXPECT_EQ(TextOf(box.GetValue()), u"abc+ d");
}

TEST_F(EditBox, StepKeysCommitAnUntouchedTextAndSayWhichItWasButAreTypedIntoANewOne) {
  auto& box = Edit(ValueKind::Text, u"Auto", LengthRange{0, 8});
  std::vector<EditKey> keys;
  box.SetCallback([&](void*, const ControlEvent& event) {
    // The flags are read while the event is being delivered, as they tell which key caused this
    // commit.
    if (event.code == EventCode::Activated) keys.push_back(EditKeyFlags);
  });
  Type(u"+-\r");
  EXPECT_THAT(keys, ElementsAre(EditKey::Plus, EditKey::Minus, EditKey::None));
  keys.clear();
  // Once the a has started a new text, minus and plus are ordinary characters, so Enter makes the
  // one commit.
  Type(u"a-1+b\r");
  EXPECT_THAT(TextsOf(box), ElementsAre(u"a-1+b"));
  EXPECT_THAT(keys, ElementsAre(EditKey::None));
}

TEST_F(EditBox, MaskedTextGoesThroughItsOwnerAndIsNeverShown) {
  auto& next = PutButton(page_.GetView(), u"Ok", Box(20, 80, 120, 30));
  auto& box = Edit(ValueKind::MaskedText, u"pw", LengthRange{0, 8}, {{Prop::ReportMaskedText, true}});
  std::u16string reported;
  box.SetCallback([&](void*, ControlEvent& event) {
    // The owner gets the event by reference and refuses a character by changing it in place.
    if (event.character == '#') event.character = kRefusedCharacter;
    if (event.code == EventCode::Activated) reported = TextOf(event.value);
  });
  Type(u"\b\b");
  // Overwrite is off here, so leaving discards the two deletions and both stars return.
  Focus(next);
  EXPECT_THAT(TextsOf(box), ElementsAre(u"**"));
  Focus(box);
  Type(u"x#+\r");
  EXPECT_THAT(TextsOf(box), ElementsAre(u"****"));
  EXPECT_EQ(reported, u"pwx+");
  EXPECT_EQ(Focused(), &next);
}

TEST_F(EditBox, ATextTooWideForTheBoxKeepsToOneLineAndShowsItsEndWhileTyped) {
  const std::u16string start = u"iqn.2026-01.test.example:initiator", added = u"-0123456789";
  auto& next = PutButton(page_.GetView(), u"Ok", Box(20, 80, 120, 30));
  for (const ValueKind kind : {ValueKind::Text, ValueKind::MaskedText}) {
    auto& box = Edit(kind, start, LengthRange{0, 200}, {});
    Type(added);
    // The expected text for the masked kind is one star for each character.
    const std::u16string whole =
        kind == ValueKind::Text ? start + added : std::u16string(start.size() + added.size(), '*');
    const std::u16string shown = TextsOf(box).at(0);
    EXPECT_LT(shown.size(), whole.size());
    EXPECT_TRUE(whole.ends_with(shown)) << static_cast<int>(kind);
    Focus(next);
    EXPECT_TRUE(whole.starts_with(TextsOf(box).at(0))) << static_cast<int>(kind);
    EXPECT_LT(TextsOf(box).at(0).size(), whole.size());
    // The boxes share one place, so this one is hidden before the next is made.
    box.GetView().SetVisible(false);
  }
}

TEST_F(EditBox, AFocusedTextTooWideForTheBoxShowsItsStartUntilTypedIntoAndOnceCommitted) {
  const std::u16string guid = u"11111111-2222-3333-4444-555555555555";
  auto& box = Edit(ValueKind::Text, guid, LengthRange{0, 36});
  EXPECT_TRUE(guid.starts_with(TextsOf(box).at(0)));
  // Only the first character differs from the bound text, so an A at the front later proves that
  // the committed text is shown.
  Type(u"A" + guid.substr(1));
  EXPECT_TRUE(guid.ends_with(TextsOf(box).at(0)));
  Press(kEnter);
  const std::u16string shown = TextsOf(box).at(0);
  EXPECT_EQ(Focused(), &box);
  EXPECT_LT(shown.size(), guid.size());
  EXPECT_EQ(shown.front(), u'A') << "from the start of the committed text";
}

}  // namespace
}  // namespace ui
