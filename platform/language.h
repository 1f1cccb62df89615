// Language codes.
#pragma once

#include <initializer_list>

#include "platform/variable.h"

inline constexpr std::string_view kDefaultLanguage = "en-US";
inline constexpr Variable kPlatformLang{u"PlatformLang"};
inline constexpr Variable kPlatformLangCodes{u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, kVolatileVariable};

/// The stored "PlatformLang"; empty when there is none.
std::string ReadPlatformLanguage();

/// Looks each wanted code up in the semicolon-separated `supported`, dropping subtags from its end until one matches,
/// so that "fr-CA" finds "fr-FR". Empty when none does.
std::string_view GetBestLanguage(std::string_view supported, std::initializer_list<std::string_view> wanted);
