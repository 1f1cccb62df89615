#include "update/net/ppp/link.h"

#include "platform/memory.h"
#include "platform/text.h"
#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"
#include "update/net/random.h"

namespace update {
namespace {

constexpr uint8_t kCompressedIpv4 = 0x21;

Bytes LoginIn(Bytes field) { return BytesIn(AsciiIn(field.first(kLongestPppoeLogin))); }

}  // namespace

PPP_LINK::PPP_LINK(const PPPOE_CONFIG& config, Output output)
    : lcp{.magic = TimeBasedRandom()},
      ipcp{.peer = config.PeerAddress, .primaryDns = config.PrimaryDns, .secondaryDns = config.SecondaryDns},
      config_(config),
      output_(std::move(output)) {}

PPP_LINK::~PPP_LINK() { Wipe(MutableBytesOf(config_)); }

Bytes PPP_LINK::UserName() const { return LoginIn(BytesOf(config_.Login_Name)); }
Bytes PPP_LINK::Password() const { return LoginIn(BytesOf(config_.Login_Password)); }

void PPP_LINK::PppInput(Bytes payload) {
  ByteReader in(payload);
  const auto number = in.U16Be();
  if (!number || payload.front() == kCompressedIpv4) return;

  const auto hand = [&](void (*interpret)(PPP_LINK&, const PppPacket&)) {
    if (const auto packet = PppPacket::Parse(in.Rest())) interpret(*this, *packet);
  };
  switch (static_cast<PppProtocol>(*number)) {
    case PppProtocol::Ipv4: return;  // The platform takes these before they get here.
    case PppProtocol::Ipcp: return hand(NCP_IP_Interpret);
    case PppProtocol::Lcp: return hand(PPP_LCP_Interpret);
    case PppProtocol::Pap: return hand(PPP_PAP_Interpret);
    case PppProtocol::Chap: return hand(PPP_CHAP_Interpret);
  }
  LCP_Send_Protocol_Reject(payload);
}

void PPP_LINK::LCP_Send_Protocol_Reject(Bytes payload) {
  ByteReader in(payload);
  in.Skip(sizeof(PppProtocol) + sizeof(PppCode));
  const uint8_t identifier = in.U8().value_or(0);
  const size_t length = sizeof(PppProtocol) + in.U16Be().value_or(0);
  Reply(PppProtocol::Lcp, PppCode::ProtocolReject, identifier, payload.first(std::min(length, payload.size())));
}

void PPP_LINK::Request(PppProtocol protocol, PppCode code, Bytes data) { Reply(protocol, code, ++identifier_, data); }

void PPP_LINK::Reply(PppProtocol protocol, PppCode code, uint8_t identifier, Bytes data) {
  data = data.first(std::min(data.size(), kPppoeMru - kPppHeaderSize));
  auto packet = ByteWriter().Write(code).U8(identifier).U16Be(kPppHeaderSize + data.size()).Append(data).Take();
  output_(protocol, packet);
  Wipe(packet);
}

}  // namespace update
