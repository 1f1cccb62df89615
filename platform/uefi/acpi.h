#pragma once

#include "platform/uefi/base.h"

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;

  EFI_STATUS(EFIAPI* InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size, size_t* key);
  EFI_STATUS(EFIAPI* UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL*, size_t key);
};

/// Tells the operating system which logo is on the screen, and where.
struct ACPI_BOOT_GRAPHICS_TABLE {
  char Signature[4];
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
  uint16_t Version;
  uint8_t Displayed;
  uint8_t ImageType;
  void* Image;
  uint32_t OffsetX;
  uint32_t OffsetY;
};
static_assert(sizeof(ACPI_BOOT_GRAPHICS_TABLE) == 56 && offsetof(ACPI_BOOT_GRAPHICS_TABLE, Image) == 40);
