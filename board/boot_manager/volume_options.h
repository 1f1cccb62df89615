#pragma once

namespace board {

/// Keeps one Boot#### for each file system found. Options that anyone else made are never touched.
void SyncVolumeBootOptions();

}  // namespace board
