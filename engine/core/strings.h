// HII strings in the user's language, and the list of languages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generated/setup_strings.h"
#include "platform/uefi/hii.h"

namespace engine {

inline constexpr EFI_STRING_ID kNoString = 0xFFFF;

/// The engine's own package list.
inline EFI_HII_HANDLE gEngineStrings = nullptr;
/// Stands for `gEngineStrings` in records that are made before it exists.
inline const EFI_HII_HANDLE kOwnStrings = reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX);

/// The language in which strings are read. Filled from "PlatformLang" while empty; the front end writes it when the
/// user picks another.
inline std::string gCurrentLanguage;

struct LANGUAGE_ENTRY {
  std::string code;
  std::u16string name;  ///< In the language itself.
  EFI_STRING_ID nameId = kNoString;
};

inline std::vector<LANGUAGE_ENTRY> LanguageList;

/// One entry for each code of "PlatformLangCodes".
void BuildLanguageList();

/// A string in `language`, or in the current one. A string that the language lacks comes in "en-US".
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language = {});
/// The same of one of the engine's own strings.
inline std::optional<std::u16string> GetHiiString(SetupString id, std::string_view language = {}) {
  return GetHiiString(kOwnStrings, HiiId(id), language);
}

/// One of the engine's own strings; empty when it cannot be read.
inline std::u16string Text(SetupString id) { return GetHiiString(id).value_or(u""); }

/// The name of a day of the week, from 0 for Sunday: the names follow each other.
constexpr SetupString DayName(unsigned day) { return SetupString(HiiId(Str::Sunday) + day); }
static_assert(HiiId(Str::Saturday) == HiiId(Str::Sunday) + 6);
/// The same from any package list; null means the engine's own.
inline std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetHiiString(handle ? handle : kOwnStrings, id).value_or(u"");
}

/// Replaces a string, or adds one for id 0, in the list's best match for `language`. Gives its id or `kNoString`.
EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                           const std::u16string& text);

/// Gives a string, or a new one for id 0, this text in every language of the setup that the list has.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text);
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text);
void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);

/// A string for a passing text. A package list has only 65,535 ids and none is ever given back, so each `slot` of a
/// list keeps its id.
EFI_STRING_ID ScratchString(EFI_HII_HANDLE handle, uint32_t slot, const std::u16string& text);

namespace ScratchSlot {
enum : uint32_t {
  Disabled,
  LanguagePrompt,
  LanguageHelp,
  FirstCallback = 0x100,
  FirstBootOption = 0x10000,
  FirstDriverOption = 0x20000,
  FirstLegacyDevice = 0x30000,
  FirstBootEntry = 0x40000,
};
}  // namespace ScratchSlot

/// To be called when a package list may have lost its added strings.
void ForgetScratchStrings(EFI_HII_HANDLE handle);

/// The title and the text of a message box.
struct GUI_MSGBOX_REQUEST {
  uint16_t reserved = 0;
  EFI_STRING_ID title = 0;
  uintptr_t strings = UINTPTR_MAX;  ///< An HII handle.
  EFI_STRING_ID text = 0;
};
static_assert(sizeof(GUI_MSGBOX_REQUEST) == 24 && offsetof(GUI_MSGBOX_REQUEST, text) == 16);

/// A box of two of the engine's own strings.
constexpr GUI_MSGBOX_REQUEST BoxOf(SetupString title, SetupString text) {
  return {.title = HiiId(title), .text = HiiId(text)};
}

}  // namespace engine
