// The protocols through which platform drivers reach the engine.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

namespace engine {

void InstallEngineStatusProtocol();
void UninstallEngineStatusProtocol();
void InstallSetupServiceProtocol();

/// The cache's own bytes of a variable: writing to them changes the setting without running the change hook.
std::optional<MutableBytes> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid);

}  // namespace engine
