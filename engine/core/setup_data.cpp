#include "engine/core/setup_data.h"

#include "engine/forms/parsing/compiled_pages.h"
#include "platform/device_path.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace engine {
namespace {

CompiledModel gSetupData;

}  // namespace

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  const auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded) return EFI_UNSUPPORTED;
  const DevicePath path = DevicePath::From(loaded->FilePath);
  const auto file = path.Part(0, 1).Find<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>();
  if (!file) return EFI_NOT_FOUND;

  for (size_t instance = 0;; ++instance) {
    Buffer section;
    RETURN_IF_ERROR(ReadFirmwareSection(loaded->DeviceHandle, EFI_GUID(file->FvFileName),
                                        EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section));
    ByteReader in(section);
    if (in.Read<EFI_GUID>() == kSetupDataSectionGuid) return ResolveSetupDataTables(in.Rest());
  }
}

EFI_STATUS ResolveSetupDataTables(Bytes data) {
  auto decoded = DecodeSetupData(data);
  if (!decoded) return EFI_VOLUME_CORRUPTED;
  gSetupData = std::move(*decoded);
  UseCompiledModel(gSetupData);
  return EFI_SUCCESS;
}

const CompiledModel& SetupData() { return gSetupData; }
SETUP_SCREEN_STRINGS& SetupScreenStrings() { return gSetupData.screenStrings; }

}  // namespace engine
