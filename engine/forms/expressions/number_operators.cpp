#include "engine/forms/expressions/operators.h"

namespace engine {
namespace {

constexpr uint16_t kUefiVersion = 0x0231;

EXPRESSION_VALUE ConstantOf(Opcode opcode) {
  switch (opcode.Code()) {
    case EFI_IFR_TRUE_OP: return EXPRESSION_VALUE::Boolean(true);
    case EFI_IFR_FALSE_OP: return EXPRESSION_VALUE::Boolean(false);
    case EFI_IFR_ZERO_OP: return {EFI_IFR_TYPE_NUM_SIZE_8, 0};
    case EFI_IFR_ONE_OP: return {EFI_IFR_TYPE_NUM_SIZE_8, 1};
    case EFI_IFR_ONES_OP: return EXPRESSION_VALUE::Number(UINT64_MAX);
    case EFI_IFR_VERSION_OP: return {EFI_IFR_TYPE_NUM_SIZE_16, kUefiVersion};
    default: return UnsignedConstant(opcode).value_or(EXPRESSION_VALUE());
  }
}

[[nodiscard]] EFI_STATUS Constant(Opcode opcode, Operands, EXPRESSION_VALUE& result) {
  result = ConstantOf(opcode);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Logic(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (!operands.front().IsBoolean() || !operands.back().IsBoolean()) return EFI_INVALID_PARAMETER;
  const bool left = operands.front().IsTrue(), right = operands.back().IsTrue();
  result = EXPRESSION_VALUE::Boolean(opcode.Is(EFI_IFR_AND_OP)  ? left && right
                                     : opcode.Is(EFI_IFR_OR_OP) ? left || right
                                                                : !left);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Comparison(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  const auto holds = ApplyComparison(opcode.Code(), operands[0], operands[1]);
  if (!holds) return EFI_INVALID_PARAMETER;
  result = EXPRESSION_VALUE::Boolean(*holds);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Arithmetic(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (!operands.front().IsArithmetic() || !operands.back().IsArithmetic()) return EFI_INVALID_PARAMETER;
  const uint64_t left = operands.front().number;
  const auto number =
      opcode.Is(EFI_IFR_BITWISE_NOT_OP) ? ~left : ApplyArithmetic(opcode.Code(), left, operands.back().number);
  if (!number) return EFI_INVALID_PARAMETER;
  result = EXPRESSION_VALUE::Number(*number);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Conditional(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (!operands[0].IsBoolean()) return EFI_INVALID_PARAMETER;
  result = operands[0].IsTrue() ? operands[2] : operands[1];
  return EFI_SUCCESS;
}

}  // namespace

std::optional<Operator> FindNumberOperator(EFI_IFR_OPCODE code) {
  if (IsComparison(code)) return Operator{2, Comparison};
  if (IsArithmeticOperator(code)) return Operator{2, Arithmetic};
  if (code >= EFI_IFR_UINT8_OP && code <= EFI_IFR_FALSE_OP) return Operator{0, Constant};
  if (code >= EFI_IFR_ZERO_OP && code <= EFI_IFR_UNDEFINED_OP) return Operator{0, Constant};
  switch (code) {
    case EFI_IFR_VERSION_OP: return Operator{0, Constant};
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP: return Operator{2, Logic};
    case EFI_IFR_NOT_OP: return Operator{1, Logic};
    case EFI_IFR_BITWISE_NOT_OP: return Operator{1, Arithmetic};
    case EFI_IFR_CONDITIONAL_OP: return Operator{3, Conditional};
    default: return std::nullopt;
  }
}

}  // namespace engine
