// What the platform tells about its processor, memory and chipset.
#pragma once

#include "platform/uefi/base.h"

struct CPU_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C95F8BD2-6C07-488D-95D3-603597ACFABF"_guid;

  uint32_t SpeedMhz;
  uint32_t ReferenceClock;  ///< Tenths of a megahertz.
  uint32_t Ratio;           ///< Thousandths.
  uint32_t MemorySpeedMhz;
  uint32_t MemorySizeMb;
};

struct CPU_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"_guid;

  struct Record {
    uint64_t Reserved[2];
    const char* Name;
  };

  EFI_STATUS(EFIAPI* GetProcessor)(CPU_NAME_PROTOCOL*, size_t index, const Record** record);
};

struct DIMM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"_guid;

  struct Record {
    char16_t Module[52];
    uint64_t SizeMb;
    uint64_t SpeedMhz;
  };

  /// Fails for an empty slot.
  EFI_STATUS(EFIAPI* GetModule)(uint8_t slot, Record* record);
};

/// The names that the board gives its memory slots, by the slot numbers of `DIMM_INFO_PROTOCOL`. Without it the
/// dashboard lists no slot.
struct DIMM_SLOTS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0E843901-8F91-4956-BAEB-924E42829894"_guid;

  uint32_t Count;
  const char16_t* const* Names;
};

struct FCH_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;
  static constexpr uint8_t kUnknownBridge = 0xFF;

  struct Record {
    uint8_t Reserved[29];
    /// The processor's bridge behind which the chipset lies.
    uint8_t BridgeIndex;
  };

  void* Reserved[3];
  const Record* Chipset;
};

/// The overclocking profiles of the memory modules. Its options are the available profiles, then "Disabled".
struct MEMORY_PROFILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;
  static constexpr uint8_t kFirstProfile = 0x01, kSecondProfile = 0x02;
  static constexpr uint8_t kNoSelection = 0xFF;

  uint8_t(EFIAPI* GetProfileMask)();
  void(EFIAPI* SetProfile)(uint8_t option);
  void(EFIAPI* GetSelection)(uint8_t* option);
  char16_t ActiveName[40];
};
