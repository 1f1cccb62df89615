/*
 * Fills the numbers into the engine's version and title strings, once for each entry of
 * `LanguageList`, which must be built first or nothing changes. The result replaces the format
 * under the same string id, so a later call starts from the filled text.
 */
#include "engine/core/version.h"

#include "engine/core/strings.h"
#include "platform/contracts/post_services.h"
#include "platform/print.h"
#include "platform/protocol.h"

namespace engine {
namespace {

// Binary-coded decimal: the formats print them as hexadecimal.
constexpr unsigned kMajor = 2, kMinor = 0x17, kBuild = 0x1246, kYear = 0x2019;

// Packs one digit into each four bits, so "1246" becomes 0x1246; expects digits only, at most
// eight.
unsigned PackDigits(std::string_view digits) {
  unsigned value = 0;
  for (const char digit : digits) value = value * 16 + digit - '0';
  return value;
}

template <typename Fill>
void FillInEveryLanguage(SetupString id, Fill fill) {
  for (const LANGUAGE_ENTRY& language : LanguageList) {
    const auto format = GetHiiString(id, language.code);
    // One failed read ends the loop and leaves the remaining languages as they are.
    if (!format) return;
    if (const std::u16string text = fill(*format); text != *format)
      SetHiiString(kOwnStrings, HiiId(id), language.code, text);
  }
}

}  // namespace

std::optional<std::u16string> FormatVersionFromPlatform(std::u16string_view format) {
  constexpr size_t kReplySize = std::string_view("M.mm.bbbb.yyyy").size();
  const auto* platform = Locate<PLATFORM_VERSION_PROTOCOL>();
  const char* text = nullptr;
  size_t size = 0;
  if (!platform || EFI_ERROR(platform->Query(PLATFORM_VERSION_PROTOCOL::kEngineVersion, &text, &size)))
    return std::nullopt;
  if (!text || size < kReplySize) return std::nullopt;
  // Offsets step over the separators: "2.17.1246.2019" gives 0x2, 0x17, 0x1246 and 0x2019.
  const auto field = [text](size_t at, size_t digits) { return PackDigits({text + at, digits}); };
  return Format(format, field(0, 1), field(2, 2), field(5, 4), field(10, 4));
}

void UpdateVersionStrings() {
  FillInEveryLanguage(Str::Version, [](const std::u16string& format) {
    return FormatVersionFromPlatform(format).value_or(Format(format, kMajor, kMinor, kBuild, kYear));
  });
}

void FormatTitleVersionStrings() {
  UpdateVersionStrings();
  // The title takes the built-in year, even when the platform supplied the version line's numbers.
  FillInEveryLanguage(Str::Title, [](const std::u16string& format) { return Format(format, kYear); });
}

}  // namespace engine
