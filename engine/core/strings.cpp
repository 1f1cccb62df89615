#include "engine/core/strings.h"

#include "platform/algorithm.h"
#include "platform/hii.h"
#include "platform/language.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {
namespace {

struct Scratch {
  EFI_HII_HANDLE handle;
  uint32_t slot;
  EFI_STRING_ID id;
};

std::vector<Scratch> gScratchStrings;

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == kOwnStrings ? gEngineStrings : handle; }

/// The list's own codes that serve the setup's languages. "en-US" always counts, as every lookup falls back to it.
std::vector<std::string> SetupLanguagesOf(EFI_HII_HANDLE handle) {
  const std::string supported = HiiGetLanguages(Resolve(handle));
  std::vector<std::string> codes;
  const auto add = [&](std::string_view wanted) {
    if (const auto code = GetBestLanguage(supported, {wanted}); !code.empty()) AppendOnce(codes, std::string(code));
  };
  for (const LANGUAGE_ENTRY& language : LanguageList) add(language.code);
  add(kDefaultLanguage);
  return codes;
}

}  // namespace

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language) {
  if (id == 0 || id == kNoString) return std::nullopt;
  if (gCurrentLanguage.empty()) gCurrentLanguage = ReadPlatformLanguage();
  auto text = HiiGetString(Resolve(handle), id, language.empty() ? gCurrentLanguage : language);
  return text ? text : HiiGetStringIn(Resolve(handle), id, kDefaultLanguage);
}

EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                           const std::u16string& text) {
  handle = Resolve(handle);
  auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
  const std::string code(GetBestLanguage(HiiGetLanguages(handle), {language}));
  if (!strings || code.empty()) return kNoString;
  const EFI_STATUS status = id == 0
                                ? strings->NewString(strings, handle, &id, code.c_str(), nullptr, text.c_str(), nullptr)
                                : strings->SetString(strings, handle, id, code.c_str(), text.c_str(), nullptr);
  return EFI_ERROR(status) ? kNoString : id;
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text) {
  for (const std::string& code : SetupLanguagesOf(handle)) {
    if (const EFI_STRING_ID set = SetHiiString(handle, id, code, text); set != kNoString) id = set;
  }
  return id == 0 ? kNoString : id;
}

// A language that knows more strings than the first refuses its id; the id that it gives instead is tried on all.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  const std::vector<std::string> codes = SetupLanguagesOf(handle);
  EFI_STRING_ID id = kNoString;
  const std::string* giver = codes.empty() ? nullptr : codes.data();
  for (size_t round = 0; giver && round < codes.size(); ++round) {
    const EFI_STRING_ID fresh = SetHiiString(handle, 0, *giver, text);
    if (fresh == kNoString) break;
    id = fresh;
    giver = FindIf(
        codes, [&](const std::string& code) { return &code != giver && SetHiiString(handle, id, code, text) != id; });
  }
  return id;
}

void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id != 0 && id != kNoString) SetStringAllLanguages(handle, id, u"");
}

EFI_STRING_ID ScratchString(EFI_HII_HANDLE handle, uint32_t slot, const std::u16string& text) {
  handle = Resolve(handle);
  const auto isThis = [&](const Scratch& scratch) { return scratch.handle == handle && scratch.slot == slot; };
  if (const Scratch* known = FindIf(gScratchStrings, isThis)) {
    if (GetHiiString(handle, known->id) == text) return known->id;
    SetStringAllLanguages(handle, known->id, text);
    if (GetHiiString(handle, known->id) == text) return known->id;
    std::erase_if(gScratchStrings, isThis);
  }
  const EFI_STRING_ID id = NewStringAllLanguages(handle, text);
  if (id != kNoString) gScratchStrings.push_back({handle, slot, id});
  return id;
}

void ForgetScratchStrings(EFI_HII_HANDLE handle) {
  std::erase_if(gScratchStrings, [handle](const Scratch& scratch) { return scratch.handle == handle; });
}

void BuildLanguageList() {
  std::string codes(AsciiIn(kPlatformLangCodes.Read()));
  if (codes.empty()) codes = ReadPlatformLanguage();
  if (codes.empty()) codes = kDefaultLanguage;

  const std::vector<LANGUAGE_ENTRY> earlier = std::exchange(LanguageList, {});
  for (std::string_view rest = codes; !rest.empty();) {
    if (const std::string_view code = NextField(rest, ';'); !code.empty()) LanguageList.push_back({std::string(code)});
  }
  for (LANGUAGE_ENTRY& language : LanguageList) {
    const LANGUAGE_ENTRY* known = FindBy(earlier, &LANGUAGE_ENTRY::code, language.code);
    language.name = GetHiiString(Str::LanguageName, language.code).value_or(Widen(language.code));
    language.nameId = known ? known->nameId : NewStringAllLanguages(kOwnStrings, language.name);
  }
}

}  // namespace engine
