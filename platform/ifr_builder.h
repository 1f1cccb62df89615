// Writes a forms package from code that reads like the forms themselves.
#pragma once

#include <functional>

#include "platform/uefi/ifr.h"
#include "platform/variable.h"

namespace ifr {

/// One opcode with these fields after its header.
template <PlainData... Fields>
std::vector<uint8_t> Op(EFI_IFR_OPCODE code, const Fields&... fields) {
  ByteWriter out;
  out.Write(EFI_IFR_OP_HEADER{code, (sizeof(EFI_IFR_OP_HEADER) + ... + sizeof fields)});
  (out.Write(fields), ...);
  return out.Take();
}

/// Opcodes in postfix order.
using Expression = std::vector<uint8_t>;
Expression Join(std::initializer_list<Expression> parts);

inline Expression Always() { return Op(EFI_IFR_TRUE_OP); }
inline Expression Equals(EFI_QUESTION_ID question, uint16_t value) { return Op(EFI_IFR_EQ_ID_VAL_OP, question, value); }
inline Expression Not(const Expression& operand) { return Join({operand, Op(EFI_IFR_NOT_OP)}); }

/// Where a value is stored. Store 0 is none.
struct Field {
  EFI_VARSTORE_ID store = 0;
  uint16_t offset = 0;
  uint8_t width = 1;  ///< Of a number, or of an element of a list.
};

struct Question {
  EFI_QUESTION_ID id = 0;
  Field field;
  EFI_STRING_ID prompt = 0;
  EFI_STRING_ID help = 0;
  uint8_t flags = 0;
};

struct Option {
  EFI_STRING_ID text;
  uint64_t value;
};

struct Range {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 1;
};

/// A body, where one is taken, writes what stands inside the opcode's scope.
class Builder {
 public:
  using Body = std::function<void()>;

  /// What was written, behind a package header.
  std::vector<uint8_t> Package() const;

  /// Any opcodes; with a body, `opcodes` must be one, and opens a scope.
  void Write(Bytes opcodes, const Body& body = {});

  void FormSet(const EFI_GUID& guid, EFI_STRING_ID title, EFI_STRING_ID help, const Body& body,
               const EFI_GUID& classGuid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  void Class(uint16_t formSetClass, uint16_t subClass);
  void VarStore(EFI_VARSTORE_ID id, const Variable& name, uint16_t size);
  void EfiVarStore(EFI_VARSTORE_ID id, const Variable& variable, uint16_t size);
  void Form(
      EFI_FORM_ID id, EFI_STRING_ID title, const Body& body = [] {});

  void SuppressIf(const Expression& condition, const Body& body) {
    Conditional(Op(EFI_IFR_SUPPRESS_IF_OP), condition, body);
  }
  void GrayOutIf(const Expression& condition, const Body& body) {
    Conditional(Op(EFI_IFR_GRAY_OUT_IF_OP), condition, body);
  }
  /// A condition, form check, rule or VALUE opcode with its expression.
  void Conditional(
      Bytes opcode, const Expression& expression, const Body& body = [] {});

  void Subtitle(EFI_STRING_ID text);
  void Text(EFI_STRING_ID prompt, EFI_STRING_ID value = 0, EFI_STRING_ID help = 0);
  /// Form 0 stays on the page.
  void Ref(const Question& question, EFI_FORM_ID form);
  void Action(const Question& question);
  /// Loads the defaults of `store` into the form.
  void ResetButton(EFI_STRING_ID prompt, uint16_t store, EFI_STRING_ID help = 0);
  void Checkbox(const Question& question, const Body& body = {});
  void Numeric(const Question& question, Range range, const Body& body = {});
  void OneOf(const Question& question, std::span<const Option> options, const Body& body = {});
  void OrderedList(const Question& question, std::span<const Option> options, const Body& body = {});
  void String(const Question& question, uint8_t shortest, uint8_t longest, const Body& body = {});
  void Password(const Question& question, uint16_t shortest, uint16_t longest);
  /// `code` is that of a date or a time, `storage` one of `EFI_QF_STORAGE_*`.
  void DateTime(EFI_IFR_OPCODE code, const Question& question, uint8_t storage);

  /// Questions of a packed structure: in the body, the offsets of their fields count bits, and a checkbox has one.
  void BitFields(const Body& body);
  /// A numeric or one-of of `bits` bits in a packed structure. Its values, bounds and options are 32 bits wide.
  void BitNumeric(const Question& question, uint8_t bits, Range range, const Body& body = {});
  void BitOneOf(const Question& question, uint8_t bits, std::span<const Option> options, const Body& body = {});

  // For the body of a question.
  void OneOfOption(const Option& option, uint8_t width, uint8_t flags = 0);
  void Default(uint64_t value, uint8_t width, uint16_t store = EFI_HII_DEFAULT_CLASS_STANDARD);

 private:
  void WriteWithTail(std::vector<uint8_t> opcode, Bytes tail, const Body& body = {});
  void Number(EFI_IFR_OPCODE code, const Question& question, Range range, const Body& body);
  void BitNumber(EFI_IFR_OPCODE code, const Question& question, uint8_t bits, Range range, const Body& body);
  void Options(std::span<const Option> options, uint8_t width, const Body& more);

  ByteWriter out_;
};

}  // namespace ifr
