// The values of IFR expressions, and the operators that both evaluators share.
#pragma once

#include "engine/forms/opcode.h"

namespace engine {

struct EXPRESSION_VALUE {
  EFI_IFR_TYPE type = EFI_IFR_TYPE_OTHER;
  uint64_t number = 0;                 ///< For a string its id, or 0 when it was computed.
  std::optional<std::u16string> text;  ///< Missing for a string that cannot be fetched.

  static EXPRESSION_VALUE Number(uint64_t number) { return {EFI_IFR_TYPE_NUM_SIZE_64, number}; }
  static EXPRESSION_VALUE Boolean(bool truth) { return {EFI_IFR_TYPE_BOOLEAN, truth}; }
  static EXPRESSION_VALUE String(std::u16string text) { return {EFI_IFR_TYPE_STRING, 0, std::move(text)}; }

  bool IsInteger() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  bool IsBoolean() const { return type == EFI_IFR_TYPE_BOOLEAN; }
  bool IsString() const { return type == EFI_IFR_TYPE_STRING; }
  /// Booleans, times and dates take part in arithmetic too.
  bool IsArithmetic() const { return type <= EFI_IFR_TYPE_DATE; }
  /// As a condition sees it: the first byte, whatever the type.
  bool IsTrue() const { return static_cast<uint8_t>(number) != 0; }
};

class ValueStack {
 public:
  void Push(EXPRESSION_VALUE value) { values_.push_back(std::move(value)); }
  std::optional<EXPRESSION_VALUE> Pop();
  /// The top `count` values in the order in which they were pushed; nothing when there are fewer.
  std::optional<std::vector<EXPRESSION_VALUE>> Pop(size_t count);
  size_t Size() const { return values_.size(); }

 private:
  std::vector<EXPRESSION_VALUE> values_;
};

/// The sign of a - b; numbers compare as unsigned. Nothing when the two cannot be compared.
std::optional<int> CompareExpressionValues(const EXPRESSION_VALUE& a, const EXPRESSION_VALUE& b);

constexpr bool IsComparison(EFI_IFR_OPCODE code) { return code >= EFI_IFR_EQUAL_OP && code <= EFI_IFR_LESS_EQUAL_OP; }
std::optional<bool> ApplyComparison(EFI_IFR_OPCODE code, const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right);

/// The bitwise and arithmetic operators that take two operands.
constexpr bool IsArithmeticOperator(EFI_IFR_OPCODE code) {
  return code >= EFI_IFR_BITWISE_AND_OP && code <= EFI_IFR_MODULO_OP && code != EFI_IFR_BITWISE_NOT_OP;
}
/// On all 64 bits, wrapping. Nothing for a divisor of 0.
std::optional<uint64_t> ApplyArithmetic(EFI_IFR_OPCODE code, uint64_t left, uint64_t right);

/// The value of UINT8 to UINT64; nothing for any other opcode.
std::optional<EXPRESSION_VALUE> UnsignedConstant(Opcode opcode);

}  // namespace engine
