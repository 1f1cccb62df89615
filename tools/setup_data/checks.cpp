#include "checks.h"

#include <cstdio>

#include "board/forms/setup_fields.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace setup_data {
namespace {

constexpr VariableIndex kBoardSlots = Var::FixedCount - Var::FirstBoardVariable;

std::string Format(const char* format, auto... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

std::string PromptName(EFI_STRING_ID prompt) {
  const auto* named = FindBy(BoardStr::kNames, &BoardStr::Named::id, prompt);
  return named ? named->name : Format("string %u", prompt);
}

std::string VariableName(VariableIndex index) {
  const auto* entry = FindBy(board::kBoardVariables, &board::BoardVariable::index, index);
  return entry ? Narrow(entry->variable.name) : Format("variable %u", index);
}

/// "SataMode (byte 40 of Setup)", or the prompt alone for a question that stores nothing.
std::string Describe(const board::AskedQuestion& question) {
  std::string text = PromptName(question.prompt);
  if (question.variable == Var::None) return text;
  const size_t last = question.offset + question.width - 1;
  const std::string bytes =
      question.width == 1 ? Format("byte %zu", question.offset) : Format("bytes %zu-%zu", question.offset, last);
  return text + " (" + bytes + " of " + VariableName(question.variable) + ")";
}

bool Overlap(const board::AskedQuestion& one, const board::AskedQuestion& other) {
  return one.variable != Var::None && one.variable == other.variable && one.offset < other.offset + other.width &&
         other.offset < one.offset + one.width;
}

}  // namespace

std::string CheckVariablePlaces(std::span<const board::BoardVariable> variables) {
  for (const board::BoardVariable& entry : variables) {
    if (entry.index >= Var::FixedCount) {
      return Format("the board variable \"%s\" has place %u, past the %u slots of the board's own variables (%u-%u)",
                    Narrow(entry.variable.name).c_str(), entry.index, kBoardSlots, Var::FirstBoardVariable,
                    Var::FixedCount - 1);
    }
    for (const board::BoardVariable& other : variables) {
      if (&other == &entry) break;
      if (other.index == entry.index) {
        return Format("the board variables \"%s\" and \"%s\" both have place %u", Narrow(other.variable.name).c_str(),
                      Narrow(entry.variable.name).c_str(), entry.index);
      }
    }
  }
  return {};
}

std::string CheckQuestions(std::span<const board::AskedQuestion> questions) {
  for (size_t later = 0; later < questions.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      const board::AskedQuestion &one = questions[earlier], &other = questions[later];
      const std::string both = Describe(one) + " and " + Describe(other);
      if (Overlap(one, other)) return Format("the questions %s keep their values in one place", both.c_str());
      if (one.id == other.id && !one.listed && !other.listed)
        return Format("the questions %s both have question id %u", both.c_str(), one.id);
    }
  }
  return {};
}

std::string CheckSetupQuestions(std::span<const board::AskedQuestion> questions) {
  for (const board::AskedQuestion& question : questions) {
    if (question.variable != Var::Setup) continue;
    const SetupField place{"", question.offset, question.width};
    const auto holds = [&place](const SetupField& field) {
      return field.offset <= place.offset && place.End() <= field.End();
    };
    if (!FindIf(kEverySetupField, holds)) {
      return Format(
          "the question %s keeps its value outside the fields of Setup that setup_layout.h and "
          "setup_fields.h name",
          Describe(question).c_str());
    }
  }
  return {};
}

std::string CheckPromptsThatIdsName(std::span<const board::AskedQuestion> questions) {
  for (const board::AskedQuestion& question : questions) {
    if (question.variable != Var::None || question.listed) continue;
    if (!Contains(BoardStr::kFixed, BoardString{question.prompt})) {
      return Format(
          "the question %s stores nothing, so its id is made from its prompt, which a favourite names: give "
          "%s a number of its own in the board's en-US.txt",
          Describe(question).c_str(), PromptName(question.prompt).c_str());
    }
  }
  return {};
}

std::string PlatformPromptOnForm(EFI_STRING_ID prompt, EFI_FORM_ID form) {
  const auto* named = FindBy(PlatformPrompt::kNames, &PlatformPrompt::Named::id, prompt);
  if (!named) return {};
  return Format("the form %u shows %s, a prompt that form_ids.txt leaves to a platform", form, named->name);
}

std::string LinkToNoForm(EFI_STRING_ID prompt, EFI_FORM_ID form) {
  return Format("the link %s on form %u leads to no form", PromptName(prompt).c_str(), form);
}

}  // namespace setup_data
