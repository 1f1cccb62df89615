#include "engine/forms/expressions/mapped_questions.h"

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/expressions/evaluator.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"
#include "platform/language.h"

namespace engine {
namespace {

EXPRESSION_VALUE Undefined() { return {EFI_IFR_TYPE_UNDEFINED}; }

/// A constant or an arithmetic operator; a zero byte for anything else, and for operands that are no numbers.
EXPRESSION_VALUE ApplyExpressionOperator(Opcode opcode, ValueStack& stack) {
  if (auto constant = UnsignedConstant(opcode)) return *constant;
  const auto operands = IsArithmeticOperator(opcode.Code()) ? stack.Pop(2) : std::nullopt;
  if (!operands || !operands->front().IsArithmetic() || !operands->back().IsArithmetic())
    return {EFI_IFR_TYPE_NUM_SIZE_8};
  const auto number = ApplyArithmetic(opcode.Code(), operands->front().number, operands->back().number);
  return number ? EXPRESSION_VALUE::Number(*number) : Undefined();
}

std::optional<EXPRESSION_VALUE> Map(Opcode map, ValueStack& stack) {
  const auto key = stack.Pop();
  if (!key) return std::nullopt;
  const auto isEntry = [](Opcode opcode) { return opcode && !opcode.Is(EFI_IFR_END_OP); };
  for (Opcode match = *map.Scope(); isEntry(match) && isEntry(match.NextSibling());
       match = match.NextSibling().NextSibling()) {
    if (CompareExpressionValues(*key, ApplyExpressionOperator(match, stack)) == 0)
      return ApplyExpressionOperator(match.NextSibling(), stack);
  }
  return Undefined();
}

struct StoragePlace {
  VariableIndex variable;
  size_t offset;
};

/// In a buffer storage `VarStoreInfo` is an offset. In a name/value storage it is the string id of a name, whose value
/// is a variable of its own.
std::optional<StoragePlace> PlaceOf(const EFI_IFR_GET& access, EFI_HII_HANDLE handle) {
  const auto storage = FindVariableByVarStoreId(access.VarStoreId, handle);
  if (!storage) return std::nullopt;
  if (!GetVariableRecord(*storage)->flags.nameValue) return StoragePlace{*storage, access.VarStoreInfo};
  const auto name = GetHiiString(handle, access.VarStoreInfo, kDefaultLanguage);
  const auto named = IndexIf(Model().variables, [&](const VARIABLE_RECORD& v) {
    return v.flags.nameValue && v.handle == handle && v.varStoreId == access.VarStoreId &&
           (v.nameId == access.VarStoreInfo || (name && v.name == *name));
  });
  return named ? std::optional(StoragePlace{static_cast<VariableIndex>(*named), 0}) : std::nullopt;
}

std::optional<EXPRESSION_VALUE> AccessStorage(Opcode opcode, const CONTROL_RECORD& control, ValueStack& stack) {
  const auto access = opcode.As<EFI_IFR_GET>();
  const auto place = PlaceOf(access, control.handle);
  auto value = opcode.Is(EFI_IFR_GET_OP) ? EXPRESSION_VALUE{access.VarStoreType} : stack.Pop();
  if (!place || !value) return std::nullopt;
  if (opcode.Is(EFI_IFR_SET_OP) && value->type == EFI_IFR_TYPE_UNDEFINED) return value;
  const MutableBytes field = MutableBytesOf(value->number).first(IfrTypeWidth(access.VarStoreType));
  const EFI_STATUS status = opcode.Is(EFI_IFR_GET_OP) ? GetVarCacheValue(place->variable, place->offset, field)
                                                      : SetVarCacheValue(place->variable, place->offset, field);
  return EFI_ERROR(status) ? std::nullopt : value;
}

/// What the opcode pushes, if anything.
std::optional<EXPRESSION_VALUE> Compute(Opcode opcode, const CONTROL_RECORD& control, ValueStack& stack) {
  if (IsArithmeticOperator(opcode.Code()) || UnsignedConstant(opcode)) return ApplyExpressionOperator(opcode, stack);
  if (opcode.Is(EFI_IFR_GET_OP, EFI_IFR_SET_OP)) return AccessStorage(opcode, control, stack);
  if (opcode.Is(EFI_IFR_MAP_OP)) return Map(opcode, stack);
  if (IsComparison(opcode.Code())) {
    const auto operands = stack.Pop(2);
    const auto holds = operands ? ApplyComparison(opcode.Code(), operands->front(), operands->back()) : std::nullopt;
    if (holds) return EXPRESSION_VALUE{EFI_IFR_TYPE_NUM_SIZE_8, *holds};
  } else if (opcode.Is(EFI_IFR_CONDITIONAL_OP)) {
    if (const auto operands = stack.Pop(3)) return (*operands)[operands->front().IsTrue() ? 2 : 1];
  } else if (EXPRESSION_VALUE own;
             opcode.Is(EFI_IFR_THIS_OP) && !EFI_ERROR(GetQuestionValueById(control.questionId, control.page, own))) {
    return own;
  }
  return std::nullopt;
}

}  // namespace

EXPRESSION_VALUE EvaluateQuestionExpression(Opcode first, const CONTROL_RECORD& control) {
  ValueStack stack;
  for (Opcode opcode(first.WithScope()); opcode;
       opcode = opcode.Is(EFI_IFR_MAP_OP) ? opcode.NextSibling() : opcode.Next()) {
    if (opcode.Is(EFI_IFR_UNDEFINED_OP)) return Undefined();
    if (auto value = Compute(opcode, control, stack)) stack.Push(std::move(*value));
  }
  return stack.Pop().value_or(Undefined());
}

void RunQuestionExpressions(const CONTROL_RECORD& control) {
  // The expression of READ, WRITE and VALUE is their whole scope; without one, it is the opcode that follows.
  const auto expressionOf = [&](Opcode introducer) {
    return EvaluateQuestionExpression(introducer.OpensScope() ? introducer : introducer.Next(), control);
  };
  for (const Opcode opcode : control.question.Scope()) {
    if (opcode.Is(EFI_IFR_READ_OP)) {
      const EXPRESSION_VALUE value = expressionOf(opcode);
      // A question that the value does not fit keeps its own.
      if (value.type != EFI_IFR_TYPE_UNDEFINED) (void)SetQuestionValueById(control.questionId, control.page, value);
    } else if (opcode.Is(EFI_IFR_WRITE_OP)) {
      expressionOf(opcode);
    } else if (opcode.Is(EFI_IFR_DEFAULT_OP) && opcode.Next().Is(EFI_IFR_VALUE_OP)) {
      expressionOf(opcode.Next());
    }
  }
}

}  // namespace engine
