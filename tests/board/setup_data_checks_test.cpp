/*
 * Runs each setup_data check over questions from small forms built in memory, or over ids and
 * variables passed directly, and looks for the offending names in the text it returns; an empty
 * text means nothing was found. The tests that walk a table of rows then hold the board's own main
 * form set to the same check, so a mistake in the real forms fails here too.
 */
#include "checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/forms/form_writer.h"

namespace board {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;

/// The questions that one form of these rows asks.
std::vector<AskedQuestion> QuestionsOf(const std::function<void(FormWriter&)>& rows) {
  // The form set and the Advanced form only frame the rows; their titles play no part in the
  // cases.
  FormWriter f;
  f.FormSet(kMainFormSetGuid, S::Setup, S::Blank, [&] { f.Form(Form::Advanced, S::AdvancedTab, [&] { rows(f); }); });
  return f.Finish().questions;
}

TEST(SetupDataChecks, RefusesTwoQuestionsOnOneByteOrIdAndNamesBoth) {
  const struct {
    const char* what;
    std::function<void(FormWriter&)> rows;
    std::vector<std::string> named;  // Empty where the rows are sound.
  } cases[] = {
      {"one byte twice",
       [](FormWriter& f) {
         f.Toggle({S::Above4G}, InSetup(SetupByte::Above4G), false);
         f.Toggle({S::Virtualization}, InSetup(SetupByte::Above4G), false);
       },
       {"Above4G (byte 135 of Setup)", "Virtualization (byte 135 of Setup)", "one place"}},
      {"a word over the next byte",
       [](FormWriter& f) {
         // The word at 134 takes bytes 134 and 135, so a check that compared only first offsets
         // would miss the toggle at 135.
         f.Number({S::PostDelay}, {Var::Setup, 134, kWord}, {0, 9}, 0);
         f.Toggle({S::Above4G}, InSetup(SetupByte::Above4G), false);
       },
       {"PostDelay (bytes 134-135 of Setup)", "Above4G (byte 135 of Setup)"}},
      {"two links of one prompt",
       [](FormWriter& f) {
         // A link names no place in a variable and gets its id from its prompt, so these two clash
         // although they lead to different forms.
         f.Link({S::Security}, Form::Security);
         f.Link({S::Security}, Form::DriveSecurity);
       },
       {"Security and Security both have question id"}},
      {"neighbouring bytes, and one byte of two variables",
       [](FormWriter& f) {
         // Bytes 1 and 2 touch without overlapping, and byte 1 of NetworkStack shares just its
         // offset with byte 1 of Setup.
         f.Toggle({S::Above4G}, {Var::Setup, 1}, false);
         f.Toggle({S::Virtualization}, {Var::Setup, 2}, false);
         f.Toggle({S::NetworkStack}, {BoardVar::NetworkStack, 1}, false);
       },
       {}},
      {"the rows of two lists under one prompt",
       [](FormWriter& f) {
         f.LinkList(Var::DriveSecurity, {S::DriveSecurity}, Form::DriveSecurity);
         f.LinkList(Var::DriveList, {S::DriveSecurity});
       },
       {}},
  };
  for (const auto& c : cases) {
    const std::string problem = setup_data::CheckQuestions(QuestionsOf(c.rows));
    if (c.named.empty()) EXPECT_THAT(problem, IsEmpty()) << c.what;
    for (const std::string& name : c.named) EXPECT_THAT(problem, HasSubstr(name)) << c.what;
  }
  EXPECT_THAT(setup_data::CheckQuestions(BuildMainFormSet().questions), IsEmpty());
}

// A question on Setup must lie wholly inside one field; this check passes over the other
// variables.
TEST(SetupDataChecks, NamesAQuestionOnSetupOutsideItsFields) {
  const struct {
    const char* what;
    std::function<void(FormWriter&)> rows;
    const char* named;  // Null where the rows are sound.
  } cases[] = {
      {"a byte that no field holds",
       [](FormWriter& f) {
         f.Toggle({S::Above4G}, {Var::Setup, 60}, false);
       },
       "Above4G (byte 60 of Setup)"},
      {"a word over two fields",
       [](FormWriter& f) {
         // PrimaryDisplay is byte 134 and Above4G byte 135. Both belong to fields, so only a test
         // of the whole span against a single field finds this word.
         f.Number({S::PostDelay}, {Var::Setup, SetupByte::PrimaryDisplay, kWord}, {0, 9}, 0);
       },
       "PostDelay (bytes 134-135 of Setup)"},
      {"a port past the run of ports",
       [](FormWriter& f) { f.Switch({S::SataPort4}, InSetup(SetupByte::SataPorts, 4), true); },
       "SataPort4 (byte 116 of Setup)"},
      {"the last port, and a byte of another variable",
       [](FormWriter& f) {
         // The ports start at byte 112: index 3 is byte 115, the last, while index 4 in the case
         // above gives 116.
         f.Switch({S::SataPort4}, InSetup(SetupByte::SataPorts, 3), true);
         f.Toggle({S::NetworkStack}, {BoardVar::NetworkStack, 1}, false);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    const std::string problem = setup_data::CheckSetupQuestions(QuestionsOf(c.rows));
    if (c.named) EXPECT_THAT(problem, AllOf(HasSubstr(c.named), HasSubstr("outside the fields"))) << c.what;
    if (!c.named) EXPECT_THAT(problem, IsEmpty()) << c.what;
  }
  EXPECT_THAT(setup_data::CheckSetupQuestions(BuildMainFormSet().questions), IsEmpty());
}

// A question without a place of its own takes its id from its prompt's number. Where that number
// depends on the strings before it, a new string would change the id, so the check asks for a
// fixed number.
TEST(SetupDataChecks, NamesAQuestionWhoseIdALaterStringWouldMove) {
  const struct {
    const char* what;
    std::function<void(FormWriter&)> rows;
    const char* named;  // Null where the rows are sound.
  } cases[] = {
      {"a link under a prompt with an id of its own", [](FormWriter& f) { f.Link({S::Security}, Form::Security); },
       nullptr},
      {"a button under a prompt that any line above renumbers", [](FormWriter& f) { f.Button({S::Above4G}); },
       "give Above4G a number of its own"},
      {"a setting, whose id is its place",
       [](FormWriter& f) { f.Toggle({S::ErpReady}, InSetup(SetupByte::ErpReady), false); }, nullptr},
      {"the rows of a list, which no favourite holds",
       [](FormWriter& f) { f.LinkList(Var::DriveList, {S::DriveSecurity}); }, nullptr},
  };
  for (const auto& c : cases) {
    const std::string problem = setup_data::CheckPromptsThatIdsName(QuestionsOf(c.rows));
    if (c.named) EXPECT_THAT(problem, HasSubstr(c.named)) << c.what;
    if (!c.named) EXPECT_THAT(problem, IsEmpty()) << c.what;
  }
  EXPECT_THAT(setup_data::CheckPromptsThatIdsName(BuildMainFormSet().questions), IsEmpty());
}

// The arguments are the prompt's number and the form's; one of the board's own strings gives an
// empty text.
TEST(SetupDataChecks, NamesAPlatformsPromptOnTheBoardsOwnForm) {
  EXPECT_THAT(setup_data::PlatformPromptOnForm(HiiId(PlatformPrompt::TuningFavouriteA), HiiId(Form::Tuning)),
              AllOf(HasSubstr("TuningFavouriteA"), HasSubstr(std::to_string(HiiId(Form::Tuning)))));
  EXPECT_THAT(setup_data::PlatformPromptOnForm(HiiId(S::MemoryFrequency), HiiId(Form::Tuning)), IsEmpty());
}

TEST(SetupDataChecks, NamesTheVariableThatHasNoSlotOfItsOwn) {
  const auto extra = [](VariableIndex index, const char16_t* name) {
    return BoardVariable{index, {name, kFormsVariableGuid, kPrivateVariable}, 1};
  };
  // A copy, because the test removes and replaces entries.
  std::vector<BoardVariable> variables(std::begin(kBoardVariables), std::end(kBoardVariables));
  EXPECT_THAT(setup_data::CheckVariablePlaces(variables), IsEmpty());

  // The board's own may come to fill the last slot as well.
  std::erase_if(variables, [](const BoardVariable& variable) { return variable.index == Var::FixedCount - 1; });
  variables.push_back(extra(Var::FixedCount - 1, u"LastSlot"));
  EXPECT_THAT(setup_data::CheckVariablePlaces(variables), IsEmpty());
  // The eight slots are 47 to 54, and FixedCount is the first index past them.
  variables.push_back(extra(Var::FixedCount, u"PastTheSlots"));
  EXPECT_THAT(setup_data::CheckVariablePlaces(variables),
              AllOf(HasSubstr("\"PastTheSlots\""), HasSubstr("8 slots"), HasSubstr("(47-54)")));
  // Replaces PastTheSlots, so that the doubled index 54 is the only fault left.
  variables.back() = extra(Var::FixedCount - 1, u"SameSlot");
  EXPECT_THAT(setup_data::CheckVariablePlaces(variables),
              AllOf(HasSubstr("\"LastSlot\" and \"SameSlot\""), HasSubstr("54")));
}

}  // namespace
}  // namespace board
