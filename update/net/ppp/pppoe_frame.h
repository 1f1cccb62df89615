// PPPoE frames and their tags (RFC 2516).
#pragma once

#include "platform/bytes.h"
#include "platform/contracts/pppoe_session.h"

namespace update {

enum class PppoeCode : uint8_t { Session = 0, Pado = 0x07, Padi = 0x09, Padr = 0x19, Pads = 0x65, Padt = 0xA7 };

enum class PppoeTag : uint16_t {
  End = 0,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  RelaySessionId = 0x0110,
  GenericError = 0x0203,
};

struct PppoeFrame {
  /// Takes a whole Ethernet frame, whose padding it ignores.
  static std::optional<PppoeFrame> Parse(Bytes bytes);
  std::vector<uint8_t> Encode() const;
  /// Leaves out what would give the account away.
  void Log(std::string_view direction) const;

  EthernetAddress destination{}, source{};
  EtherType type = EtherType::PppoeDiscovery;
  PppoeCode code = PppoeCode::Session;
  uint16_t session = 0;
  Bytes payload = {};
};

/// What the tags of a discovery frame say.
struct PppoeTags {
  /// Nothing when the list, or its Host-Uniq, is malformed.
  static std::optional<PppoeTags> Parse(Bytes payload);

  std::vector<Bytes> services;
  std::optional<Bytes> acName, cookie;
  /// Put in by a relay on the way, and owed back to it unchanged.
  std::optional<Bytes> relay;
  std::optional<uint32_t> hostUniq;
  /// The name of an error tag, if there is one.
  std::string_view error;
};

/// A tag that the frame has no room for is left out.
void AppendPppoeTag(ByteWriter& payload, PppoeTag tag, Bytes value);

}  // namespace update
