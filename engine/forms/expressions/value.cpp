#include "engine/forms/expressions/value.h"

#include "engine/forms/ifr_fields.h"

namespace engine {
namespace {

constexpr uint64_t kShiftMask = 63;

template <typename Number>
constexpr int Order(Number a, Number b) {
  return (a > b) - (a < b);
}

}  // namespace

std::optional<EXPRESSION_VALUE> ValueStack::Pop() {
  if (values_.empty()) return std::nullopt;
  EXPRESSION_VALUE top = std::move(values_.back());
  values_.pop_back();
  return top;
}

std::optional<std::vector<EXPRESSION_VALUE>> ValueStack::Pop(size_t count) {
  if (count > values_.size()) return std::nullopt;
  std::vector<EXPRESSION_VALUE> top(std::make_move_iterator(values_.end() - count),
                                    std::make_move_iterator(values_.end()));
  values_.resize(values_.size() - count);
  return top;
}

std::optional<int> CompareExpressionValues(const EXPRESSION_VALUE& a, const EXPRESSION_VALUE& b) {
  if (a.IsArithmetic() && b.IsArithmetic()) return Order(a.number, b.number);
  if (!a.IsString() || !b.IsString()) return std::nullopt;
  if (a.number != 0 && a.number == b.number) return 0;
  return a.text && b.text ? std::optional(Order(a.text->compare(*b.text), 0)) : std::nullopt;
}

std::optional<bool> ApplyComparison(EFI_IFR_OPCODE code, const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right) {
  const bool comparable = right.IsInteger() || right.IsBoolean() || right.IsString();
  const auto order = comparable ? CompareExpressionValues(left, right) : std::nullopt;
  if (!order) return std::nullopt;
  switch (code) {
    case EFI_IFR_EQUAL_OP: return *order == 0;
    case EFI_IFR_NOT_EQUAL_OP: return *order != 0;
    case EFI_IFR_GREATER_THAN_OP: return *order > 0;
    case EFI_IFR_GREATER_EQUAL_OP: return *order >= 0;
    case EFI_IFR_LESS_THAN_OP: return *order < 0;
    default: return *order <= 0;
  }
}

std::optional<uint64_t> ApplyArithmetic(EFI_IFR_OPCODE code, uint64_t left, uint64_t right) {
  switch (code) {
    case EFI_IFR_BITWISE_AND_OP: return left & right;
    case EFI_IFR_BITWISE_OR_OP: return left | right;
    case EFI_IFR_SHIFT_LEFT_OP: return left << (right & kShiftMask);
    case EFI_IFR_SHIFT_RIGHT_OP: return left >> (right & kShiftMask);
    case EFI_IFR_ADD_OP: return left + right;
    case EFI_IFR_SUBTRACT_OP: return left - right;
    case EFI_IFR_MULTIPLY_OP: return left * right;
    case EFI_IFR_DIVIDE_OP: return right != 0 ? std::optional(left / right) : std::nullopt;
    default: return right != 0 ? std::optional(left % right) : std::nullopt;
  }
}

std::optional<EXPRESSION_VALUE> UnsignedConstant(Opcode opcode) {
  if (opcode.Code() < EFI_IFR_UINT8_OP || opcode.Code() > EFI_IFR_UINT64_OP) return std::nullopt;
  const auto type = static_cast<EFI_IFR_TYPE>(opcode.Code() - EFI_IFR_UINT8_OP);
  return EXPRESSION_VALUE{type, NumberIn(opcode.After().first(std::min(opcode.After().size(), IfrTypeWidth(type))))};
}

}  // namespace engine
