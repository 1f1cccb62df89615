// "NorvPppoeData": the PPPoE session that setup has opened, for the platform to carry IP over.
#pragma once

#include "platform/uefi/network.h"

inline constexpr uint8_t kPppoeVersionAndType = 0x11;

enum class PppProtocol : uint16_t { Ipv4 = 0x0021, Ipcp = 0x8021, Lcp = 0xC021, Pap = 0xC023, Chap = 0xC223 };

/// What Ethernet's 1500 bytes leave after the PPPoE header and the PPP protocol.
inline constexpr uint16_t kPppoeMru = 1492;

struct PPPOE_SESSION_DATA {
  static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

  bool Active;
  EthernetAddress ClientAddress, ServerAddress;
  uint8_t Reserved;
  EtherType Type;
  uint8_t VersionAndType, Code;
  uint16_t SessionId;  ///< In network byte order, unlike the other two numbers.
  PppProtocol Protocol;
};
static_assert(sizeof(PPPOE_SESSION_DATA) == 22 && offsetof(PPPOE_SESSION_DATA, SessionId) == 18);
