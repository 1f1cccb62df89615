// Firmware capsules, and the module that checks and writes them.
#pragma once

#include "platform/uefi/base.h"

/// The firmware file whose PE32 section installs `FIRMWARE_FLASH_PROTOCOL`. Each image brings its own.
inline constexpr EFI_GUID kFlashModuleFile = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

struct [[gnu::packed]] FLASH_CAPSULE_HEADER {
  static constexpr EFI_GUID kGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;  ///< Of the whole file.
  uint16_t ImageOffset;

  bool IsCapsule() const { return EFI_GUID(CapsuleGuid) == kGuid; }
};
static_assert(sizeof(FLASH_CAPSULE_HEADER) == 30);

/// The texts describe the running firmware at first, and then the last image that passed the check.
struct [[gnu::packed]] FIRMWARE_FLASH_INFO {
  static constexpr uint32_t kUpdateOptions = 0x40101;

  uint8_t Reserved0[25];
  const char* MajorVersion;
  const char* MinorVersion;
  uint8_t Reserved1[8];
  const char* Date;
  uint8_t Reserved2[4];
  uint32_t* Options;
  const uint32_t* RemainingWork;  ///< Set by `CheckImage`, counted down by `Flash`.
  const char* Model;
  const char* ErrorText;  ///< Why `Flash` failed.
};
static_assert(offsetof(FIRMWARE_FLASH_INFO, MajorVersion) == 25 && offsetof(FIRMWARE_FLASH_INFO, Date) == 49);
static_assert(offsetof(FIRMWARE_FLASH_INFO, Options) == 61 && offsetof(FIRMWARE_FLASH_INFO, ErrorText) == 85);

/// Both services take the image's size from its capsule header, so the caller must have compared the two.
struct FIRMWARE_FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;
  static constexpr size_t kProgressInterval = 16;
  using Progress = void(EFIAPI*)();

  uint64_t Reserved;
  FIRMWARE_FLASH_INFO* Info;
  /// Calls `progress` after every `interval` units of work. Zero is success.
  size_t(EFIAPI* Flash)(const void* image, Progress progress, size_t interval);
  /// Zero when the image suits this board.
  size_t(EFIAPI* CheckImage)(const void* image, Progress progress, size_t interval);
};
