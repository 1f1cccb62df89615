#include "engine/forms/conditions.h"

#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/expressions/evaluator.h"
#include "engine/forms/expressions/mapped_questions.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"
#include "platform/protocol.h"
#include "platform/vendor/post_manager.h"

namespace engine {
namespace {

bool Holds(const CONTROL_RECORD& control, Opcode condition) {
  EXPRESSION_VALUE value;
  return !EFI_ERROR(EvaluateExpression(control, condition, value)) && value.IsTrue();
}

ControlState StateByAccess(UserAccess access) {
  if (GetAccessLevel() != AccessLevel::User || access == UserAccess::Usable) return ControlState::Shown;
  return access == UserAccess::Greyed ? ControlState::Greyed : ControlState::Suppressed;
}

bool ReportFiredCheck(const PAGE_RECORD& page, ControlState fired, EFI_STRING_ID title) {
  const ControlType type = fired == ControlState::NoSubmit ? ControlType::NoSubmitIf : ControlType::InconsistentIf;
  const auto* found = FindIf(
      page.controls, [&](const CONTROL_RECORD* c) { return c->Is(type) && EvaluateControlConditions(*c) == fired; });
  if (!found) return false;
  const CONTROL_RECORD& check = **found;
  const std::u16string text =
      GetHiiString(check.handle, check.condition.As<EFI_IFR_INCONSISTENT_IF>().Error).value_or(u"");
  if (const auto* post = Locate<POST_MANAGER_PROTOCOL>())
    post->ShowPostMessageBox(Text(title).c_str(), text.c_str(), MessageBoxType::Ok, nullptr);
  return true;
}

}  // namespace

ControlState EvaluateControlConditions(const CONTROL_RECORD& control) {
  if (control.flags.mapped) RunQuestionExpressions(control);
  if (control.flags.access != UserAccess::ByConditions) return StateByAccess(control.flags.access);
  if (!control.condition.IsFormCheck()) return EvaluateOpcodeCondition(control, control.condition, control.question);
  if (!Holds(control, control.condition)) return ControlState::Shown;
  return control.condition.Is(EFI_IFR_INCONSISTENT_IF_OP) ? ControlState::Inconsistent : ControlState::NoSubmit;
}

ControlState EvaluateOpcodeCondition(const CONTROL_RECORD& control, Opcode condition, Opcode target) {
  ControlState state = ControlState::Shown;
  for (const Opcode around : ConditionsAround(condition, target)) {
    if (!Holds(control, around)) continue;
    if (!around.Is(EFI_IFR_GRAY_OUT_IF_OP)) return ControlState::Suppressed;
    state = ControlState::Greyed;
  }
  return state;
}

std::vector<uint8_t> EvaluateDefaultValue(const CONTROL_RECORD& control) {
  EXPRESSION_VALUE value;
  EvaluateExpression(control, control.question.Find(EFI_IFR_DEFAULT_OP).Find(EFI_IFR_VALUE_OP), value);
  if (!value.IsArithmetic() && !value.text) return {};
  std::vector<uint8_t> stored(GetControlValueWidth(control));
  CopyBytes(stored, value.text ? BytesIn(*value.text) : BytesOf(value.number));
  return stored;
}

bool CheckInconsistentIf(const PAGE_RECORD& page) {
  return ReportFiredCheck(page, ControlState::Inconsistent, Str::InconsistencyError);
}

bool CheckNoSubmitIf() {
  return std::any_of(Model().pages.begin(), Model().pages.end(), [](const PAGE_RECORD& page) {
    return page.handle && ReportFiredCheck(page, ControlState::NoSubmit, Str::SubmitError);
  });
}

}  // namespace engine
