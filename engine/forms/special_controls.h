// Controls that stand for an action or a list: their condition tests a variable with one of the special GUIDs.
#pragma once

#include "engine/forms/model.h"

namespace engine {

struct SpecialCondition {
  const SPECIAL_GUID_RECORD* record;  ///< Never null.
  VariableIndex variable;             ///< The one tested; for a list, its first word is the number of elements.
  Opcode comparison;
  uint16_t value;  ///< `kSpecialList`, or the action or element meant.
};

/// Where the value, or the first value, lies in an EQ_ID_VAL or EQ_ID_VAL_LIST.
size_t ComparedValueOffset(Opcode comparison);

/// Nothing for an ordinary control.
std::optional<SpecialCondition> FindSpecialCondition(const CONTROL_RECORD& control);

/// The special condition's value, or `kNotSpecial`.
uint16_t GetSpecialControlValue(const CONTROL_RECORD& control);

}  // namespace engine
