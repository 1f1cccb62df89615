#include <list>

#include "platform/uefi/hii.h"
#include "platform/uefi/image.h"
#include "tests/host/internal.h"

namespace host {
namespace {

struct Section {
  EFI_GUID file;
  uint8_t type;
  std::vector<uint8_t> data;
};

struct Program {
  DevicePath path;
  std::function<EFI_STATUS(EFI_HANDLE)> entry;
  EFI_STATUS loadStatus = EFI_SUCCESS;
};

struct Image : EFI_LOADED_IMAGE_PROTOCOL {
  Program program;
  std::vector<uint8_t> packageList;
};

auto& gSections = *new std::vector<Section>;
auto& gPrograms = *new std::vector<Program>;
auto& gImages = *new std::list<Image>;
EFI_HANDLE gVolume = nullptr;

void ReadVolume(Bytes volume) {
  constexpr size_t kVolumeHeaderSize = 72, kFileHeaderSize = 24, kSizeInFile = 20, kSizeMask = 0xFFFFFF;
  for (size_t file = kVolumeHeaderSize;
       ReadAt<uint32_t>(volume, file + kSizeInFile).value_or(UINT32_MAX) != UINT32_MAX;) {
    const size_t end = file + (*ReadAt<uint32_t>(volume, file + kSizeInFile) & kSizeMask);
    for (size_t at = file + kFileHeaderSize; at < end;) {
      const uint32_t header = *ReadAt<uint32_t>(volume, at), size = header & kSizeMask;
      gSections.push_back({*ReadAt<EFI_GUID>(volume, file), static_cast<uint8_t>(header >> 24),
                           ToVector(volume.subspan(at + 4, size - 4))});
      at = AlignUp(at + size, 4);
    }
    file = AlignUp(end, 8);
  }
}

EFI_STATUS ReadSection(EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID* file, uint8_t type, size_t instance, void** data,
                       size_t* size, uint32_t*) {
  const Section* section = FindIf(
      gSections, [&](const Section& each) { return each.file == *file && each.type == type && instance-- == 0; });
  if (!section) return EFI_NOT_FOUND;
  return *data ? Deliver(section->data, size, *data) : DeliverCopy(section->data, data, size);
}

Image& NewImage(const Program& program, EFI_HANDLE* handle) {
  Image& image = gImages.emplace_back(Image{{.SystemTable = gST}, program});
  image.FilePath = image.program.path.Get();
  *handle = nullptr;
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, handle);
  return image;
}

EFI_STATUS LoadImage(bool, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path, const void*, size_t, EFI_HANDLE* handle) {
  const Program* program = FindBy(gPrograms, &Program::path, DevicePath::From(path));
  if (!program) return EFI_NOT_FOUND;
  if (!EFI_ERROR(program->loadStatus) || program->loadStatus == EFI_SECURITY_VIOLATION) NewImage(*program, handle);
  return program->loadStatus;
}

EFI_STATUS UnloadImage(EFI_HANDLE handle) {
  return gBS->UninstallProtocolInterface(handle, &Image::kGuid, ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(handle));
}

EFI_STATUS StartImage(EFI_HANDLE handle, size_t*, char16_t**) {
  const auto* image = static_cast<Image*>(ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(handle));
  if (!image) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = image->program.entry(handle);
  UnloadImage(handle);
  return status;
}

}  // namespace

void BecomeImage(const EFI_GUID& file, const char* packageList) {
  Image& image =
      NewImage({DevicePath().AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.FvFileName = file})}, &gImageHandle);
  image.DeviceHandle = gVolume;
  if (!packageList) return;
  image.packageList = ReadFile(std::filesystem::path(BUILD_FOLDER "/resources") / packageList);
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(EFI_HII_PACKAGE_LIST_HEADER::kGuid, image.packageList.data(), &gImageHandle);
}

void SetFirmwareFile(const EFI_GUID& file, Bytes raw) {
  std::erase_if(gSections, [&file](const Section& section) { return section.file == file; });
  if (!raw.empty()) gSections.push_back({file, EFI_SECTION_RAW, ToVector(raw)});
}

void AddProgram(const DevicePath& path, std::function<EFI_STATUS(EFI_HANDLE)> entry, EFI_STATUS loadStatus) {
  gPrograms.push_back({path, std::move(entry), loadStatus});
}

void InstallImageServices(EFI_BOOT_SERVICES& services) {
  services.LoadImage = Exported<LoadImage>;
  services.StartImage = Exported<StartImage>;
  services.UnloadImage = Exported<UnloadImage>;

  static EFI_FIRMWARE_VOLUME2_PROTOCOL volume{.ReadSection = Exported<ReadSection>};
  ReadVolume(ReadFile(BUILD_FOLDER "/resources/data.fv"));
  gVolume = AddDevice(DevicePath().Append(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, BytesOf(EFI_GUID{1})));
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(volume, &gVolume);
  BecomeImage(kSetupFile, "setup.hii");
}

}  // namespace host
