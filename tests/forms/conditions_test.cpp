/*
 * Checks how IFR conditions decide whether a question is shown, greyed or suppressed, which
 * options it offers, and whether a change or a save may go through. Most tests publish questions
 * inside nested condition scopes, set values and then ask the fixture for the resulting state. The
 * checks with messages replace the POST manager's message box by a recorder, so that the order and
 * wording of the boxes can be compared. The last test sets access bits on a control and shows that
 * they take over from the published condition.
 */
#include "engine/core/passwords.h"
#include "engine/core/post_manager.h"
#include "engine/core/settings/save.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "tests/forms/forms_fixture.h"

namespace engine {
namespace {

using Conditions = FormsTest;
using enum ControlState;

std::vector<uint64_t> OptionValues(const CONTROL_RECORD& control) {
  std::vector<uint64_t> values;
  for (const IfrOption& option : IfrGetOptions(control).list) values.push_back(option.value);
  return values;
}

/// The title and text of each message box that the POST manager is asked for from now on.
const std::vector<std::u16string>& RecordBoxes() {
  // Static because the hook is a plain function pointer, so the lambda can capture nothing. Each
  // call empties the list, and the reference returned keeps showing boxes as they are added.
  static std::vector<std::u16string> boxes;
  boxes.clear();
  gPostManager.ShowPostMessageBox = [](const char16_t* title, const char16_t* text, MessageBoxType, uint8_t*) EFIAPI {
    boxes.push_back(std::u16string(title) + u": " + text);
    return EFI_SUCCESS;
  };
  return boxes;
}

TEST_F(Conditions, AChoiceOnAnotherPageHidesGreysAndRemovesAnOption) {
  // Operands come before their operator: (value of question 1 * 3) == 6, which holds for 2 and not
  // for 1.
  const auto modeIsTwo = Join({ValueOf(1), Byte(3), Op(EFI_IFR_MULTIPLY_OP), Byte(6), Op(EFI_IFR_EQUAL_OP)});
  const ifr::Option options[] = {{1, 1}, {1, 2}};
  driver.Publish([&](Builder& f) {
    f.Form(1, 1, [&] { f.OneOf(At(1, 0), options); });
    f.Form(2, 1, [&] {
      f.SuppressIf(modeIsTwo, [&] { f.Checkbox(At(2, 1)); });
      f.GrayOutIf(modeIsTwo, [&] { f.Checkbox(At(3, 2)); });
      f.OneOf(At(4, 4, 2), options, [&] {
        // A condition inside the question's scope acts on the option alone, so 0x300 goes while
        // the question and 0x400 stay.
        f.SuppressIf(modeIsTwo, [&] { f.OneOfOption({1, 0x300}, 2); });
        f.OneOfOption({1, 0x400}, 2);
      });
    });
  });
  host::OpenForms();
  Set(1, 1);
  EXPECT_EQ(std::pair(State(2), State(3)), std::pair(Shown, Shown));
  EXPECT_THAT(OptionValues(driver.Control(4)), ElementsAre(1, 2, 0x300, 0x400));
  Set(1, 2);
  EXPECT_EQ(std::pair(State(2), State(3)), std::pair(Suppressed, Greyed));
  EXPECT_THAT(OptionValues(driver.Control(4)), ElementsAre(1, 2, 0x400));
}

TEST_F(Conditions, OnlyTheScopesAroundAQuestionCount) {
  const auto yes = ifr::Always(), no = Op(EFI_IFR_FALSE_OP);
  driver.Publish([&](Builder& f) {
    // Takes the id by value, because the lambda returned runs after this call has ended.
    const auto box = [&](EFI_QUESTION_ID id) { return [&f, id] { f.Checkbox(At(id, 0)); }; };
    f.Form(1, 1, [&] {
      f.GrayOutIf(no, [&] { f.SuppressIf(yes, box(1)); });
      // Suppression wins over greying when both hold.
      f.GrayOutIf(yes, [&] { f.SuppressIf(yes, box(2)); });
      f.SuppressIf(no, [&] {
        f.GrayOutIf(yes, box(3));
        // An empty scope closes at once and must not reach box 4, which follows it.
        f.SuppressIf(yes, [] {});
        box(4)();
      });
      // Text against a number cannot be compared, and a condition without a result leaves box 5
      // shown.
      f.SuppressIf(Join({Op(EFI_IFR_STRING_REF1_OP, uint16_t{1}), Byte(1), Op(EFI_IFR_NOT_EQUAL_OP)}), box(5));
      // A subtitle may open a scope of its own; the greying around it still reaches box 6.
      f.GrayOutIf(yes, [&] { f.Write(Op(EFI_IFR_SUBTITLE_OP, uint32_t{1}, uint8_t{0}), box(6)); });
      // Here the expression has an inner scope: FALSE holds the NOT that turns it to true. The end
      // of that scope must not be taken for the end of the suppression, or box 7 would be shown.
      f.Write(Op(EFI_IFR_SUPPRESS_IF_OP), [&] {
        f.Write(no, [&] { f.Write(Op(EFI_IFR_NOT_OP)); });
        box(7)();
      });
      box(8)();
    });
    // Disabling a whole form reads as suppressed for the question in it and ends before form 3.
    f.Conditional(Op(EFI_IFR_DISABLE_IF_OP), yes, [&] { f.Form(2, 1, box(9)); });
    f.Form(3, 1, box(10));
  });
  host::OpenForms();
  std::vector<ControlState> states;
  for (EFI_QUESTION_ID id = 1; id <= 10; ++id) states.push_back(State(id));
  EXPECT_THAT(states,
              ElementsAre(Suppressed, Suppressed, Greyed, Shown, Shown, Greyed, Suppressed, Shown, Suppressed, Shown));
}

TEST_F(Conditions, AFormCheckStopsTheSaveWithNothingWritten) {
  const std::vector<std::u16string>& boxes = RecordBoxes();
  const EFI_STRING_ID tooHigh = driver.AddString(u"Too high"), tooShort = driver.AddString(u"Too short");
  Open([&](Builder& f) {
    // Refuses values above 9, so 10 stops the save and 9 later passes.
    f.Numeric(At(1, 0), kAnyByte, [&] {
      f.Conditional(Op(EFI_IFR_NO_SUBMIT_IF_OP, tooHigh),
                    Join({Op(EFI_IFR_THIS_OP), Byte(9), Op(EFI_IFR_GREATER_THAN_OP)}));
    });
    f.String(At(2, 8), 0, 10, [&] {
      f.Conditional(Op(EFI_IFR_INCONSISTENT_IF_OP, tooShort),
                    Join({Op(EFI_IFR_THIS_OP), Op(EFI_IFR_LENGTH_OP), Byte(6), Op(EFI_IFR_LESS_THAN_OP)}));
    });
  });
  Set(1, 10);
  // An empty text would be too short as well.
  EXPECT_EQ(WriteControlText(driver.Control(2), u"long enough"), EFI_SUCCESS);
  const size_t writes = host::gRecords.variableWrites;
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Refused);
  // Neither a variable nor the driver may have been written, so a refusal has to come before the
  // first write.
  EXPECT_EQ(host::gRecords.variableWrites, writes);
  EXPECT_TRUE(driver.routed.empty());

  EXPECT_EQ(WriteControlText(driver.Control(2), u"short"), EFI_SUCCESS);
  // True means that a check failed and its message was shown. The list of two boxes below shows
  // that the passing check stays silent.
  EXPECT_TRUE(CheckInconsistentIf(*driver.Page()));
  EXPECT_EQ(WriteControlText(driver.Control(2), u"long enough"), EFI_SUCCESS);
  EXPECT_FALSE(CheckInconsistentIf(*driver.Page()));
  EXPECT_THAT(boxes, ElementsAre(u"Submit error: Too high", u"Inconsistency error: Too short"));

  Set(1, 9);
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Saved);
  EXPECT_EQ(driver.stored[0], 9);
}

TEST_F(Conditions, AnEmptyTextIsAValueThatTheChecksOfItsQuestionSee) {
  const std::vector<std::u16string>& boxes = RecordBoxes();
  const EFI_STRING_ID empty = driver.AddString(u"Empty"), none = driver.AddString(u"None");
  const auto isEmpty = Join({Op(EFI_IFR_THIS_OP), Op(EFI_IFR_LENGTH_OP), Op(EFI_IFR_ZERO_OP), Op(EFI_IFR_EQUAL_OP)});
  Open([&](Builder& f) {
    f.String(At(1, 0), 0, 8, [&] { f.Conditional(Op(EFI_IFR_INCONSISTENT_IF_OP, empty), isEmpty); });
    f.String(At(2, 16), 0, 8, [&] { f.Conditional(Op(EFI_IFR_NO_SUBMIT_IF_OP, none), isEmpty); });
  });
  const auto write = [&](EFI_QUESTION_ID id, std::u16string_view text) {
    // Copies id and text, since the lambda outlives this call; the views point at literals, which
    // last.
    return [&, id, text] { return WriteControlText(driver.Control(id), text); };
  };
  ASSERT_TRUE(ChangeQuestion(driver.Control(1), {.write = write(1, u"abc"), .checkedAtOnce = true}).stands);
  ASSERT_EQ(write(2, u"abc")(), EFI_SUCCESS);

  // Checked at once, the change falls back to the former text instead of leaving the empty one.
  EXPECT_FALSE(ChangeQuestion(driver.Control(1), {.write = write(1, u""), .checkedAtOnce = true}).stands);
  EXPECT_EQ(ReadControlText(driver.Control(1)), u"abc");
  // The no-submit condition lets the write through and speaks up at the save.
  ASSERT_EQ(write(2, u"")(), EFI_SUCCESS);
  EXPECT_EQ(SaveChangesNoPrompt(), SaveResult::Refused);
  EXPECT_TRUE(driver.routed.empty());
  EXPECT_THAT(boxes, ElementsAre(u"Inconsistency error: Empty", u"Submit error: None"));
}

TEST_F(Conditions, AccessBitsReplaceTheConditions) {
  Open([](Builder& f) { f.SuppressIf(ifr::Always(), [&] { f.Checkbox(At(1, 0)); }); });
  const auto stateWith = [&](UserAccess access) {
    // The condition around the checkbox is true throughout, so each Shown below comes from the
    // access bits. Hidden shows the control to an administrator and suppresses it for a user.
    driver.Control(1).flags.access = access;
    return State(1);
  };
  SetSystemAccess(AccessLevel::Administrator);
  EXPECT_EQ(stateWith(UserAccess::Hidden), Shown);
  SetSystemAccess(AccessLevel::User);
  EXPECT_EQ(stateWith(UserAccess::Hidden), Suppressed);
  EXPECT_EQ(stateWith(UserAccess::Greyed), Greyed);
  EXPECT_EQ(stateWith(UserAccess::Usable), Shown);
}

}  // namespace
}  // namespace engine
