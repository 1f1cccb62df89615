// What the build refuses in the board's tables, each named so that the next change can be mended at once.
#pragma once

#include <span>
#include <string>

#include "board/forms/main_formset.h"

namespace setup_data {

/// Empty when each board variable has a fixed place of its own; else which variable does not fit, and why.
std::string CheckVariablePlaces(std::span<const board::BoardVariable> variables);

/// Empty when no two questions share an id or a byte of a variable; else both questions.
std::string CheckQuestions(std::span<const board::AskedQuestion> questions);

/// Empty when each question on "Setup" keeps its value in one field of its table; else the first that does not.
std::string CheckSetupQuestions(std::span<const board::AskedQuestion> questions);

/// Empty when each question that stores nothing, and so has an id made from its prompt, has a prompt whose id no
/// added string moves; else the first that has not.
std::string CheckPromptsThatIdsName(std::span<const board::AskedQuestion> questions);

/// What to say of a prompt on the form `form` that the board's ids leave to a platform; empty for any other.
std::string PlatformPromptOnForm(EFI_STRING_ID prompt, EFI_FORM_ID form);

/// What to say of a link, on the form `form`, that leads to no form.
std::string LinkToNoForm(EFI_STRING_ID prompt, EFI_FORM_ID form);

}  // namespace setup_data
