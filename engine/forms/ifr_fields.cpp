#include "engine/forms/ifr_fields.h"

namespace engine {
namespace {

enum class Bound { Minimum, Maximum, Step };

constexpr size_t kMostBits = 8 * kBitFieldValueWidth;

size_t NumberWidth(Opcode opcode) { return size_t{1} << (opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE); }

uint64_t NumericBound(const CONTROL_RECORD& control, Bound bound) {
  if (!control.question.Is(EFI_IFR_NUMERIC_OP)) return 0;
  const size_t width = control.flags.bitField ? kBitFieldValueWidth : NumberWidth(control.question);
  const Bytes bounds = control.question.After<EFI_IFR_NUMERIC>();
  return NumberIn(Slice(bounds, static_cast<size_t>(bound) * width, width).value_or(Bytes()));
}

uint64_t LengthBound(Opcode opcode, Bound bound) {
  if (opcode.Is(EFI_IFR_PASSWORD_OP))
    return bound == Bound::Minimum ? opcode.As<EFI_IFR_PASSWORD>().MinSize : opcode.As<EFI_IFR_PASSWORD>().MaxSize;
  if (opcode.Is(EFI_IFR_STRING_OP))
    return bound == Bound::Minimum ? opcode.As<EFI_IFR_STRING>().MinSize : opcode.As<EFI_IFR_STRING>().MaxSize;
  return 0;
}

}  // namespace

EFI_STRING_ID IfrGetPrompt(Opcode opcode) {
  return opcode.IsQuestion() || opcode.Is(EFI_IFR_RESET_BUTTON_OP) ? opcode.As<EFI_IFR_STATEMENT>().Statement.Prompt
                                                                   : 0;
}

EFI_STRING_ID IfrGetHelp(Opcode opcode) {
  return opcode.IsQuestion() || opcode.Is(EFI_IFR_RESET_BUTTON_OP, EFI_IFR_TEXT_OP)
             ? opcode.As<EFI_IFR_STATEMENT>().Statement.Help
             : 0;
}

EFI_STRING_ID IfrGetTitle(Opcode opcode) {
  switch (opcode.Code()) {
    case EFI_IFR_FORM_OP: return opcode.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP: return opcode.As<EFI_IFR_SUBTITLE>().Statement.Prompt;
    case EFI_IFR_FORM_SET_OP: return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default: return 0;
  }
}

uint64_t IfrGetMinimum(const CONTROL_RECORD& control) {
  return control.question.Is(EFI_IFR_NUMERIC_OP) ? NumericBound(control, Bound::Minimum)
                                                 : LengthBound(control.question, Bound::Minimum);
}

uint64_t IfrGetMaximum(const CONTROL_RECORD& control) {
  return control.question.Is(EFI_IFR_NUMERIC_OP) ? NumericBound(control, Bound::Maximum)
                                                 : LengthBound(control.question, Bound::Maximum);
}

uint64_t IfrGetStep(const CONTROL_RECORD& control) { return NumericBound(control, Bound::Step); }

uint8_t IfrGetNumericDisplay(const CONTROL_RECORD& control) {
  const uint8_t flags = control.question.As<EFI_IFR_NUMERIC>().Flags;
  if (!control.flags.bitField) return flags & EFI_IFR_DISPLAY;
  switch (flags & kBitFieldDisplay) {
    case kBitFieldDisplayInt: return EFI_IFR_DISPLAY_INT_DEC;
    case kBitFieldDisplayUint: return EFI_IFR_DISPLAY_UINT_DEC;
    default: return EFI_IFR_DISPLAY_UINT_HEX;
  }
}

uint16_t IfrGetQuestionWidth(Opcode opcode) {
  switch (opcode.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return NumberWidth(opcode);
    case EFI_IFR_CHECKBOX_OP: return sizeof(bool);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return LengthBound(opcode, Bound::Maximum) * sizeof(char16_t);
    case EFI_IFR_DATE_OP: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

std::optional<BitField> IfrGetBitField(const CONTROL_RECORD& control) {
  if (!control.flags.bitField || !control.question.IsQuestion()) return std::nullopt;
  const size_t count =
      control.question.Is(EFI_IFR_CHECKBOX_OP) ? 1 : control.question.As<EFI_IFR_NUMERIC>().Flags & kBitFieldWidth;
  return BitField{control.question.As<EFI_IFR_QUESTION>().Question.VarOffset, std::clamp<size_t>(count, 1, kMostBits)};
}

uint16_t IfrGetVarOffset(const CONTROL_RECORD& control) {
  const VARIABLE_RECORD* variable = GetVariableRecord(control.variable);
  if (!control.question.IsQuestion() || (variable && variable->flags.nameValue)) return 0;
  if (const auto bits = IfrGetBitField(control)) return bits->FirstByte();
  return control.question.As<EFI_IFR_QUESTION>().Question.VarOffset;
}

size_t IfrTypeWidth(EFI_IFR_TYPE type) {
  if (type <= EFI_IFR_TYPE_NUM_SIZE_64) return size_t{1} << type;
  switch (type) {
    case EFI_IFR_TYPE_BOOLEAN: return sizeof(bool);
    case EFI_IFR_TYPE_TIME: return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING: return sizeof(EFI_STRING_ID);
    default: return 0;
  }
}

ElementInfo ElementOf(Opcode option) {
  const EFI_IFR_TYPE type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? ElementInfo{type, IfrTypeWidth(type)} : ElementInfo();
}

uint16_t IfrGetSuppressIfValue(Opcode condition, Opcode question) {
  constexpr uint16_t kNoValue = 0xFFFF;
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP)) return kNoValue;
  Opcode last = condition;
  for (const Opcode inner : condition.Scope()) {
    if (inner.Is(EFI_IFR_SUPPRESS_IF_OP)) last = inner;
    if (inner != question) continue;
    const Opcode comparison = last.Find(EFI_IFR_EQ_ID_VAL_OP);
    return comparison ? comparison.As<EFI_IFR_EQ_ID_VAL>().Value : kNoValue;
  }
  return kNoValue;
}

std::vector<Opcode> ConditionsAround(Opcode condition, Opcode target) {
  std::vector<Opcode> open;
  for (Opcode at = condition; at; at = at.Next()) {
    if (at == target) {
      std::erase_if(open, [](Opcode scope) { return !scope.IsCondition(); });
      return open;
    }
    if (!at.Is(EFI_IFR_END_OP)) {
      if (at.OpensScope()) open.push_back(at);
    } else if (!open.empty()) {
      open.pop_back();
    }
    if (open.empty()) break;
  }
  return {};
}

}  // namespace engine
