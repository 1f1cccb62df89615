// The title and version lines.
#pragma once

#include <optional>
#include <string>

namespace engine {

/// The version line with the platform's numbers in it; nothing when the platform gives none.
std::optional<std::u16string> FormatVersionFromPlatform(std::u16string_view format);

/// Fills in the version line in every language.
void UpdateVersionStrings();

/// Fills in the version line and the title's year in every language.
void FormatTitleVersionStrings();

}  // namespace engine
