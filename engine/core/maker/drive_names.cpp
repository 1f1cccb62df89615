#include "engine/core/maker/drive_names.h"

#include "engine/core/boot/boot_options.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/strings.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/disk.h"
#include "platform/driver_names.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"

namespace engine {

std::u16string GetDiskModelName(EFI_HANDLE disk) {
  constexpr size_t kLongestName = 100;
  const DevicePath path = DevicePath::Of(disk);
  std::u16string name = ControllerNameFromDrivers(disk, nullptr);
  for (size_t count = path.NodeCount(); name.empty() && count-- > 1;) {
    if (EFI_HANDLE parent = path.Part(0, count).LocateHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid))
      name = ControllerNameFromDrivers(parent, disk);
  }
  return name.substr(0, name.find_last_not_of(u' ', kLongestName - 1) + 1);
}

std::optional<size_t> GetSataPortIndex(EFI_HANDLE disk) {
  auto* connectors = Locate<SATA_CONNECTOR_PROTOCOL>();
  uint32_t port = 0;
  if (!connectors || EFI_ERROR(connectors->GetPortIndex(disk, &port))) return std::nullopt;
  return port;
}

std::optional<std::u16string> BuildDriveOptionName(const DevicePath& path, std::u16string_view name) {
  const auto whole = ExpandHardDriveShortPath(path);
  if (!whole) return std::nullopt;
  if (!whole->LocateHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) return Format(Text(Str::DriveNotPresent), name);
  EFI_HANDLE disk = WholeDiskOf(*whole);
  if (!disk) return std::nullopt;
  const std::u16string model = GetDiskModelName(disk);
  if (const auto port = GetSataPortIndex(disk)) return Format(u"%s (SATA6G_%d: %s)", name, *port + 1, model);
  return model.empty() ? std::u16string(name) : Format(u"%s (%s)", name, model);
}

void RenameDriveBootOptions() {
  for (BOOT_OPTION& option : BootOptionList.options)
    option.name = BuildDriveOptionName(option.path, option.name).value_or(option.name);
}

}  // namespace engine
