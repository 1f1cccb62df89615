/*
 * Lists the boot entries under the numbers that the engine launches them by, starts one of them,
 * and sorts boot options into the few device classes that have an icon.
 */
#include "frontend/pages/boot/boot_entries.h"

#include "engine/core/boot/launch.h"
#include "frontend/session.h"
#include "platform/algorithm.h"

namespace frontend {

std::vector<ListedBootEntry> ListBootEntries() {
  const std::vector<engine::BootEntry> all = engine::BootEntries();
  std::vector<ListedBootEntry> listed;
  for (const engine::BootEntry& next : engine::BootEntries(true)) {
    // The number of an entry is its position in the full list, not in the one walked here, so each
    // is looked up by option and device. An entry at position 0 here may well be number 2 there.
    const auto entry =
        IndexIf(all, [&](const auto& other) { return other.option == next.option && other.device == next.device; });
    auto name = entry ? engine::GetBootEntryName(*entry) : std::nullopt;
    if (name) listed.push_back({*entry, std::move(*name), engine::IsBootEntryDisabled(*entry, false, false)});
  }
  return listed;
}

void BootEntryFromSetup(size_t entry) {
  // An entry that does not start returns to setup, which the user sees.
  LaunchFromSetup([entry] { (void)engine::LaunchBootEntry(entry); });
}

BootDeviceClass ClassifyBootOption(uint16_t number) {
  const engine::BOOT_OPTION* option = engine::FindBootOption(number);
  // An unknown number still gets a class, so callers need no case for it.
  if (!option) return BootDeviceClass::HardDisk;
  const DevicePath& path = option->path;
  if (path.Contains(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BootDeviceClass::Optical;
  for (const uint8_t usb : {MSG_USB_DP, MSG_USB_CLASS_DP, MSG_USB_WWID_DP}) {
    if (path.Contains(MESSAGING_DEVICE_PATH, usb)) return BootDeviceClass::Usb;
  }
  const auto legacy = path.Part(0, 1).Find<BBS_BBS_DEVICE_PATH>();
  if (!legacy) return BootDeviceClass::HardDisk;

  // The classes have the numbers of the BBS device types.
  const auto type = static_cast<BootDeviceClass>(legacy->DeviceType);
  // BBS type 6, a network device, is none of these and ends as a hard disk, as does any other
  // number without an icon.
  const bool hasIcon =
      type == BootDeviceClass::Floppy || type == BootDeviceClass::Optical || type == BootDeviceClass::Usb;
  return hasIcon ? type : BootDeviceClass::HardDisk;
}

}  // namespace frontend
