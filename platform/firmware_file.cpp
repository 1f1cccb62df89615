#include "platform/firmware_file.h"

#include "platform/protocol.h"

[[nodiscard]] EFI_STATUS ReadFirmwareSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t type, size_t instance,
                                             Buffer& section) {
  auto* files = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  if (!files) return EFI_UNSUPPORTED;
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  RETURN_IF_ERROR(files->ReadSection(files, &file, type, instance, &data, &size, &authentication));
  section = Buffer::Adopt(data, size);
  return EFI_SUCCESS;
}

Buffer FindFirmwareSection(const EFI_GUID& file, uint8_t type) {
  Buffer section;
  for (EFI_HANDLE volume : HandlesWith(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
    if (!EFI_ERROR(ReadFirmwareSection(volume, file, type, 0, section))) break;
  }
  return section;
}
