// Keeping the passwords out of reach of whatever the firmware starts.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// At the driver's start, while the platform still takes rules for its variable service: the setup passwords, the POST
/// password policy and the user's defaults are to become read-only to every caller, until the next reset, once
/// `LockSetupVariables` is called.
void PrepareSetupLock();

/// Before the first image from a disk, a stick or the network starts. Only the first call acts.
void LockSetupVariables();

/// Whether those variables are read-only now, so that setup could not store them.
bool SetupVariablesLocked();

/// Setup cannot store its passwords once they are locked: it opens after a reset instead, which it asks for here.
void ReenterSetupAfterLock();

}  // namespace engine
