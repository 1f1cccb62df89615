// PCI functions and root bridges.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;
  /// Decoding of ports and memory, and bus mastering.
  static constexpr uint64_t kDeviceEnable = 0x700;
  enum class AttributeOperation : uint32_t { Get, Set, Enable, Disable, Supported };
  using Self = EFI_PCI_IO_PROTOCOL;

  static constexpr uint32_t kWidth32 = 2;

  void* MemoryAndPortAccess[6];
  EFI_STATUS(EFIAPI* ReadConfiguration)(Self*, uint32_t width, uint32_t offset, size_t count, void* data);
  void* WriteConfigurationAndDma[7];
  EFI_STATUS(EFIAPI* GetLocation)(Self*, size_t* segment, size_t* bus, size_t* device, size_t* function);
  EFI_STATUS(EFIAPI* Attributes)(Self*, AttributeOperation, uint64_t attributes, uint64_t* result);
  void* BarAttributes[2];
  /// The function's option ROM, as the platform found it; 0 without one.
  uint64_t RomSize;
  void* RomImage;
};
