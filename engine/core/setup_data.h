// The compiled setup data in the program's own firmware file.
#pragma once

#include "engine/forms/compiled_model.h"

namespace engine {

/// Finds the setup data, checks it and makes it the current model.
[[nodiscard]] EFI_STATUS LoadSetupData(EFI_HANDLE image);

/// The same for setup data that is already in memory; `EFI_VOLUME_CORRUPTED` when it is malformed.
[[nodiscard]] EFI_STATUS ResolveSetupDataTables(Bytes data);

/// Empty before the setup data is loaded.
const CompiledModel& SetupData();
SETUP_SCREEN_STRINGS& SetupScreenStrings();

}  // namespace engine
