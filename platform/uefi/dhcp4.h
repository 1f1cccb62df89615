#pragma once

#include "platform/uefi/network.h"

enum EFI_DHCP4_STATE : uint32_t { Dhcp4Stopped, Dhcp4Init, Dhcp4Selecting, Dhcp4Requesting, Dhcp4Bound };

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void *Dhcp4Callback, *CallbackContext;
  uint32_t OptionCount;
  const uint8_t* const* OptionList;  ///< Each is a code, a length and the data.
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress, RouterAddress, SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

/// What the mode data's `ReplyPacket` begins with; the message itself follows, `Length` bytes of it.
struct EFI_DHCP4_PACKET_SIZES {
  uint32_t Size, Length;
};
static_assert(sizeof(EFI_DHCP4_PACKET_SIZES) == 8);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A219718-4EF5-4761-91C8-C0F04BDA9E56"_guid;
  static constexpr EFI_GUID kServiceBinding = "9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"_guid;
  using Self = EFI_DHCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_DHCP4_MODE_DATA*);
  EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_DHCP4_CONFIG_DATA*);
  EFI_STATUS(EFIAPI* Start)(Self*, EFI_EVENT completion);
  void *RenewRebind, *Release;
  EFI_STATUS(EFIAPI* Stop)(Self*);
};
