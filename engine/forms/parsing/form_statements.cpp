#include "engine/forms/parsing/form_statements.h"

#include "engine/forms/ifr_fields.h"
#include "engine/forms/parsing/question_details.h"

namespace engine {
namespace {

std::optional<ControlType> ControlTypeOf(EFI_IFR_OPCODE code) {
  switch (code) {
    case EFI_IFR_LOCKED_OP:
    case EFI_IFR_MODAL_TAG_OP: return ControlType::Blank;
    case EFI_IFR_REF_OP: return ControlType::Ref;
    case EFI_IFR_TEXT_OP: return ControlType::Text;
    case EFI_IFR_DATE_OP: return ControlType::Date;
    case EFI_IFR_TIME_OP: return ControlType::Time;
    case EFI_IFR_ONE_OF_OP: return ControlType::OneOf;
    case EFI_IFR_SUBTITLE_OP: return ControlType::Subtitle;
    case EFI_IFR_INCONSISTENT_IF_OP: return ControlType::InconsistentIf;
    case EFI_IFR_CHECKBOX_OP: return ControlType::Checkbox;
    case EFI_IFR_NUMERIC_OP: return ControlType::Numeric;
    case EFI_IFR_PASSWORD_OP: return ControlType::Password;
    case EFI_IFR_ORDERED_LIST_OP: return ControlType::OrderedList;
    case EFI_IFR_STRING_OP: return ControlType::String;
    case EFI_IFR_NO_SUBMIT_IF_OP: return ControlType::NoSubmitIf;
    case EFI_IFR_ACTION_OP: return ControlType::Action;
    case EFI_IFR_RESET_BUTTON_OP: return ControlType::ResetButton;
    case EFI_IFR_RULE_OP: return ControlType::Rule;
    case EFI_IFR_WARNING_IF_OP: return ControlType::WarningIf;
    default: return std::nullopt;
  }
}

bool IsBitFieldScope(Opcode opcode) {
  return opcode.Is(EFI_IFR_GUID_OP) && opcode.OpensScope() &&
         EFI_GUID(opcode.As<EFI_IFR_GUID>().Guid) == kBitFieldScopeGuid;
}

class StatementParser {
 public:
  StatementParser(const OpcodeBlock& package, const FormHierarchy& hierarchy, VarStores& varStores, ParsedPage& page)
      : package_(package), hierarchy_(hierarchy), varStores_(varStores), page_(page) {}

  void Parse(const FormInSet& form) {
    const uint8_t* statementEnd = form.form.Address();
    const uint8_t* conditionEnd = statementEnd;
    for (const Opcode opcode : form.form.Scope()) {
      if (opcode.Address() < statementEnd) continue;
      if (opcode.Address() >= conditionEnd) {
        const Opcode outermost = opcode.IsCondition() ? opcode : Opcode();
        conditionEnd = opcode.Address() + outermost.WithScope().size();
        condition_ = form.condition ? form.condition : outermost;
      }
      varStores_.BindVarStore(opcode);
      if (IsBitFieldScope(opcode)) bitFieldEnd_ = opcode.Address() + opcode.WithScope().size();
      const auto type = ControlTypeOf(opcode.Code());
      if (!type) continue;
      AddRecords(*type, opcode);
      // Only a subtitle's scope holds further statements.
      if (type != ControlType::Subtitle) statementEnd = opcode.Address() + opcode.WithScope().size();
    }
  }

 private:
  CONTROL_RECORD& Add(ControlType type) {
    return page_.controls.emplace_back(CONTROL_RECORD{.handle = page_.record.handle,
                                                      .type = type,
                                                      .flags = {.parsed = true, .readOnly = locked_},
                                                      .opcodes = package_});
  }

  void AddRecords(ControlType type, Opcode opcode) {
    if (type == ControlType::Blank) {
      Add(type);
      if (opcode.Is(EFI_IFR_LOCKED_OP)) locked_ = true;
      if (opcode.Is(EFI_IFR_MODAL_TAG_OP)) page_.record.flags.modal = true;
    } else if (type == ControlType::Rule || opcode.IsFormCheck()) {
      CONTROL_RECORD& control = Add(type);
      control.condition = opcode;
      if (type == ControlType::Rule) control.questionId = opcode.As<EFI_IFR_RULE>().RuleId;
    } else {
      AddStatement(type, opcode);
      if (type != ControlType::Subtitle) AddFormChecks(opcode);
    }
  }

  void AddStatement(ControlType type, Opcode opcode) {
    CONTROL_RECORD& control = Add(type);
    control.question = opcode;
    control.condition = condition_;
    control.prompt = opcode.As<EFI_IFR_STATEMENT>().Statement.Prompt;
    control.help = IfrGetHelp(opcode);
    if (type == ControlType::Subtitle) return;

    if (type != ControlType::Text) control.questionId = opcode.As<EFI_IFR_QUESTION>().Question.QuestionId;
    control.flags.bitField =
        opcode.Address() < bitFieldEnd_ && opcode.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_CHECKBOX_OP);
    ReadQuestionDetails(control, varStores_, page_.record.flags.mapped);
    if (locked_) control.flags.readOnly = true;
    if (type == ControlType::Ref) {
      const auto ref = opcode.As<EFI_IFR_REF2>();
      control.targetPage = ref.FormId != 0 ? hierarchy_.FindHierarchyPage(ref.FormId) : page_.record.index;
      control.targetQuestionId = ref.QuestionId;
    }
  }

  /// All of a question's checks follow it, kind by kind.
  void AddFormChecks(Opcode question) {
    for (const EFI_IFR_OPCODE kind : {EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP, EFI_IFR_WARNING_IF_OP}) {
      for (const Opcode inner : question.Scope()) {
        if (inner.Is(kind)) Add(*ControlTypeOf(kind)).condition = inner;
      }
    }
  }

  const OpcodeBlock& package_;
  const FormHierarchy& hierarchy_;
  VarStores& varStores_;
  ParsedPage& page_;
  Opcode condition_;
  const uint8_t* bitFieldEnd_ = nullptr;
  bool locked_ = false;
};

}  // namespace

void ParseFormStatements(const FormInSet& form, const OpcodeBlock& package, const FormHierarchy& hierarchy,
                         VarStores& varStores, ParsedPage& page) {
  StatementParser(package, hierarchy, varStores, page).Parse(form);
}

}  // namespace engine
