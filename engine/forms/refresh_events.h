// Questions that their driver can have refreshed by signalling an event group.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Listens for every such question of a handle's pages.
void RegisterRefreshEvents(EFI_HII_HANDLE handle);
/// Stops listening for one handle's questions, or for all.
void CloseRefreshEvents(EFI_HII_HANDLE handle = nullptr);

bool RefreshesPending();
/// Refreshes the questions whose group was signalled since the last call.
void RunPendingRefreshes();

}  // namespace engine
