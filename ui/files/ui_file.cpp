#include "ui/files/ui_file.h"

#include "platform/algorithm.h"
#include "platform/firmware_file.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"

namespace ui {
namespace {

/// It lies beside the driver in the firmware volume.
struct BuiltInFile {
  std::string_view name;
  EFI_GUID firmwareFile;
};
constexpr BuiltInFile kBuiltInFiles[] = {{"DroidSans.ttf", "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid}};

bool NamesVolume(std::string_view path) {
  const auto device = NextField(path, ':');
  return VolumeNumberIn(device) && path.size() > 1 && path.starts_with('\\');
}

std::unique_ptr<UI_FILE> SearchVolumes(std::string_view path) {
  const auto openOn = [path](size_t volume) { return FsOpenPath(Format("fs%u:\\%a", volume, path)); };
  const HandleList volumes = HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
  const auto* image = gImageHandle ? ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle) : nullptr;
  const auto bootVolume = image ? IndexOf(volumes, image->DeviceHandle) : std::nullopt;

  auto file = bootVolume ? openOn(*bootVolume) : nullptr;
  if (!file && NamesVolume(path)) file = FsOpenPath(path);
  for (size_t volume = 0; !file && volume < volumes.size(); ++volume) {
    if (volume != bootVolume) file = openOn(volume);
  }
  return file;
}

}  // namespace

std::unique_ptr<UI_FILE> UiFileOpen(std::string_view name) {
  constexpr std::string_view kScheme = "file://";
  if (EqualIgnoringCase(name.substr(0, kScheme.size()), kScheme)) return SearchVolumes(name.substr(kScheme.size()));
  const BuiltInFile* builtIn = FindBy(kBuiltInFiles, &BuiltInFile::name, name);
  return builtIn ? FileOver(FindFirmwareSection(builtIn->firmwareFile)) : nullptr;
}

Buffer ReadUiFile(std::string_view name) {
  const auto file = UiFileOpen(name);
  auto contents = file ? Buffer::Allocate(file->Size()) : std::nullopt;
  return contents && file->Read(*contents) == contents->size() ? std::move(*contents) : Buffer();
}

}  // namespace ui
