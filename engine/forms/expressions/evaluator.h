// The stack machine that evaluates IFR expressions.
#pragma once

#include "engine/forms/expressions/value.h"
#include "engine/forms/model.h"

namespace engine {

/// Evaluates the expression that follows `introducer`: a condition, form check, rule or VALUE opcode. It ends at the
/// first opcode that is no expression opcode, and must leave exactly one value. Questions are looked up from the
/// control's page, and strings in its package list.
[[nodiscard]] EFI_STATUS EvaluateExpression(const CONTROL_RECORD& control, Opcode introducer, EXPRESSION_VALUE& result);

/// A string question's text, or the first eight bytes at most of any other question's value as a number; undefined
/// for a question that does not exist.
[[nodiscard]] EFI_STATUS GetQuestionValueById(EFI_QUESTION_ID id, PageIndex page, EXPRESSION_VALUE& value);
/// A string question takes only a string.
[[nodiscard]] EFI_STATUS SetQuestionValueById(EFI_QUESTION_ID id, PageIndex page, const EXPRESSION_VALUE& value);

}  // namespace engine
