#include "update/net/ppp/packet.h"

namespace update {

constexpr size_t kOptionHeaderSize = 2;

std::optional<PppPacket> PppPacket::Parse(Bytes bytes) {
  ByteReader in(bytes);
  const auto code = in.Read<PppCode>();
  const auto identifier = in.U8();
  const auto length = in.U16Be();
  if (!length || *length < kPppHeaderSize || *length > bytes.size()) return std::nullopt;
  const Bytes whole = bytes.first(*length);
  return PppPacket{*code, *identifier, whole.subspan(kPppHeaderSize), whole};
}

std::optional<PppOptions> ParseOptions(const PppPacket& packet, bool (*fits)(const PppOption&)) {
  PppOptions options;
  if (packet.code < PppCode::ConfigureRequest || packet.code > PppCode::ConfigureReject) return options;
  for (ByteReader in(packet.data); !in.AtEnd();) {
    const size_t length = ReadAt<uint8_t>(in.Rest(), 1).value_or(0);
    const auto whole = length >= kOptionHeaderSize ? in.Take(length) : std::nullopt;
    if (!whole) return std::nullopt;
    options.push_back({whole->front(), whole->subspan(kOptionHeaderSize), *whole});
    if (!fits(options.back())) return std::nullopt;
  }
  return options;
}

void AppendOption(ByteWriter& options, uint8_t type, Bytes value) {
  options.U8(type).U8(kOptionHeaderSize + value.size()).Append(value);
}

}  // namespace update
