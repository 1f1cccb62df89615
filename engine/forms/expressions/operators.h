// The expression opcodes that need nothing but their operands.
#pragma once

#include "engine/forms/expressions/value.h"

namespace engine {

/// In the order in which they were pushed.
using Operands = std::span<const EXPRESSION_VALUE>;

struct Operator {
  size_t operandCount;
  EFI_STATUS (*apply)(Opcode opcode, Operands operands, EXPRESSION_VALUE& result);
};

/// Constants, logic, comparisons and arithmetic.
std::optional<Operator> FindNumberOperator(EFI_IFR_OPCODE code);
/// Conversions and everything that works on texts.
std::optional<Operator> FindStringOperator(EFI_IFR_OPCODE code);

}  // namespace engine
