#include "engine/forms/control_editing.h"

#include "engine/forms/special_controls.h"

namespace engine {
namespace {

/// A copy of a control's opcodes, from its outermost condition to the end of its question's scope.
class OpcodeCopy {
 public:
  explicit OpcodeCopy(CONTROL_RECORD& control)
      : control_(control),
        first_(control.condition && control.condition.Address() < control.question.Address() ? control.condition
                                                                                             : control.question) {
    bytes_.Append(first_.Rest().first(OffsetOf(control.question)));
  }

  ByteWriter& Out() { return bytes_; }
  size_t OffsetOf(Opcode original) const { return original.Address() - first_.Address(); }

  /// Hands the copy to the control.
  bool Commit() {
    auto buffer = Buffer::CopyOf(bytes_.View());
    if (!buffer || !control_.question) return false;
    const OpcodeBlock block(std::move(*buffer));
    control_.condition = first_ == control_.question ? Opcode() : block.At(0);
    control_.question = block.At(OffsetOf(control_.question));
    control_.opcodes = block;
    return true;
  }

 private:
  CONTROL_RECORD& control_;
  Opcode first_;
  ByteWriter bytes_;
};

bool PatchWord(CONTROL_RECORD& control, Opcode opcode, size_t offset, uint16_t value) {
  if (!Slice(opcode.View(), offset, sizeof value)) return false;
  OpcodeCopy copy(control);
  copy.Out().Append(control.question.WithScope()).Patch(copy.OffsetOf(opcode) + offset, value);
  return copy.Commit();
}

}  // namespace

bool SetControlPrompt(CONTROL_RECORD& control, EFI_STRING_ID prompt) {
  if (!PatchWord(control, control.question, offsetof(EFI_IFR_STATEMENT, Statement.Prompt), prompt)) return false;
  control.prompt = prompt;
  return true;
}

bool SetControlHelp(CONTROL_RECORD& control, EFI_STRING_ID help) {
  if (!PatchWord(control, control.question, offsetof(EFI_IFR_STATEMENT, Statement.Help), help)) return false;
  control.help = help;
  return true;
}

bool SetControlVarOffset(CONTROL_RECORD& control, uint16_t offset) {
  return control.question.IsQuestion() &&
         PatchWord(control, control.question, offsetof(EFI_IFR_QUESTION, Question.VarOffset), offset);
}

bool SetSpecialControlValue(CONTROL_RECORD& control, uint16_t value) {
  const auto special = FindSpecialCondition(control);
  return special && PatchWord(control, special->comparison, ComparedValueOffset(special->comparison), value);
}

bool ExpandControlOpcodes(CONTROL_RECORD& control, std::span<const IfrOption> options) {
  OpcodeCopy copy(control);
  ByteWriter& out = copy.Out();
  auto header = control.question.As<EFI_IFR_OP_HEADER>();
  header.Scope = true;
  out.Write(header).Append(control.question.After());
  for (const IfrOption& option : options) {
    constexpr EFI_IFR_OP_HEADER kOption{EFI_IFR_ONE_OF_OPTION_OP, sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(uint16_t)};
    out.Write(EFI_IFR_ONE_OF_OPTION{kOption, option.text, option.isDefault ? EFI_IFR_OPTION_DEFAULT : uint8_t{0},
                                    EFI_IFR_TYPE_NUM_SIZE_16});
    out.U16(option.value);
  }
  out.Write(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)});
  return copy.Commit();
}

}  // namespace engine
