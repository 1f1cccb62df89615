#pragma once

namespace board {

/// Carries out what the operating system asked for with "OsIndications": a capsule in \EFI\UpdateCapsule puts this boot
/// into the flash-update mode and is handed over with a HOB, and the platform-recovery bit puts it into the recovery
/// mode. Either request counts once. To be called when the disks are connected.
void EnterRequestedUpdateMode();

}  // namespace board
