// Records through which the platform steers POST, and its way to the SATA drives.
#pragma once

#include "platform/variable.h"

struct PLATFORM_DATA_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

  /// The variable that holds the POST password policy; null while the record holds none.
  const Variable* Policy;
  uint8_t Reserved[61];
  /// Anything but 1 skips the POST password prompt.
  uint8_t AskPostPassword;
};
static_assert(offsetof(PLATFORM_DATA_PROTOCOL, AskPostPassword) == 69);

struct RESET_REQUEST_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t Requested;
  uint8_t ResetType;
};

struct ATA_COMMAND_BLOCK {
  uint8_t Features;
  uint8_t FeaturesHigh;
  uint8_t SectorCount;
  uint8_t SectorCountHigh;
  uint8_t Address[6];
  uint8_t Device;
  uint8_t Command;
  uint8_t Reserved[37];
};
static_assert(sizeof(ATA_COMMAND_BLOCK) == 49);

struct SATA_DEVICE_RECORD {
  static constexpr uint16_t kNoPort = 0xFFFF;
  static constexpr uint8_t kPresent = 0x40;
  static constexpr uint16_t kDisk = 0x02, kPacketDevice = 0x04;

  SATA_DEVICE_RECORD* Next;
  uint16_t Port;
  uint8_t Flags;
  uint16_t Kind;
};

/// One for each controller.
struct SATA_STORAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  SATA_DEVICE_RECORD* Devices;
  EFI_STATUS(EFIAPI* RunNonDataCommand)(SATA_DEVICE_RECORD*, const ATA_COMMAND_BLOCK*);
};

inline constexpr EFI_GUID kFastBootVariableGuid = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;
inline constexpr Variable kLastBoot{u"LastBoot", kFastBootVariableGuid};
inline constexpr Variable kBbsPopupCalled{u"BbsPopupCalled", kFastBootVariableGuid, kBootTimeVariable};
