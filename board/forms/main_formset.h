// The board's own formset. The build compiles it into the setup data, and the board publishes it at each start.
#pragma once

#include "board/forms/variables.h"

namespace board {

/// What a variable holds on a new machine: the defaults of its questions.
struct FactoryValue {
  const BoardVariable* variable;
  std::vector<uint8_t> value;
};

struct MainFormSet {
  std::vector<uint8_t> package;
  std::vector<FactoryValue> factoryValues;
  /// The questions that the compiled pages grey for someone who knows only the user password.
  std::vector<EFI_QUESTION_ID> administratorOnly;
};

MainFormSet BuildMainFormSet();

}  // namespace board
