#include "engine/forms/expressions/evaluator.h"

#include "engine/core/strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/expressions/operators.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/publishers.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr size_t kDeepestRule = 8;
/// For one expression with all its rules, which could otherwise multiply without end.
constexpr size_t kMostSteps = 4096;

bool IsLive(PageIndex page) { return GetPageRecord(page) && GetPageRecord(page)->handle; }

size_t NumberWidthOf(const CONTROL_RECORD& question) {
  const size_t width = question.flags.bitField ? kBitFieldValueWidth : IfrGetQuestionWidth(question.question);
  return std::min(width, sizeof(uint64_t));
}

EXPRESSION_VALUE Undefined() { return {EFI_IFR_TYPE_UNDEFINED}; }

/// A string question's value is its text; any other's is a number of its first eight bytes at most.
[[nodiscard]] EFI_STATUS ReadQuestionValue(const CONTROL_RECORD& question, EXPRESSION_VALUE& value) {
  if (question.Is(ControlType::String)) {
    std::vector<uint8_t> field(GetControlValueWidth(question));
    RETURN_IF_ERROR(ReadControlValue(question, field));
    value = EXPRESSION_VALUE::String(TextIn(field));
    return EFI_SUCCESS;
  }
  value = EXPRESSION_VALUE::Number(0);
  return ReadControlValue(question, MutableBytesOf(value.number).first(NumberWidthOf(question)));
}

class Evaluator {
 public:
  Evaluator(const CONTROL_RECORD& control, Opcode check) : control_(control), check_(check) {}

  [[nodiscard]] EFI_STATUS Run(Opcode introducer, EXPRESSION_VALUE& result) {
    ValueStack stack;
    for (Opcode opcode = introducer.Next(); const auto status = Step(opcode, stack); opcode = opcode.Next()) {
      RETURN_IF_ERROR(*status);
      if (++steps_ > kMostSteps) return EFI_OUT_OF_RESOURCES;
    }
    if (stack.Size() != 1) return stack.Size() == 0 ? EFI_ACCESS_DENIED : EFI_INVALID_PARAMETER;
    result = *stack.Pop();
    return EFI_SUCCESS;
  }

 private:
  /// Nothing for an opcode that is no part of an expression.
  std::optional<EFI_STATUS> Step(Opcode opcode, ValueStack& stack) {
    EXPRESSION_VALUE value;
    const auto status = Compute(opcode, stack, value);
    if (status) stack.Push(std::move(value));
    return status;
  }

  std::optional<EFI_STATUS> Compute(Opcode opcode, ValueStack& stack, EXPRESSION_VALUE& value) {
    const uint16_t id = ReadAt<uint16_t>(opcode.After()).value_or(0);
    switch (opcode.Code()) {
      case EFI_IFR_EQ_ID_VAL_OP:
      case EFI_IFR_EQ_ID_ID_OP:
      case EFI_IFR_EQ_ID_VAL_LIST_OP: return CompareQuestion(opcode, id, value);
      case EFI_IFR_QUESTION_REF1_OP: return GetQuestionValueById(id, control_.page, value);
      case EFI_IFR_THIS_OP:
        return check_ ? CheckedValue(value) : GetQuestionValueById(control_.questionId, control_.page, value);
      case EFI_IFR_STRING_REF1_OP:
        // A string that the package lacks is empty, as a computed one is.
        value = {EFI_IFR_TYPE_STRING, id, GetHiiString(control_.handle, id).value_or(u"")};
        return EFI_SUCCESS;
      case EFI_IFR_QUESTION_REF2_OP:
      case EFI_IFR_QUESTION_REF3_OP:
      case EFI_IFR_STRING_REF2_OP: return Dereference(opcode, stack.Pop(), value);
      case EFI_IFR_RULE_REF_OP: return Rule(opcode.As<EFI_IFR_RULE_REF>().RuleId, value);
      case EFI_IFR_DUP_OP: return Duplicate(stack, value);
      default: return Apply(opcode, stack, value);
    }
  }

  static std::optional<EFI_STATUS> Apply(Opcode opcode, ValueStack& stack, EXPRESSION_VALUE& value) {
    auto found = FindNumberOperator(opcode.Code());
    if (!found) found = FindStringOperator(opcode.Code());
    if (!found) return std::nullopt;
    const auto operands = stack.Pop(found->operandCount);
    return operands ? found->apply(opcode, *operands, value) : EFI_ACCESS_DENIED;
  }

  [[nodiscard]] static EFI_STATUS Duplicate(ValueStack& stack, EXPRESSION_VALUE& value) {
    const auto top = stack.Pop();
    if (!top) return EFI_ACCESS_DENIED;
    stack.Push(value = *top);
    return EFI_SUCCESS;
  }

  /// Undefined where the two cannot be compared: a question that does not exist, or a text against a number.
  [[nodiscard]] EFI_STATUS CompareQuestion(Opcode opcode, EFI_QUESTION_ID id, EXPRESSION_VALUE& value) const {
    EXPRESSION_VALUE question;
    RETURN_IF_ERROR(GetQuestionValueById(id, control_.page, question));
    std::optional<int> order;
    if (opcode.Is(EFI_IFR_EQ_ID_VAL_OP)) {
      order = CompareExpressionValues(question, EXPRESSION_VALUE::Number(opcode.As<EFI_IFR_EQ_ID_VAL>().Value));
    } else if (opcode.Is(EFI_IFR_EQ_ID_ID_OP)) {
      EXPRESSION_VALUE other;
      RETURN_IF_ERROR(GetQuestionValueById(opcode.As<EFI_IFR_EQ_ID_ID>().QuestionId2, control_.page, other));
      order = CompareExpressionValues(question, other);
    } else if (question.IsArithmetic()) {
      order = 1;
      ByteReader list(opcode.After<EFI_IFR_EQ_ID_VAL_LIST>());
      for (size_t left = opcode.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength; left > 0 && order != 0 && list.Remaining() > 1;
           --left) {
        if (list.U16() == static_cast<uint16_t>(question.number)) order = 0;
      }
    }
    value = order ? EXPRESSION_VALUE::Boolean(*order == 0) : Undefined();
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS Dereference(Opcode opcode, const std::optional<EXPRESSION_VALUE>& id,
                                       EXPRESSION_VALUE& value) const {
    if (!id) return EFI_ACCESS_DENIED;
    if (!id->IsInteger() || id->number > UINT16_MAX) return EFI_NOT_FOUND;
    if (opcode.Is(EFI_IFR_STRING_REF2_OP)) {
      value = EXPRESSION_VALUE::String(GetHiiString(control_.handle, id->number).value_or(u""));
      return EFI_SUCCESS;
    }
    const PageIndex page =
        opcode.Is(EFI_IFR_QUESTION_REF3_OP) ? PageNamedBy(opcode.As<EFI_IFR_QUESTION_REF3>()) : control_.page;
    return GetQuestionValueById(id->number, page, value);
  }

  /// `kNoPage` when the device path cannot be fetched or fits several formsets.
  PageIndex PageNamedBy(const EFI_IFR_QUESTION_REF3& reference) const {
    const EFI_GUID formSet = reference.Guid;
    if (const PAGE_RECORD* page = formSet != EFI_GUID{} ? FindPageByFormSetGuid(formSet) : nullptr) return page->index;
    if (reference.DevicePath == 0) return control_.page;
    const auto path = GetHiiString(control_.handle, reference.DevicePath);
    if (!path) return kNoPage;
    const PAGE_RECORD* found = nullptr;
    for (const PAGE_RECORD& page : Model().pages) {
      const bool isTop = page.handle && (page.parent == kRootPage || page.flags.dynamic);
      if (isTop && DevicePathTextOf(page.handle) == *path && std::exchange(found, &page)) return kNoPage;
    }
    return found ? found->index : control_.page;
  }

  /// The value of the question that the running form check belongs to; an empty text is a value like any other.
  [[nodiscard]] EFI_STATUS CheckedValue(EXPRESSION_VALUE& value) const {
    if (!IsLive(control_.page)) return EFI_NOT_FOUND;
    const CONTROL_RECORD* owner = nullptr;
    for (const CONTROL_RECORD* control : GetPageRecord(control_.page)->controls) {
      if (control->condition == check_) break;
      if (!control->condition.IsFormCheck()) owner = control;
    }
    return owner ? ReadQuestionValue(*owner, value) : EFI_UNSUPPORTED;
  }

  /// A rule that does not exist gives no value.
  [[nodiscard]] EFI_STATUS Rule(uint8_t id, EXPRESSION_VALUE& value) {
    if (!IsLive(control_.page)) return EFI_NOT_FOUND;
    const auto* rule = FindIf(GetPageRecord(control_.page)->controls, [id](const CONTROL_RECORD* c) {
      return c->Is(ControlType::Rule) && c->questionId == id;
    });
    if (!rule) return EFI_SUCCESS;
    if (ruleDepth_ == kDeepestRule) return EFI_OUT_OF_RESOURCES;
    const ScopedValue deeper(ruleDepth_, ruleDepth_ + 1);
    return Run((*rule)->condition, value);
  }

  const CONTROL_RECORD& control_;
  Opcode check_;
  size_t steps_ = 0;
  size_t ruleDepth_ = 0;
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_RECORD& control, Opcode introducer, EXPRESSION_VALUE& result) {
  result = {};
  if (!introducer.IsCondition() && !introducer.IsFormCheck() && !introducer.Is(EFI_IFR_VALUE_OP, EFI_IFR_RULE_OP))
    return EFI_SUCCESS;
  return Evaluator(control, introducer.IsFormCheck() ? introducer : Opcode()).Run(introducer, result);
}

EFI_STATUS GetQuestionValueById(EFI_QUESTION_ID id, PageIndex page, EXPRESSION_VALUE& value) {
  if (!IsLive(page)) return EFI_NOT_FOUND;
  const CONTROL_RECORD* question = FindQuestion(page, id);
  if (question) return ReadQuestionValue(*question, value);
  value = Undefined();
  return EFI_SUCCESS;
}

EFI_STATUS SetQuestionValueById(EFI_QUESTION_ID id, PageIndex page, const EXPRESSION_VALUE& value) {
  if (!IsLive(page)) return EFI_NOT_FOUND;
  const CONTROL_RECORD* question = FindQuestion(page, id);
  if (!question) return EFI_SUCCESS;
  if (!question->Is(ControlType::String)) {
    return WriteControlValue(*question, BytesOf(value.number).first(NumberWidthOf(*question)));
  }
  // A number would be taken for the first characters of the text.
  return value.IsString() && value.text ? WriteControlText(*question, *value.text) : EFI_INVALID_PARAMETER;
}

}  // namespace engine
