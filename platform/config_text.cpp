#include "platform/config_text.h"

#include "platform/text.h"

namespace {

constexpr std::u16string_view kLowerDigits = u"0123456789abcdef";
constexpr std::u16string_view kUpperDigits = u"0123456789ABCDEF";
constexpr size_t kDigitsPerCharacter = 4;

void AppendByte(std::u16string& text, uint8_t byte, std::u16string_view digits) {
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

std::u16string StringToHex(std::u16string_view text, std::u16string_view digits) {
  std::u16string hex;
  for (const char16_t character : text) {
    AppendByte(hex, character >> 8, digits);
    AppendByte(hex, character & 0xFF, digits);
  }
  return hex;
}

std::u16string_view LeadingDigits(std::u16string_view text) {
  return text.substr(0, std::find_if_not(text.begin(), text.end(), HexDigitValue) - text.begin());
}

}  // namespace

std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, Bytes devicePath) {
  return u"GUID=" + BytesToHexLower(BytesOf(guid)) + u"&NAME=" + StringToHexLower(name) + u"&PATH=" +
         BytesToHexLower(devicePath);
}

std::u16string LowerHex(uint64_t number) {
  const std::u16string digits = BytesToHexLower(BytesOf(__builtin_bswap64(number)));
  return digits.substr(std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
}

std::u16string BytesToHexLower(Bytes bytes) {
  std::u16string hex;
  for (const uint8_t byte : bytes) AppendByte(hex, byte, kLowerDigits);
  return hex;
}

std::u16string StringToHexLower(std::u16string_view text) { return StringToHex(text, kLowerDigits); }
std::u16string StringToHexUpper(std::u16string_view text) { return StringToHex(text, kUpperDigits); }

std::u16string NumberBufferToHex(Bytes bytes) {
  std::u16string hex;
  std::for_each(bytes.rbegin(), bytes.rend(), [&hex](uint8_t byte) { AppendByte(hex, byte, kUpperDigits); });
  return hex;
}

void HexToNumberBuffer(std::u16string_view text, MutableBytes out) {
  const std::u16string_view digits = LeadingDigits(text);
  const auto nibble = [digits](size_t fromEnd) {
    return fromEnd < digits.size() ? *HexDigitValue(digits.rbegin()[fromEnd]) : 0;
  };
  for (size_t i = 0; i < out.size(); ++i) out[i] = nibble(2 * i) | nibble(2 * i + 1) << 4;
}

void HexToByteBuffer(std::u16string_view text, MutableBytes out) {
  std::u16string_view digits = LeadingDigits(text);
  while (!out.empty()) {
    const std::u16string_view group = digits.substr(0, kDigitsPerCharacter);
    const MutableBytes character = out.first(std::min(out.size(), sizeof(char16_t)));
    HexToNumberBuffer(group, character);
    digits.remove_prefix(group.size());
    out = out.subspan(character.size());
  }
}
