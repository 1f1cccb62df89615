// The engine's start and its tear-down.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// Loads the strings, the setup data and the variable cache, installs the engine's protocols and starts to wait for
/// the consoles. On failure it leaves nothing behind.
[[nodiscard]] EFI_STATUS SetupEngineEntry();

/// Closes the forms and frees the model and the current cache, and leaves the screen as it is. Returns `status`; may
/// run more than once.
[[nodiscard]] EFI_STATUS CloseForms(EFI_STATUS status);

/// Closes the forms as `CloseForms` does, then resets the console for whoever comes next. Returns `status`.
[[nodiscard]] EFI_STATUS FreeSetupResources(EFI_STATUS status);

/// Runs one setup session.
[[nodiscard]] EFI_STATUS EnterGraphicalSetup();

/// The platform's HII protocols that the engine needs; an error when one is missing.
[[nodiscard]] EFI_STATUS LocateHiiProtocols();

}  // namespace engine
