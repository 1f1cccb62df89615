#pragma once

#include <string>

namespace frontend {

/// The settings for people to read: a byte order mark, the time, and a line for each. Empty when there is none.
std::u16string BuildSettingsText();

}  // namespace frontend
