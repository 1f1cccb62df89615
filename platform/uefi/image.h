// Loaded images and the firmware volumes they come from.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/services.h"

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5B1B31A1-9562-11D2-8E3F-00A0C969723B"_guid;

  uint32_t Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  const EFI_DEVICE_PATH_PROTOCOL* FilePath;
  void* Reserved;
  uint32_t LoadOptionsSize;
  void* LoadOptions;
  void* ImageBase;
  uint64_t ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS(EFIAPI* Unload)(EFI_HANDLE image);
};

inline constexpr uint8_t EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr uint8_t EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr uint8_t EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr uint8_t EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr uint8_t EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr uint8_t EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;

inline constexpr uint8_t EFI_SECTION_COMPRESSION = 0x01;
inline constexpr uint8_t EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr uint8_t EFI_SECTION_PE32 = 0x10;
inline constexpr uint8_t EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr uint8_t EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr uint8_t EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr uint8_t EFI_SECTION_RAW = 0x19;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;
  using Self = EFI_FIRMWARE_VOLUME2_PROTOCOL;

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS(EFIAPI* ReadFile)
  (Self*, const EFI_GUID* name, void** data, size_t* size, uint8_t* type, uint32_t* attributes,
   uint32_t* authentication);
  EFI_STATUS(EFIAPI* ReadSection)
  (Self*, const EFI_GUID* name, uint8_t type, size_t instance, void** data, size_t* size, uint32_t* authentication);
  void* WriteFile;
  EFI_STATUS(EFIAPI* GetNextFile)(Self*, void* key, uint8_t* type, EFI_GUID* name, uint32_t* attributes, size_t* size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};

struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"_guid;
  using Self = EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL;

  void* GetAttributes;
  void* SetAttributes;
  EFI_STATUS(EFIAPI* GetPhysicalAddress)(Self*, EFI_PHYSICAL_ADDRESS* address);
  EFI_STATUS(EFIAPI* GetBlockSize)(Self*, EFI_LBA first, size_t* blockSize, size_t* blockCount);
};

/// Images that the security policy held back until the end of DXE, such as the drivers in cards' option ROMs. The
/// platform's boot manager loads and starts them once that moment has passed.
struct EFI_DEFERRED_IMAGE_LOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "15853D7C-3DDF-43E0-A1CB-EBF85B8F872C"_guid;
  using Self = EFI_DEFERRED_IMAGE_LOAD_PROTOCOL;

  /// NOT_FOUND past the last image. `image` may come back null, when the device path alone finds it.
  EFI_STATUS(EFIAPI* GetImageInfo)
  (Self*, size_t index, EFI_DEVICE_PATH_PROTOCOL** imagePath, void** image, size_t* imageSize, bool* bootOption);
};
