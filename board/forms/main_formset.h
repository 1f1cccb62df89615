// The board's own formset. The build compiles it into the setup data, and the board publishes it at each start.
#pragma once

#include "board/forms/variables.h"

namespace board {

/// What a variable holds on a new machine: the defaults of its questions.
struct FactoryValue {
  const BoardVariable* variable;
  std::vector<uint8_t> value;
};

/// A question as the writer asked it: its id, its prompt, and the field that keeps its value, if any.
struct AskedQuestion {
  EFI_QUESTION_ID id;
  EFI_STRING_ID prompt;
  VariableIndex variable = Var::None;
  size_t offset = 0;
  uint8_t width = 0;
  /// The row that setup repeats for each element of a list, whose id names none of them.
  bool listed = false;
};

struct MainFormSet {
  std::vector<uint8_t> package;
  std::vector<FactoryValue> factoryValues;
  /// The questions that the compiled pages grey for someone who knows only the user password.
  std::vector<EFI_QUESTION_ID> administratorOnly;
  /// Every question in the order written, for the build to check that no two share an id or a byte.
  std::vector<AskedQuestion> questions;
};

MainFormSet BuildMainFormSet();

}  // namespace board
