// The hand-off blocks that the early boot phase left behind.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_HOB_LIST_GUID = "7739F24C-93D7-11D4-9A3A-0090273FC14D"_guid;

inline constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

struct EFI_HOB_GENERIC_HEADER {
  uint16_t HobType;
  uint16_t HobLength;
  uint32_t Reserved;
};

enum class BootMode : uint32_t { FullConfiguration = 0, FlashUpdate = 0x12, Recovery = 0x20 };

/// The start of the first block.
struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  BootMode Mode;
};

struct EFI_HOB_UEFI_CAPSULE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
};

/// The first block, or null.
const EFI_HOB_HANDOFF_INFO_TABLE* GetHobList();

inline BootMode CurrentBootMode() {
  const auto* first = GetHobList();
  return first ? first->Mode : BootMode::FullConfiguration;
}

/// Every block before the closing one, each with its header.
std::vector<Bytes> AllHobs();
std::vector<Bytes> FindHobs(uint16_t type);
