// The standard and the manufacturing defaults.
#pragma once

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"

namespace engine {

/// Builds both defaults caches: the stored values, overlaid with the forms' defaults, then with the default stores.
[[nodiscard]] EFI_STATUS LoadDefaults();

/// Copies each question's default into the current cache, after `confirmation` when there is one. The language and
/// the passwords stay as they are.
void ApplyDefaultsToCache(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation = nullptr);

/// Parses the forms and builds the current cache over the standard defaults. The drivers hear that their forms open,
/// and then are asked for their values.
[[nodiscard]] EFI_STATUS OpenFormsWithDefaults();

/// Parses the forms in order to store a missing password variable with its defaults.
[[nodiscard]] EFI_STATUS FirstRunSetup();

}  // namespace engine
