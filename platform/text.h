// Small routines for UTF-16 and ASCII text.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"

/// Each byte widened.
std::u16string Widen(std::string_view text);
/// The low byte of each character.
std::string Narrow(std::u16string_view text);

/// The text that a field holds: up to its first zero character, or all of it.
std::u16string TextIn(Bytes field);
std::string_view AsciiIn(Bytes field);

/// A view of a protocol's text, which may be null.
inline std::u16string_view ViewOf(const char16_t* text) { return text ? text : u""; }

/// A terminated copy in the pool for a caller to free, or null.
char16_t* PoolCopyOf(std::u16string_view text);

/// Fills a field with as much of the text as leaves room for the terminator, and zeros after it.
void StoreText(std::span<char16_t> field, std::u16string_view text);

constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsPrintableAscii(char32_t c) { return c >= ' ' && c <= '~'; }

template <typename Char>
constexpr Char ToUpper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

constexpr std::optional<uint8_t> HexDigitValue(char32_t c) {
  if (IsDigit(c)) return c - '0';
  c = ToUpper(c);
  return c >= 'A' && c <= 'F' ? std::optional<uint8_t>(c - 'A' + 10) : std::nullopt;
}

/// Compares with no regard to the case of ASCII letters.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

/// The number that all of `digits` spell; nothing when it is empty, holds another character or exceeds 64 bits.
std::optional<uint64_t> ParseNumber(std::u16string_view digits, unsigned base = 10);

/// Takes the text up to the next separator, and the separator, off the front of `rest`.
template <typename Char>
constexpr std::basic_string_view<Char> NextField(std::basic_string_view<Char>& rest,
                                                 std::type_identity_t<Char> separator) {
  const auto field = rest.substr(0, rest.find(separator));
  rest.remove_prefix(std::min(rest.size(), field.size() + 1));
  return field;
}

/// The text without blanks at either end.
template <typename Char>
constexpr std::basic_string_view<Char> Trimmed(std::basic_string_view<Char> text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}
