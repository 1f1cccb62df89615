// Compatibility support: the BIOS Boot Specification's table, and booting from it.
#pragma once

#include "platform/uefi/device_path.h"

enum class BbsType : uint16_t { Floppy = 1, HardDisk = 2, CdRom = 3, Usb = 5, Network = 6, Bev = 0x80 };

inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)

struct BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus, Device, Function;
  uint8_t Class, SubClass;
  uint16_t MfgStringOffset, MfgStringSegment;
  BbsType DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset, BootHandlerSegment;
  uint16_t DescStringOffset, DescStringSegment;
  uint32_t Reserved[7];
  uint8_t AssignedDriveNumber;
  EFI_HANDLE Handle;  ///< In the two words left to the firmware's vendor.
};
static_assert(sizeof(BBS_TABLE) == 69);

struct HDD_INFO {
  uint8_t Controller[21];
  uint8_t Identify[2][512];  ///< Master, then slave.
};
static_assert(sizeof(HDD_INFO) == 1045);

#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;
  using Self = EFI_LEGACY_BIOS_PROTOCOL;

  void* CallAndRomServices[4];
  EFI_STATUS(EFIAPI* LegacyBoot)(Self*, const EFI_DEVICE_PATH_PROTOCOL* option, uint32_t optionsSize, void* options);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS(EFIAPI* GetBbsInfo)(Self*, uint16_t* driveCount, HDD_INFO** drives, uint16_t* count, BBS_TABLE** table);
};
