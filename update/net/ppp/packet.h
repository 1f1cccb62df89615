// The packets and options that all of PPP's control protocols share (RFC 1661).
#pragma once

#include "platform/bytes.h"

namespace update {

enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck,
  ConfigureNak,
  ConfigureReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
};

inline constexpr size_t kPppHeaderSize = 4;

struct PppPacket {
  /// Nothing unless its length covers the header and lies within `bytes`.
  static std::optional<PppPacket> Parse(Bytes bytes);

  PppCode code;
  uint8_t identifier;
  Bytes data, whole;
};

struct PppOption {
  uint8_t type;
  Bytes value, whole;
};

using PppOptions = std::vector<PppOption>;

/// The options of a Configure packet, and none for any other. Nothing when one is cut short or does not `fit` its type.
std::optional<PppOptions> ParseOptions(const PppPacket& packet, bool (*fits)(const PppOption&));

void AppendOption(ByteWriter& options, uint8_t type, Bytes value);

}  // namespace update
