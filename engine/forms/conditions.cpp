#include "engine/forms/conditions.h"

#include "engine/core/front_end.h"
#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/expressions/evaluator.h"
#include "engine/forms/expressions/mapped_questions.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"
#include "platform/contracts/post_manager.h"
#include "platform/protocol.h"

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

bool IsInEffect(const CONTROL_RECORD* question) {
  return question && EvaluateControlConditions(*question) != ControlState::Suppressed;
}

bool Fires(const CONTROL_RECORD& check) { return Holds(check, check.condition); }

SetupString TitleOf(const CONTROL_RECORD& check) {
  if (check.Is(ControlType::WarningIf)) return Str::Warning;
  return check.Is(ControlType::NoSubmitIf) ? Str::SubmitError : Str::InconsistencyError;
}

void Report(const CONTROL_RECORD& check) {
  // The three checks keep their text in the same place.
  const std::u16string title = Text(TitleOf(check)),
                       text = GetHiiString(check.handle, check.condition.As<EFI_IFR_INCONSISTENT_IF>().Error)
                                  .value_or(u"");
  // A warning may give the seconds after which it goes by itself.
  const uint8_t seconds = check.Is(ControlType::WarningIf) ? check.condition.As<EFI_IFR_WARNING_IF>().TimeOut : 0;
  if (seconds != 0 && gFrontEnd && gFrontEnd->ShowTimedMessageBox(title, text, seconds)) return;
  if (const auto* post = Locate<POST_MANAGER_PROTOCOL>())
    post->ShowPostMessageBox(title.c_str(), text.c_str(), MessageBoxType::Ok, nullptr);
}

/// The checks of one kind that fire, of the whole page or of one question on it, in their order.
std::vector<const CONTROL_RECORD*> FiredChecks(const PAGE_RECORD& page, ControlType type,
                                               const CONTROL_RECORD* question = nullptr) {
  std::vector<const CONTROL_RECORD*> fired;
  // A check's question is the nearest record before it that is no check.
  const CONTROL_RECORD* owner = nullptr;
  for (const CONTROL_RECORD* control : page.controls) {
    if (!control->IsFormCheck()) owner = control;
    if (!control->Is(type) || (question && owner != question)) continue;
    if (IsInEffect(owner) && Fires(*control)) fired.push_back(control);
  }
  return fired;
}

bool ReportFirstFiredCheck(const PAGE_RECORD& page, ControlType type, const CONTROL_RECORD* question = nullptr) {
  const std::vector<const CONTROL_RECORD*> fired = FiredChecks(page, type, question);
  if (!fired.empty()) Report(*fired.front());
  return !fired.empty();
}

}  // namespace

ControlState EvaluateControlConditions(const CONTROL_RECORD& control) {
  if (control.flags.mapped) RunQuestionExpressions(control);
  if (control.flags.access != UserAccess::ByConditions) return StateByAccess(control.flags.access);
  if (!control.condition.IsFormCheck()) return EvaluateOpcodeCondition(control, control.condition, control.question);
  if (control.condition.Is(EFI_IFR_WARNING_IF_OP) || !Fires(control)) return ControlState::Shown;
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
  // A value that cannot be found is undefined, which is checked next.
  (void)EvaluateExpression(control, control.question.Find(EFI_IFR_DEFAULT_OP).Find(EFI_IFR_VALUE_OP), value);
  if (!value.IsArithmetic() && !value.text) return {};
  std::vector<uint8_t> stored(GetControlValueWidth(control));
  CopyBytes(stored, value.text ? BytesIn(*value.text) : BytesOf(value.number));
  return stored;
}

bool CheckInconsistentIf(const PAGE_RECORD& page) { return ReportFirstFiredCheck(page, ControlType::InconsistentIf); }

bool CheckNoSubmitIf() {
  return std::any_of(Model().pages.begin(), Model().pages.end(), [](const PAGE_RECORD& page) {
    return page.handle && ReportFirstFiredCheck(page, ControlType::NoSubmitIf);
  });
}

void ShowPageWarnings(const PAGE_RECORD& page) {
  for (const CONTROL_RECORD* warning : FiredChecks(page, ControlType::WarningIf)) Report(*warning);
}

bool CheckChangedQuestion(const CONTROL_RECORD& question) {
  const PAGE_RECORD* page = GetPageRecord(question.page);
  if (!page || !page->handle || !Contains(page->controls, &question)) return false;
  if (ReportFirstFiredCheck(*page, ControlType::InconsistentIf, &question)) return true;
  for (const CONTROL_RECORD* warning : FiredChecks(*page, ControlType::WarningIf, &question)) Report(*warning);
  return false;
}

}  // namespace engine
