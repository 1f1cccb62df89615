#include "platform/load_option.h"

#include "platform/algorithm.h"
#include "platform/print.h"
#include "platform/text.h"

std::optional<LoadOption> LoadOption::Parse(Bytes value) {
  ByteReader in(value);
  const auto attributes = in.U32();
  const auto listSize = attributes ? in.U16() : std::nullopt;
  const auto description = listSize ? in.Text() : std::nullopt;
  const auto list = description ? in.Take(*listSize) : std::nullopt;
  const auto path = list ? DevicePath::Parse(*list) : std::nullopt;
  if (!path) return std::nullopt;
  return LoadOption{*attributes, *description, *path, ToVector(list->subspan(path->View().size())),
                    ToVector(in.Rest())};
}

std::vector<uint8_t> LoadOption::Serialize() const {
  ByteWriter out;
  out.U32(attributes).U16(path.View().size() + furtherPaths.size()).Text(description);
  return out.Append(path.View()).Append(furtherPaths).Append(optionalData).Take();
}

std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number) {
  return Format(u"%s%04X", prefix, number);
}

std::vector<uint16_t> OptionNumbers(std::span<const VariableName> variables, std::u16string_view prefix) {
  constexpr size_t kDigits = 4;
  std::vector<uint16_t> numbers;
  for (const VariableName& variable : variables) {
    const std::u16string_view name = variable.name;
    if (variable.guid != EFI_GLOBAL_VARIABLE || name.size() != prefix.size() + kDigits) continue;
    const auto number = ParseNumber(name.substr(prefix.size()), 16);
    if (number && EqualIgnoringCase(name.substr(0, prefix.size()), prefix)) AppendOnce(numbers, *number);
  }
  return numbers;
}

Buffer ReadOptionVariable(std::u16string_view prefix, uint16_t number) {
  return Variable{OptionVariableName(prefix, number).c_str()}.Read();
}

[[nodiscard]] EFI_STATUS WriteOptionVariable(std::u16string_view prefix, uint16_t number, Bytes value) {
  return Variable{OptionVariableName(prefix, number).c_str()}.Update(value);
}
