// The READ, WRITE and VALUE expressions by which a question of a mapped form reaches its storage.
#pragma once

#include "engine/forms/expressions/value.h"
#include "engine/forms/model.h"

namespace engine {

/// Evaluates `first` and its scope. Opcodes that these expressions do not use are passed over, and whatever cannot be
/// computed is undefined.
EXPRESSION_VALUE EvaluateQuestionExpression(Opcode first, const CONTROL_RECORD& control);

/// Runs all of a question's expressions; what READ gives becomes its value.
void RunQuestionExpressions(const CONTROL_RECORD& control);

}  // namespace engine
