#include "platform/text.h"

#include "platform/memory.h"

namespace {

template <typename View>
bool SameLetters(View a, View b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto x, auto y) { return ToUpper(x) == ToUpper(y); });
}

}  // namespace

std::u16string Widen(std::string_view text) {
  const Bytes bytes = BytesIn(text);
  return {bytes.begin(), bytes.end()};
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

std::u16string TextIn(Bytes field) {
  std::u16string text;
  ByteReader in(field);
  while (const char16_t c = in.U16().value_or(0)) text += c;
  return text;
}

std::string_view AsciiIn(Bytes field) {
  const std::string_view all(reinterpret_cast<const char*>(field.data()), field.size());
  return all.substr(0, all.find('\0'));
}

char16_t* PoolCopyOf(std::u16string_view text) {
  auto copy = PoolArray<char16_t>::Allocate(text.size() + 1);
  if (!copy) return nullptr;
  StoreText(*copy, text);
  return copy->Release();
}

void StoreText(std::span<char16_t> field, std::u16string_view text) {
  if (field.empty()) return;
  text = text.substr(0, field.size() - 1);
  std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), u'\0');
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) { return SameLetters(a, b); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return SameLetters(a, b); }

std::optional<uint64_t> ParseNumber(std::u16string_view digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : digits) {
    const auto digit = HexDigitValue(c);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}
