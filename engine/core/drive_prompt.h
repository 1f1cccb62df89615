#pragma once

#include "engine/core/drive_security.h"

namespace engine {

/// Asks for a locked drive's user password, and then for its master password.
void PromptDriveUnlock(DRIVE_SECURITY_ENTRY& drive);

}  // namespace engine
