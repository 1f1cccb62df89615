// How firmware volumes, their files and their sections are stored, and the protocols that unpack sections.
#pragma once

#include "platform/uefi/image.h"

struct EFI_FIRMWARE_VOLUME_HEADER {
  static constexpr uint32_t kSignature = '_' | 'F' << 8 | 'V' << 16 | 'H' << 24;

  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};

inline constexpr uint8_t EFI_FV_FILETYPE_FFS_PAD = 0xF0;
/// A 64-bit size follows the header.
inline constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;

struct EFI_FFS_FILE_HEADER {
  static constexpr uint8_t kErased = 0xFF;

  EFI_GUID Name;
  uint16_t IntegrityCheck;
  uint8_t Type;
  uint8_t Attributes;
  uint32_t Size : 24;
  uint32_t State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

struct EFI_COMMON_SECTION_HEADER {
  /// A 32-bit size follows the header.
  static constexpr uint32_t kLarge = 0xFFFFFF;

  uint32_t Size : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

// These two follow the common header.
struct [[gnu::packed]] EFI_COMPRESSION_SECTION {
  static constexpr uint8_t kNotCompressed = 0;
  static constexpr uint8_t kStandard = 1;

  uint32_t UncompressedLength;
  uint8_t CompressionType;
};

struct EFI_GUID_DEFINED_SECTION {
  EFI_GUID SectionDefinitionGuid;
  uint16_t DataOffset;
  uint16_t Attributes;
};

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS(EFIAPI* GetInfo)(Self*, const void* source, uint32_t size, uint32_t* targetSize, uint32_t* scratchSize);
  EFI_STATUS(EFIAPI* Decompress)
  (Self*, const void* source, uint32_t size, void* target, uint32_t targetSize, void* scratch, uint32_t scratchSize);
};

/// Installed under the GUID of the sections that it unpacks.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractSection)
  (EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** data, size_t* size, uint32_t* authentication);
};
