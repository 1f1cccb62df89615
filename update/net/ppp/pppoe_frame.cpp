#include "update/net/ppp/pppoe_frame.h"

#include "update/net/log.h"
#include "update/net/ppp/packet.h"

namespace update {
namespace {

constexpr size_t kFrameHeaderSize = 20, kTagHeaderSize = 4, kLongestTagList = 1484;
constexpr size_t kLoggedBytes = 30;

bool ReadFrame(Bytes bytes, PppoeFrame& frame) {
  if (bytes.size() < kFrameHeaderSize) return Dropped("Receive Discovery Packet Size Error\n");
  ByteReader in(bytes);
  frame.destination = *in.Read<EthernetAddress>();
  frame.source = *in.Read<EthernetAddress>();
  frame.type = static_cast<EtherType>(*in.U16Be());
  if (const uint8_t version = *in.U8(); version != kPppoeVersionAndType) return Dropped("Wrong Type: 0x%x\n", version);
  frame.code = *in.Read<PppoeCode>();
  frame.session = *in.U16Be();
  const auto payload = in.Take(*in.U16Be());
  if (!payload) return Dropped("Wrong Length: %d\n", bytes.size());
  frame.payload = *payload;
  return true;
}

bool ReadTags(ByteReader in, PppoeTags& tags) {
  while (!in.AtEnd()) {
    const auto type = in.U16Be(), length = in.U16Be();
    const auto value = length ? in.Take(*length) : std::nullopt;
    if (!value) return false;
    switch (static_cast<PppoeTag>(*type)) {
      case PppoeTag::End: return value->empty();
      case PppoeTag::ServiceName: tags.services.push_back(*value); break;
      case PppoeTag::AcName: tags.acName = value; break;
      case PppoeTag::AcCookie: tags.cookie = value; break;
      case PppoeTag::RelaySessionId: tags.relay = value; break;
      case PppoeTag::HostUniq:
        if (value->size() != sizeof(uint32_t)) return Dropped("Host-Uniq tag has wrong length: %d\n", value->size());
        tags.hostUniq = ReadAt<uint32_t>(*value);
        break;
      case PppoeTag::ServiceNameError: tags.error = "Service-Name-Error"; break;
      case PppoeTag::AcSystemError: tags.error = "AC-System-Error"; break;
      case PppoeTag::GenericError: tags.error = "Generic-Error"; break;
    }
  }
  return true;
}

/// True for an authentication packet, and for a rejection, which may quote one.
bool MayHoldAccount(Bytes payload) {
  ByteReader in(payload);
  const auto protocol = static_cast<PppProtocol>(in.U16Be().value_or(0));
  if (protocol != PppProtocol::Lcp) return protocol == PppProtocol::Pap || protocol == PppProtocol::Chap;
  const auto code = in.Read<PppCode>();
  return code == PppCode::ProtocolReject || code == PppCode::CodeReject;
}

}  // namespace

std::optional<PppoeFrame> PppoeFrame::Parse(Bytes bytes) {
  PppoeFrame frame;
  return ReadFrame(bytes, frame) ? std::optional(frame) : std::nullopt;
}

std::vector<uint8_t> PppoeFrame::Encode() const {
  ByteWriter out;
  out.Write(destination).Write(source).U16Be(static_cast<uint16_t>(type));
  return out.U8(kPppoeVersionAndType).Write(code).U16Be(session).U16Be(payload.size()).Append(payload).Take();
}

void PppoeFrame::Log(std::string_view direction) const {
  DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", direction, type,
             kPppoeVersionAndType, code, session, payload.size());
  if (MayHoldAccount(payload)) return;
  DebugPrint("data(first 30 bytes)= %a\n", HexList(payload.first(std::min(payload.size(), kLoggedBytes)), "%02x "));
}

std::optional<PppoeTags> PppoeTags::Parse(Bytes payload) {
  PppoeTags tags;
  return ReadTags(ByteReader(payload), tags) ? std::optional(tags) : std::nullopt;
}

void AppendPppoeTag(ByteWriter& payload, PppoeTag tag, Bytes value) {
  if (payload.Size() + kTagHeaderSize + value.size() > kLongestTagList) return;
  payload.U16Be(static_cast<uint16_t>(tag)).U16Be(value.size()).Append(value);
}

}  // namespace update
