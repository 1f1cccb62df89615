// A network card.
#pragma once

#include "platform/uefi/network.h"

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State, HwAddressSize, MediaHeaderSize, MaxPacketSize, NvRamSize, NvRamAccessSize;
  uint32_t ReceiveFilterMask, ReceiveFilterSetting, MaxMCastFilterCount, MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress, BroadcastAddress, PermanentAddress;
  uint8_t IfType;
  bool MacAddressChangeable, MultipleTxSupported, MediaPresentSupported, MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A19832B9-AC25-11D3-9A2D-0090273FC14D"_guid;
  using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

  uint64_t Revision;
  void* Management[10];
  /// Hands back, one at a time, the buffers that have been sent.
  EFI_STATUS(EFIAPI* GetStatus)(Self*, uint32_t* interrupts, void** sentBuffer);
  /// With a `headerSize` the card fills the header in from the last three arguments.
  EFI_STATUS(EFIAPI* Transmit)
  (Self*, size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
   EtherType*);
  EFI_STATUS(EFIAPI* Receive)
  (Self*, size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
   EtherType*);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);
