#pragma once

namespace board {

/// Keeps one Boot#### for each file system found and each device that loads a boot file itself, such as a network
/// card, named by its place and model. Options that anyone else made are never touched.
void SyncVolumeBootOptions();

}  // namespace board
