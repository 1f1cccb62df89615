// Device path nodes. They are packed and may lie at any address.
#pragma once

#include "platform/uefi/base.h"

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
inline constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
inline constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
inline constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
inline constexpr uint8_t BBS_DEVICE_PATH = 0x05;
inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;

inline constexpr uint8_t HW_PCI_DP = 0x01;
inline constexpr uint8_t HW_PCCARD_DP = 0x02;
inline constexpr uint8_t HW_MEMMAP_DP = 0x03;
inline constexpr uint8_t HW_VENDOR_DP = 0x04;
inline constexpr uint8_t HW_CONTROLLER_DP = 0x05;
inline constexpr uint8_t ACPI_DP = 0x01;
inline constexpr uint8_t ACPI_EXTENDED_DP = 0x02;
inline constexpr uint8_t ACPI_ADR_DP = 0x03;

inline constexpr uint8_t MSG_ATAPI_DP = 0x01;
inline constexpr uint8_t MSG_SCSI_DP = 0x02;
inline constexpr uint8_t MSG_FIBRECHANNEL_DP = 0x03;
inline constexpr uint8_t MSG_1394_DP = 0x04;
inline constexpr uint8_t MSG_USB_DP = 0x05;
inline constexpr uint8_t MSG_I2O_DP = 0x06;
inline constexpr uint8_t MSG_INFINIBAND_DP = 0x09;
inline constexpr uint8_t MSG_VENDOR_DP = 0x0A;
inline constexpr uint8_t MSG_MAC_ADDR_DP = 0x0B;
inline constexpr uint8_t MSG_IPv4_DP = 0x0C;
inline constexpr uint8_t MSG_IPv6_DP = 0x0D;
inline constexpr uint8_t MSG_UART_DP = 0x0E;
inline constexpr uint8_t MSG_USB_CLASS_DP = 0x0F;
inline constexpr uint8_t MSG_USB_WWID_DP = 0x10;
inline constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
inline constexpr uint8_t MSG_SATA_DP = 0x12;
inline constexpr uint8_t MSG_ISCSI_DP = 0x13;
inline constexpr uint8_t MSG_NVME_NAMESPACE_DP = 0x17;
inline constexpr uint8_t MSG_URI_DP = 0x18;

inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 0x01;
inline constexpr uint8_t MEDIA_CDROM_DP = 0x02;
inline constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 0x04;
inline constexpr uint8_t MEDIA_PROTOCOL_DP = 0x05;
inline constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 0x06;
inline constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 0x07;
inline constexpr uint8_t BBS_BBS_DP = 0x01;
inline constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

#pragma pack(push, 1)

struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};

struct PCI_DEVICE_PATH {
  static constexpr uint8_t kType = HARDWARE_DEVICE_PATH, kSubType = HW_PCI_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

struct VENDOR_DEVICE_PATH {
  static constexpr uint8_t kType = HARDWARE_DEVICE_PATH, kSubType = HW_VENDOR_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(sizeof(VENDOR_DEVICE_PATH) == 20);

struct ACPI_HID_DEVICE_PATH {
  static constexpr uint8_t kType = ACPI_DEVICE_PATH, kSubType = ACPI_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t HID;
  uint32_t UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

struct ATAPI_DEVICE_PATH {
  static constexpr uint8_t kType = MESSAGING_DEVICE_PATH, kSubType = MSG_ATAPI_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

struct USB_DEVICE_PATH {
  static constexpr uint8_t kType = MESSAGING_DEVICE_PATH, kSubType = MSG_USB_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct USB_CLASS_DEVICE_PATH {
  static constexpr uint8_t kType = MESSAGING_DEVICE_PATH, kSubType = MSG_USB_CLASS_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

struct MAC_ADDR_DEVICE_PATH {
  static constexpr uint8_t kType = MESSAGING_DEVICE_PATH, kSubType = MSG_MAC_ADDR_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t MacAddress[32];
  uint8_t IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

struct SATA_DEVICE_PATH {
  static constexpr uint8_t kType = MESSAGING_DEVICE_PATH, kSubType = MSG_SATA_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

struct HARDDRIVE_DEVICE_PATH {
  static constexpr uint8_t kType = MEDIA_DEVICE_PATH, kSubType = MEDIA_HARDDRIVE_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  static constexpr uint8_t kType = MEDIA_DEVICE_PATH, kSubType = MEDIA_PIWG_FW_FILE_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

struct BBS_BBS_DEVICE_PATH {
  static constexpr uint8_t kType = BBS_DEVICE_PATH, kSubType = BBS_BBS_DP;
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);

#pragma pack(pop)

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;

  char16_t*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL*, bool displayOnly, bool shortcuts);
  char16_t*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL*, bool displayOnly, bool shortcuts);
};

struct EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "05C99A21-C70F-4AD2-8A5F-35DF3343F51E"_guid;

  EFI_DEVICE_PATH_PROTOCOL*(EFIAPI* ConvertTextToDeviceNode)(const char16_t* text);
  EFI_DEVICE_PATH_PROTOCOL*(EFIAPI* ConvertTextToDevicePath)(const char16_t* text);
};
