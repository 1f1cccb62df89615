// Hook handlers that tell platform drivers how the boot goes. Each does nothing when its driver is missing.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// Signals at once, or when console input arrives.
void SignalConsoleReadyGroup();
void CallPlatformPostPoll();
void NotifySetupEntry();
void NotifyImageStart();
void NotifyImageReturn();
/// Starts the boot manager that the platform asks for, from each fixed disk that has it.
void LaunchRedirectedBootManager();
/// Counts a save in "SetUpdateCountVar".
void IncrementUpdateCount();

}  // namespace engine
