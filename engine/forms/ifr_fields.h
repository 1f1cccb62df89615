// The fields of statements and questions. Each answers 0 for an opcode that lacks the field, or for none at all.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Of a question or reset button.
EFI_STRING_ID IfrGetPrompt(Opcode opcode);
/// Of a question, reset button or text.
EFI_STRING_ID IfrGetHelp(Opcode opcode);
/// Of a form, subtitle or formset.
EFI_STRING_ID IfrGetTitle(Opcode opcode);

/// The bounds of a numeric, or of the length of a string or password.
uint64_t IfrGetMinimum(const CONTROL_RECORD& control);
uint64_t IfrGetMaximum(const CONTROL_RECORD& control);
uint64_t IfrGetStep(const CONTROL_RECORD& control);
/// How a numeric shows its value: one of `EFI_IFR_DISPLAY_*`.
uint8_t IfrGetNumericDisplay(const CONTROL_RECORD& control);

/// The bytes of the stored value; 0 for an ordered list, whose width `GetControlValueWidth` knows. A question of a
/// packed structure says nothing of its width by its opcode alone.
uint16_t IfrGetQuestionWidth(Opcode opcode);

/// The bits of its variable that a question of a packed structure holds. Its value is this wide, whatever its bits.
inline constexpr size_t kBitFieldValueWidth = sizeof(uint32_t);
struct BitField {
  size_t first = 0;  ///< Counted from the variable's first bit, the lowest of its first byte.
  size_t count = 1;

  size_t FirstByte() const { return first / 8; }
  /// The bytes that hold some of the bits.
  size_t ByteCount() const { return (first % 8 + count + 7) / 8; }
};
/// Nothing for any other question.
std::optional<BitField> IfrGetBitField(const CONTROL_RECORD& control);

/// Where a control's value lies in its variable. A value in name/value storage has the variable to itself, and one of
/// a packed structure begins in the byte that this gives.
uint16_t IfrGetVarOffset(const CONTROL_RECORD& control);

/// The bytes of a value of that type; 0 for the types that have no fixed width.
size_t IfrTypeWidth(EFI_IFR_TYPE type);

struct ElementInfo {
  EFI_IFR_TYPE type = EFI_IFR_TYPE_NUM_SIZE_8;
  size_t size = 1;
};

/// The element that one option stands for; a byte, unless the option is a wider number.
ElementInfo ElementOf(Opcode option);

/// The value of the first EQ_ID_VAL in the last suppress-if between `condition` and `question`; 0xFFFF for none.
uint16_t IfrGetSuppressIfValue(Opcode condition, Opcode question);

/// The conditions whose scopes hold `target`, from `condition` inwards; none when that does not hold it.
std::vector<Opcode> ConditionsAround(Opcode condition, Opcode target);

}  // namespace engine
