// What a question's opcode and scope say about its flags and defaults.
#pragma once

#include "engine/forms/parsing/varstores.h"

namespace engine {

/// Fills in the variable, flags and defaults of a control whose handle and opcodes are set.
void ReadQuestionDetails(CONTROL_RECORD& control, VarStores& varStores, bool onMappedForm);

ControlType GetCheckboxControlType(Opcode checkbox);

}  // namespace engine
