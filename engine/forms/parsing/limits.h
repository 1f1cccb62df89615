// The model's limits. Passing one is reported to the user, and parsing goes on.
#pragma once

#include <cstddef>

namespace engine {

inline constexpr size_t kMostVariables = 299;
inline constexpr size_t kMostControlsOnPage = 0xFFFD;

void ShowUnrecoverableError(const char16_t* text);

}  // namespace engine
