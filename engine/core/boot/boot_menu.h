// The menu from which the user picks what to boot this once.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// What `BootEachOption` starts with: a displayed entry, counted in list order. Every boot menu sets it.
inline uint16_t gChosenBootEntry = 0;

/// Asks for the setup password where one is due, and takes stock of the entries.
[[nodiscard]] EFI_STATUS InitializeBootMenu();

/// The engine's own menu, and the board maker's. Escape chooses entry 0.
void ShowTextBootMenu();
void ShowBootPopupMenu();

/// Boots the chosen entry, and then each other one that is enabled. Does nothing when setup was asked for.
void BootEachOption();

}  // namespace engine
