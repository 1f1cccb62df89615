#include "platform/language.h"

#include "platform/text.h"

namespace {

/// The code that is `range` itself or, failing that, the first one that continues it with a subtag.
std::string_view FindInRange(std::string_view supported, std::string_view range) {
  std::string_view longer;
  while (!supported.empty()) {
    const std::string_view code = NextField(supported, ';');
    if (!EqualIgnoringCase(code.substr(0, range.size()), range)) continue;
    if (code.size() == range.size()) return code;
    if (longer.empty() && code[range.size()] == '-') longer = code;
  }
  return longer;
}

}  // namespace

std::string ReadPlatformLanguage() { return std::string(AsciiIn(kPlatformLang.Read())); }

std::string_view GetBestLanguage(std::string_view supported, std::initializer_list<std::string_view> wanted) {
  for (std::string_view range : wanted) {
    while (!range.empty()) {
      if (const std::string_view code = FindInRange(supported, range); !code.empty()) return code;
      const size_t dash = range.rfind('-');
      range = range.substr(0, dash == range.npos ? 0 : dash);
    }
  }
  return {};
}
