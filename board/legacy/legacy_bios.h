// A model of compatibility support. It lists the disks as legacy devices and logs what it is asked to boot, but starts
// no legacy system.
#pragma once

namespace board {

/// While CSM is switched on, installs the Legacy BIOS protocol and keeps a boot option and "LegacyDevOrder" in step
/// with the disks found. Otherwise takes the option away.
void SyncLegacyBoot();

}  // namespace board
