#include "platform/ifr_builder.h"

#include "platform/text.h"

namespace ifr {
namespace {

/// Marks the GUIDed opcodes that carry a formset's class.
constexpr EFI_GUID kExtensionGuid = "6D4E2B71-8C35-4A9F-B0D6-17F3A58C92E4"_guid;

EFI_IFR_QUESTION_HEADER HeaderOf(const Question& question) {
  return {{question.prompt, question.help}, question.id, question.field.store, question.field.offset, question.flags};
}

/// Also the size bits of a numeric's flags.
uint8_t NumberType(uint8_t width) { return __builtin_ctz(width); }

std::vector<uint8_t> AsciiName(const Variable& variable) { return ByteWriter().Text(Narrow(variable.name)).Take(); }

}  // namespace

Expression Join(std::initializer_list<Expression> parts) {
  ByteWriter out;
  for (const Expression& part : parts) out.Append(part);
  return out.Take();
}

std::vector<uint8_t> Builder::Package() const {
  const EFI_HII_PACKAGE_HEADER header{static_cast<uint32_t>(sizeof header + out_.Size()), EFI_HII_PACKAGE_FORMS};
  return ByteWriter().Write(header).Append(out_.View()).Take();
}

void Builder::Write(Bytes opcodes, const Body& body) {
  const size_t start = out_.Size();
  out_.Append(opcodes);
  if (!body) return;
  auto header = *ReadAt<EFI_IFR_OP_HEADER>(opcodes);
  header.Scope = true;
  out_.Patch(start, header);
  body();
  out_.Append(Op(EFI_IFR_END_OP));
}

void Builder::WriteWithTail(std::vector<uint8_t> opcode, Bytes tail, const Body& body) {
  auto header = *ReadAt<EFI_IFR_OP_HEADER>(opcode);
  header.Length += tail.size();
  WriteAt(opcode, 0, header);
  opcode.insert(opcode.end(), tail.begin(), tail.end());
  Write(opcode, body);
}

void Builder::FormSet(const EFI_GUID& guid, EFI_STRING_ID title, EFI_STRING_ID help, const Body& body,
                      const EFI_GUID& classGuid) {
  constexpr uint8_t kClassCount = 1;
  Write(Op(EFI_IFR_FORM_SET_OP, guid, title, help, kClassCount, classGuid), body);
}

void Builder::Class(uint16_t formSetClass, uint16_t subClass) {
  Write(Op(EFI_IFR_GUID_OP, kExtensionGuid, EFI_IFR_EXTEND_OP_CLASS, formSetClass));
  Write(Op(EFI_IFR_GUID_OP, kExtensionGuid, EFI_IFR_EXTEND_OP_SUBCLASS, subClass));
}

void Builder::VarStore(EFI_VARSTORE_ID id, const Variable& name, uint16_t size) {
  WriteWithTail(Op(EFI_IFR_VARSTORE_OP, name.guid, id, size), AsciiName(name));
}

void Builder::EfiVarStore(EFI_VARSTORE_ID id, const Variable& variable, uint16_t size) {
  WriteWithTail(Op(EFI_IFR_VARSTORE_EFI_OP, id, variable.guid, variable.attributes, size), AsciiName(variable));
}

void Builder::Form(EFI_FORM_ID id, EFI_STRING_ID title, const Body& body) {
  Write(Op(EFI_IFR_FORM_OP, id, title), body);
}

void Builder::Conditional(Bytes opcode, const Expression& expression, const Body& body) {
  Write(opcode, [&] {
    Write(expression);
    body();
  });
}

void Builder::Subtitle(EFI_STRING_ID text) {
  Write(Op(EFI_IFR_SUBTITLE_OP, EFI_IFR_STATEMENT_HEADER{text, 0}, uint8_t{0}));
}

void Builder::Text(EFI_STRING_ID prompt, EFI_STRING_ID value, EFI_STRING_ID help) {
  Write(Op(EFI_IFR_TEXT_OP, prompt, help, value));
}

void Builder::Ref(const Question& question, EFI_FORM_ID form) { Write(Op(EFI_IFR_REF_OP, HeaderOf(question), form)); }

void Builder::Action(const Question& question) { Write(Op(EFI_IFR_ACTION_OP, HeaderOf(question))); }

void Builder::ResetButton(EFI_STRING_ID prompt, uint16_t store, EFI_STRING_ID help) {
  Write(Op(EFI_IFR_RESET_BUTTON_OP, EFI_IFR_STATEMENT_HEADER{prompt, help}, store));
}

void Builder::Checkbox(const Question& question, const Body& body) {
  Write(Op(EFI_IFR_CHECKBOX_OP, HeaderOf(question), uint8_t{0}), body);
}

void Builder::Number(EFI_IFR_OPCODE code, const Question& question, Range range, const Body& body) {
  const uint8_t width = question.field.width;
  ByteWriter bounds;
  for (const uint64_t bound : {range.minimum, range.maximum, range.step}) bounds.Append(BytesOf(bound).first(width));
  WriteWithTail(Op(code, HeaderOf(question), static_cast<uint8_t>(NumberType(width) | EFI_IFR_DISPLAY_UINT_DEC)),
                bounds.View(), body);
}

void Builder::Numeric(const Question& question, Range range, const Body& body) {
  Number(EFI_IFR_NUMERIC_OP, question, range, body);
}

void Builder::Options(std::span<const Option> options, uint8_t width, const Body& more) {
  for (const Option& option : options) OneOfOption(option, width);
  if (more) more();
}

void Builder::OneOf(const Question& question, std::span<const Option> options, const Body& body) {
  Number(EFI_IFR_ONE_OF_OP, question, {0, UINT64_MAX, 0}, [&] { Options(options, question.field.width, body); });
}

void Builder::OrderedList(const Question& question, std::span<const Option> options, const Body& body) {
  Write(Op(EFI_IFR_ORDERED_LIST_OP, HeaderOf(question), static_cast<uint8_t>(options.size()), uint8_t{0}),
        [&] { Options(options, question.field.width, body); });
}

void Builder::String(const Question& question, uint8_t shortest, uint8_t longest, const Body& body) {
  Write(Op(EFI_IFR_STRING_OP, HeaderOf(question), shortest, longest, uint8_t{0}), body);
}

void Builder::Password(const Question& question, uint16_t shortest, uint16_t longest) {
  Write(Op(EFI_IFR_PASSWORD_OP, HeaderOf(question), shortest, longest));
}

void Builder::DateTime(EFI_IFR_OPCODE code, const Question& question, uint8_t storage) {
  Write(Op(code, HeaderOf(question), storage));
}

void Builder::BitFields(const Body& body) { Write(Op(EFI_IFR_GUID_OP, kBitFieldScopeGuid), body); }

void Builder::BitNumber(EFI_IFR_OPCODE code, const Question& question, uint8_t bits, Range range, const Body& body) {
  ByteWriter bounds;
  for (const uint64_t bound : {range.minimum, range.maximum, range.step}) bounds.U32(static_cast<uint32_t>(bound));
  WriteWithTail(Op(code, HeaderOf(question), static_cast<uint8_t>((bits & kBitFieldWidth) | kBitFieldDisplayUint)),
                bounds.View(), body);
}

void Builder::BitNumeric(const Question& question, uint8_t bits, Range range, const Body& body) {
  BitNumber(EFI_IFR_NUMERIC_OP, question, bits, range, body);
}

void Builder::BitOneOf(const Question& question, uint8_t bits, std::span<const Option> options, const Body& body) {
  BitNumber(EFI_IFR_ONE_OF_OP, question, bits, {0, UINT32_MAX, 0}, [&] { Options(options, sizeof(uint32_t), body); });
}

void Builder::OneOfOption(const Option& option, uint8_t width, uint8_t flags) {
  WriteWithTail(Op(EFI_IFR_ONE_OF_OPTION_OP, option.text, flags, NumberType(width)),
                BytesOf(option.value).first(width));
}

void Builder::Default(uint64_t value, uint8_t width, uint16_t store) {
  WriteWithTail(Op(EFI_IFR_DEFAULT_OP, store, NumberType(width)), BytesOf(value).first(width));
}

}  // namespace ifr
