// The copies of the ACPI and SMBIOS entry structures that the platform keeps below 1 MiB.
#pragma once

namespace engine {

void PublishTablesToPlatform();
/// Removes the copy before a legacy boot, whose BIOS brings its own.
void ClearLegacyTableCopy();

}  // namespace engine
