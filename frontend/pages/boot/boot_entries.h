// The boot entries, as the menus of setup list them.
#pragma once

#include <string>
#include <vector>

namespace frontend {

struct ListedBootEntry {
  /// The number by which the engine launches it.
  size_t entry;
  std::u16string name;
  bool disabled;
};

/// In the boot order. An entry without a name is left out.
std::vector<ListedBootEntry> ListBootEntries();

/// Setup goes on where it was if the boot returns.
void BootEntryFromSetup(size_t entry);

enum class BootDeviceClass { Floppy = 1, HardDisk = 2, Optical = 3, Usb = 5 };
BootDeviceClass ClassifyBootOption(uint16_t number);

}  // namespace frontend
