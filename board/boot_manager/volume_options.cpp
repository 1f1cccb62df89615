#include "board/boot_manager/volume_options.h"

#include "platform/algorithm.h"
#include "platform/disk.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"

namespace board {
namespace {

constexpr std::u16string_view kOurMark = u"UEFI: ";

// Optional data would be the plainer mark, but the loader receives that as its command line.
bool IsOurs(const LoadOption& option) {
  return option.description.starts_with(kOurMark) && option.path.Find<ACPI_HID_DEVICE_PATH>() &&
         !option.path.Contains(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
}

/// The path is the file system's own, which leaves the choice of the file to the removable-media rule.
LoadOption OptionFor(const DevicePath& volume) {
  const std::u16string model = DiskModelName(WholeDiskOf(volume));
  return {.description = std::u16string(kOurMark) + (model.empty() ? u"Disk" : model), .path = volume};
}

}  // namespace

void SyncVolumeBootOptions() {
  std::vector<DevicePath> volumes;
  for (EFI_HANDLE handle : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (const DevicePath path = DevicePath::Of(handle); !path.Empty()) volumes.push_back(path);
  }

  // A number that is given up now stays taken for this boot, or a new disk would inherit its place in "BootOrder".
  const std::vector<uint16_t> taken = OptionNumbers(ListVariables(), kBootPrefix);
  for (const uint16_t number : taken) {
    const auto option = LoadOption::Parse(ReadOptionVariable(kBootPrefix, number));
    if (option && std::erase(volumes, option->path) == 0 && IsOurs(*option))
      WriteOptionVariable(kBootPrefix, number, {});
  }

  uint16_t number = 0;
  for (const DevicePath& volume : volumes) {
    while (Contains(taken, number)) ++number;
    WriteOptionVariable(kBootPrefix, number++, OptionFor(volume).Serialize());
  }
}

}  // namespace board
