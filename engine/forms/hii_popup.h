// The box that drivers ask the forms browser for. Setup shows it while it is on the screen; otherwise the platform's
// own box, if there is one, stands.
#pragma once

#include "platform/protocol.h"
#include "platform/uefi/hii_popup.h"

namespace engine {

/// Leads the platform's box here, as drivers may have found it already; without one, installs this one on `handle`.
[[nodiscard]] EFI_STATUS TakeOverHiiPopup(InstalledProtocol& installed, EFI_HANDLE handle);

}  // namespace engine
