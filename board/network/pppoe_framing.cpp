#include "board/network/pppoe_framing.h"

#include <utility>

namespace board {
namespace {

#pragma pack(push, 1)
/// Numbers are in network byte order.
struct SessionHeader {
  EthernetHeader ethernet;
  uint8_t versionAndType, code;
  uint16_t session, length, protocol;
};

struct ArpPacket {
  uint16_t hardware, protocol;
  uint8_t hardwareSize, protocolSize;
  uint16_t operation;
  EthernetAddress senderCard;
  EFI_IPv4_ADDRESS sender;
  EthernetAddress targetCard;
  EFI_IPv4_ADDRESS target;
};
#pragma pack(pop)
static_assert(sizeof(SessionHeader) == 22 && sizeof(ArpPacket) == 28);

constexpr uint16_t Swapped(uint16_t number) { return __builtin_bswap16(number); }

constexpr uint16_t kArpRequest = Swapped(1), kArpReply = Swapped(2);

constexpr size_t kIpProtocolOffset = 9;
constexpr uint8_t kTcp = 6, kSyn = 0x02;
constexpr size_t kTcpSizeOffset = 12, kTcpFlagsOffset = 13, kTcpChecksumOffset = 16, kTcpHeaderSize = 20;
constexpr uint8_t kEndOfOptions = 0, kNoOption = 1, kSegmentSizeOption = 2;
constexpr uint16_t kLargestSegment = kPppoeMru - 40;

SessionHeader HeaderFor(const PPPOE_SESSION_DATA& session, const EthernetHeader& ethernet, size_t packetSize) {
  return {ethernet,
          session.VersionAndType,
          session.Code,
          session.SessionId,
          Swapped(sizeof(PppProtocol) + packetSize),
          Swapped(static_cast<uint16_t>(session.Protocol))};
}

/// Where a TCP header states the largest segment that its sender takes.
std::optional<size_t> FindSegmentSize(Bytes header) {
  ByteReader in(header);
  if (!in.Skip(kTcpHeaderSize)) return std::nullopt;
  for (auto kind = in.U8(); kind && kind != kEndOfOptions; kind = in.U8()) {
    if (kind == kNoOption) continue;
    const uint8_t length = in.U8().value_or(0);
    if (kind == kSegmentSizeOption && in.Remaining() >= sizeof(uint16_t)) return in.Position();
    if (length < 2 || !in.Skip(length - 2)) break;
  }
  return std::nullopt;
}

void LimitSegmentSize(MutableBytes packet) {
  if (ReadAt<uint8_t>(packet, kIpProtocolOffset) != kTcp) return;
  const MutableBytes tcp = packet.subspan(std::min<size_t>(packet.size(), (packet[0] & 0xF) * 4));
  if (tcp.size() < kTcpHeaderSize || !(tcp[kTcpFlagsOffset] & kSyn)) return;
  const auto field = FindSegmentSize(tcp.first(std::min<size_t>(tcp.size(), (tcp[kTcpSizeOffset] >> 4) * 4)));
  if (!field) return;
  const uint16_t before = *ReadAt<uint16_t>(tcp, *field), after = Swapped(kLargestSegment);
  if (Swapped(before) <= kLargestSegment) return;
  WriteAt(tcp, *field, after);

  // The checksum follows the change (RFC 1624). A field at an odd offset counts with its bytes exchanged.
  const auto word = [&](uint16_t value) -> uint32_t { return *field % 2 == 0 ? value : Swapped(value); };
  uint32_t sum = static_cast<uint16_t>(~*ReadAt<uint16_t>(tcp, kTcpChecksumOffset)) + word(~before) + word(after);
  while (sum > UINT16_MAX) sum = (sum & UINT16_MAX) + (sum >> 16);
  WriteAt(tcp, kTcpChecksumOffset, static_cast<uint16_t>(~sum));
}

}  // namespace

std::vector<uint8_t> WrapIpPacket(const PPPOE_SESSION_DATA& session, Bytes packet) {
  const auto ethernet = EthernetHeader::Of(session.ServerAddress, session.ClientAddress, session.Type);
  auto frame = ByteWriter().Write(HeaderFor(session, ethernet, packet.size())).Append(packet).Take();
  LimitSegmentSize(MutableBytes(frame).subspan(sizeof(SessionHeader)));
  return frame;
}

size_t UnwrapIpFrame(const PPPOE_SESSION_DATA& session, MutableBytes frame) {
  const auto header = ReadAt<SessionHeader>(frame);
  if (!header) return frame.size();
  const auto packet = Slice(frame, sizeof *header, Swapped(header->length) - sizeof(PppProtocol));
  auto ethernet = EthernetHeader::Of(session.ClientAddress, session.ServerAddress, session.Type);
  if (!packet || !SameBytes(BytesOf(*header), BytesOf(HeaderFor(session, ethernet, packet->size()))))
    return frame.size();

  ethernet = EthernetHeader::Of(session.ClientAddress, session.ServerAddress, EtherType::Ipv4);
  WriteAt(frame, 0, ethernet);
  return sizeof ethernet + CopyBytes(frame.subspan(sizeof ethernet), *packet);
}

std::vector<uint8_t> AnswerArp(const PPPOE_SESSION_DATA& session, Bytes packet) {
  auto arp = ReadAt<ArpPacket>(packet);
  if (!arp || arp->operation != kArpRequest || arp->sender == arp->target) return {};
  arp->operation = kArpReply;
  arp->targetCard = std::exchange(arp->senderCard, session.ServerAddress);
  std::swap(arp->sender, arp->target);
  return ByteWriter()
      .Write(EthernetHeader::Of(session.ClientAddress, session.ServerAddress, EtherType::Arp))
      .Write(*arp)
      .Take();
}

}  // namespace board
