#include "engine/forms/special_controls.h"

#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

/// The comparison of a question with a value that a condition begins with, perhaps behind a NOT.
Opcode ComparisonOf(Opcode condition) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP)) return {};
  const Opcode first = condition.Next().Is(EFI_IFR_NOT_OP) ? condition.Next().Next() : condition.Next();
  return first.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP) ? first : Opcode();
}

VariableIndex VariableCompared(const CONTROL_RECORD& control, Opcode comparison) {
  const CONTROL_RECORD* question =
      comparison ? FindQuestion(control.page, comparison.As<EFI_IFR_EQ_ID_VAL>().QuestionId) : nullptr;
  return question ? question->variable : Var::None;
}

}  // namespace

size_t ComparedValueOffset(Opcode comparison) {
  return comparison.Is(EFI_IFR_EQ_ID_VAL_OP) ? offsetof(EFI_IFR_EQ_ID_VAL, Value) : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}

std::optional<SpecialCondition> FindSpecialCondition(const CONTROL_RECORD& control) {
  for (const Opcode condition : ConditionsAround(control.condition, control.question)) {
    const Opcode comparison = ComparisonOf(condition);
    const VariableIndex index = VariableCompared(control, comparison);
    const VARIABLE_RECORD* variable = GetVariableRecord(index);
    const auto* record = variable ? FindBy(Model().specialGuids, &SPECIAL_GUID_RECORD::guid, variable->guid) : nullptr;
    const auto value = ReadAt<uint16_t>(comparison.View(), ComparedValueOffset(comparison));
    if (record && value) return SpecialCondition{record, index, comparison, *value};
  }
  return std::nullopt;
}

uint16_t GetSpecialControlValue(const CONTROL_RECORD& control) {
  const auto special = FindSpecialCondition(control);
  return special ? special->value : kNotSpecial;
}

}  // namespace engine
