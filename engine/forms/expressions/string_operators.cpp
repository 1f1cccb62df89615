#include "engine/forms/expressions/operators.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/names.h"

namespace engine {
namespace {

/// A few opcodes could otherwise double a text until memory is out.
constexpr size_t kLongestText = 4096;
constexpr size_t kMostHexDigits = 16;

/// Checks the operands against a pattern of 's' for a string and 'i' for an integer.
[[nodiscard]] EFI_STATUS Expect(Operands operands, std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 's' ? !operands[i].IsString() : !operands[i].IsInteger()) return EFI_UNSUPPORTED;
    if (operands[i].IsString() && !operands[i].text) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

uint8_t FormatOf(Opcode opcode) { return ReadAt<uint8_t>(opcode.After()).value_or(0); }

std::u16string UpperCased(std::u16string text) {
  for (char16_t& character : text) character = ToUpper(character);
  return text;
}

[[nodiscard]] EFI_STATUS ChangeCase(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "s"));
  auto* collation = Locate<EFI_UNICODE_COLLATION_PROTOCOL>();
  if (!collation) return EFI_NOT_FOUND;
  result = EXPRESSION_VALUE::String(*operands[0].text);
  (opcode.Is(EFI_IFR_TO_LOWER_OP) ? collation->StrLwr : collation->StrUpr)(collation, result.text->data());
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Match(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "ss"));
  auto* collation = Locate<EFI_UNICODE_COLLATION_PROTOCOL>();
  if (!collation) return EFI_NOT_FOUND;
  result =
      EXPRESSION_VALUE::Boolean(collation->MetaiMatch(collation, operands[1].text->c_str(), operands[0].text->c_str()));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ToUint(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (operands[0].IsArithmetic()) {
    result = EXPRESSION_VALUE::Number(operands[0].number);
    return EFI_SUCCESS;
  }
  RETURN_IF_ERROR(Expect(operands, "s"));
  const std::u16string text = UpperCased(*operands[0].text);
  std::u16string_view digits = text;
  const size_t prefix = digits.find(u"0X");
  const bool isHex = prefix != digits.npos;
  if (isHex) {
    digits.remove_prefix(prefix + 2);
    digits = digits.substr(0, digits.find_first_not_of(u"0123456789ABCDEF"));
    if (digits.size() > kMostHexDigits) return EFI_BUFFER_TOO_SMALL;
  }
  result = EXPRESSION_VALUE::Number(ParseNumber(digits, isHex ? 16 : 10).value_or(0));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ToString(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  const EXPRESSION_VALUE& value = operands[0];
  const uint8_t format = FormatOf(opcode);
  if (value.IsString()) {
    result = value;
  } else if (value.IsBoolean()) {
    result = EXPRESSION_VALUE::String(value.IsTrue() ? u"True" : u"False");
  } else if (value.IsInteger() && format == EFI_IFR_STRING_UNSIGNED_DEC) {
    result = EXPRESSION_VALUE::String(Format(u"%lu", value.number));
  } else if (value.IsInteger() && format == EFI_IFR_STRING_SIGNED_DEC) {
    result = EXPRESSION_VALUE::String(Format(u"%ld", static_cast<int64_t>(value.number)));
  } else if (value.IsInteger() && format <= EFI_IFR_STRING_UPPERCASE_HEX) {
    result = EXPRESSION_VALUE::String(Format(format == EFI_IFR_STRING_LOWERCASE_HEX ? u"%lx" : u"%lX", value.number));
  } else {
    return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS ToBoolean(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  const EXPRESSION_VALUE& value = operands[0];
  if (!value.IsString()) {
    result = value.IsArithmetic() ? EXPRESSION_VALUE::Boolean(value.number != 0) : value;
    return EFI_SUCCESS;
  }
  if (!value.text) return EFI_INVALID_PARAMETER;
  if (value.text == u"true" || value.text == u"false") result = EXPRESSION_VALUE::Boolean(value.text == u"true");
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Length(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (EFI_ERROR(Expect(operands, "s"))) return EFI_INVALID_PARAMETER;
  result = EXPRESSION_VALUE::Number(operands[0].text->size());
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Catenate(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "ss"));
  if (operands[0].text->size() + operands[1].text->size() > kLongestText) return EFI_OUT_OF_RESOURCES;
  result = EXPRESSION_VALUE::String(*operands[0].text + *operands[1].text);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Mid(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "sii"));
  const std::u16string& text = *operands[0].text;
  result = EXPRESSION_VALUE::String(text.substr(std::min(operands[1].number, text.size()), operands[2].number));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Find(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  if (FormatOf(opcode) > EFI_IFR_FF_CASE_INSENSITIVE) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(Expect(operands, "ssi"));
  const auto folded = [&](size_t i) {
    return FormatOf(opcode) == EFI_IFR_FF_CASE_INSENSITIVE ? UpperCased(*operands[i].text) : *operands[i].text;
  };
  const std::u16string text = folded(0);
  result =
      EXPRESSION_VALUE::Number(operands[2].number < text.size() ? text.find(folded(1), operands[2].number) : text.npos);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Token(Opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "ssi"));
  std::u16string_view rest = *operands[0].text;
  const std::u16string_view delimiter = *operands[1].text;
  for (uint64_t i = 0; i < operands[2].number && !rest.empty() && !delimiter.empty(); ++i) {
    const size_t at = rest.find(delimiter);
    rest.remove_prefix(at == rest.npos ? rest.size() : at + delimiter.size());
  }
  result = EXPRESSION_VALUE::String(std::u16string(rest.substr(0, rest.find(delimiter))));
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Span(Opcode opcode, Operands operands, EXPRESSION_VALUE& result) {
  RETURN_IF_ERROR(Expect(operands, "ssi"));
  const std::u16string &text = *operands[0].text, &ranges = *operands[1].text;
  if (operands[2].number >= text.size() || FormatOf(opcode) > EFI_IFR_FLAGS_FIRST_NON_MATCHING) return EFI_UNSUPPORTED;
  const auto matches = [&](char16_t character) {
    for (size_t low = 0; low + 1 < ranges.size(); low += 2) {
      if (character >= ranges[low] && character <= ranges[low + 1]) return true;
    }
    return false;
  };
  // A character matches when some range holds it.
  const auto stops = [&](char16_t character) {
    return matches(character) == (FormatOf(opcode) == EFI_IFR_FLAGS_FIRST_MATCHING);
  };
  result = EXPRESSION_VALUE::Number(std::find_if(text.begin() + operands[2].number, text.end(), stops) - text.begin());
  return EFI_SUCCESS;
}

}  // namespace

std::optional<Operator> FindStringOperator(EFI_IFR_OPCODE code) {
  switch (code) {
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP: return Operator{1, ChangeCase};
    case EFI_IFR_MATCH_OP: return Operator{2, Match};
    case EFI_IFR_TO_UINT_OP: return Operator{1, ToUint};
    case EFI_IFR_TO_STRING_OP: return Operator{1, ToString};
    case EFI_IFR_TO_BOOLEAN_OP: return Operator{1, ToBoolean};
    case EFI_IFR_LENGTH_OP: return Operator{1, Length};
    case EFI_IFR_CATENATE_OP: return Operator{2, Catenate};
    case EFI_IFR_MID_OP: return Operator{3, Mid};
    case EFI_IFR_FIND_OP: return Operator{3, Find};
    case EFI_IFR_TOKEN_OP: return Operator{3, Token};
    case EFI_IFR_SPAN_OP: return Operator{3, Span};
    default: return std::nullopt;
  }
}

}  // namespace engine
