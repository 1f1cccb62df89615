// What the network protocols have in common.
#pragma once

#include <array>

#include "platform/uefi/base.h"

using EFI_IPv4_ADDRESS = std::array<uint8_t, 4>;
using EthernetAddress = std::array<uint8_t, 6>;

struct EFI_MAC_ADDRESS {
  EthernetAddress Ethernet;
  uint8_t Padding[26];
};

inline constexpr EthernetAddress kEthernetBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
enum class EtherType : uint16_t { Ipv4 = 0x0800, Arp = 0x0806, PppoeDiscovery = 0x8863, PppoeSession = 0x8864 };

inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kEfiErrorBit | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = kEfiErrorBit | 105;

/// Makes the instances of a network protocol, each on a child handle. Its GUID is that protocol's `kServiceBinding`.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* child);
  EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE child);
};

/// The head of every token: the driver stores the status and then signals the event.
struct NETWORK_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct NETWORK_FRAGMENT {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

/// None of its members is called here.
struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
  static constexpr EFI_GUID kServiceBinding = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;
};

/// The first IP4 configuration protocol. Only its presence on a handle matters.
inline constexpr EFI_GUID EFI_IP4_CONFIG_PROTOCOL_GUID = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;
