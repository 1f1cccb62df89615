#include "update/net/ppp/lcp.h"

#include "update/net/ppp/negotiation.h"
#include "update/net/random.h"

namespace update {
namespace {

enum LcpOption : uint8_t {
  Mru = 1,
  CharacterMap = 2,
  Authentication = 3,
  MagicNumber = 5,
  ProtocolCompression = 7,
  AddressCompression = 8,
  FcsAlternatives = 9,
};

constexpr uint8_t kChapMd5 = 5;
/// A smaller MRU that a peer suggests is refused, as peers refuse one themselves.
constexpr uint16_t kLeastMru = 128;

bool Fits(const PppOption& option) {
  switch (option.type) {
    case Mru:
    case Authentication: return option.value.size() >= sizeof(uint16_t);
    case CharacterMap:
    case MagicNumber: return option.value.size() >= sizeof(uint32_t);
    default: return true;
  }
}

uint32_t AnotherMagic(uint32_t magic) {
  const uint32_t drawn = TimeBasedRandom();
  return drawn == magic ? drawn ^ 1 : drawn;
}

/// Our own number coming back means that the line may be looped; another one is proposed to find out.
void NakOwnMagic(const LCP_SERVICE& lcp, const PppOption& option, ByteWriter& naks) {
  if (option.type != MagicNumber || ByteReader(option.value).U32Be() != lcp.magic) return;
  AppendOption(naks, MagicNumber, ByteWriter().U32Be(AnotherMagic(lcp.magic)).View());
}

/// CHAP is only ours with MD5: another algorithm, such as MS-CHAP, would get an answer that the peer cannot check.
bool IsChapWithMd5(const PppOption& option) {
  ByteReader value(option.value);
  return value.U16Be() == static_cast<uint16_t>(PppProtocol::Chap) && value.U8() == kChapMd5 && value.AtEnd();
}

void ChooseAuthentication(LCP_SERVICE& lcp, const PppOption& option, ByteWriter& naks) {
  switch (static_cast<PppProtocol>(*ByteReader(option.value).U16Be())) {
    case PppProtocol::Chap:
      if (!IsChapWithMd5(option)) break;
      DebugPrint("PPP_CHAP_PROTOCOL\n");
      lcp.authentication = PPPOE_AUTH_KIND::Chap;
      return;
    case PppProtocol::Pap:
      DebugPrint("PPP_PAP_PROTOCOL\n");
      lcp.authentication = PPPOE_AUTH_KIND::Pap;
      return;
    default: break;
  }
  AppendOption(naks, Authentication, ByteWriter().U16Be(static_cast<uint16_t>(PppProtocol::Pap)).View());
}

bool LCP_Configure_Req_Check(const Negotiation& lcp, const PppOptions& options) {
  DebugPrint("LCP_Configure_Req_Check\n");
  ByteWriter naks, rejects;
  for (const PppOption& option : options) {
    switch (option.type) {
      case Authentication: ChooseAuthentication(lcp.link.lcp, option, naks); break;
      case MagicNumber: NakOwnMagic(lcp.link.lcp, option, naks); break;
      case Mru:
      case CharacterMap:
      case ProtocolCompression:
      case AddressCompression:
      case FcsAlternatives: break;
      default: rejects.Append(option.whole);
    }
  }
  if (naks.Size() != 0) {
    DebugPrint("LCP Send NACK Message\n");
    lcp.Answer(PppCode::ConfigureNak, naks.View());
  } else if (rejects.Size() != 0) {
    lcp.Answer(PppCode::ConfigureReject, rejects.View());
  } else {
    DebugPrint("LCP Send ACK Message\n");
    lcp.Answer(PppCode::ConfigureAck, lcp.packet.data);
    return true;
  }
  return false;
}

/// Takes what the peer suggests where we can, and asks again (RFC 1661): a smaller MRU, and another magic number.
void LCP_Configure_Nak_Check(const Negotiation& lcp, const PppOptions& options) {
  DebugPrint("LCP_Configure_Nak_Check\n");
  LCP_SERVICE& ours = lcp.link.lcp;
  for (const PppOption& option : options) {
    if (option.type == Mru) {
      const uint16_t mru = *ByteReader(option.value).U16Be();
      if (mru >= kLeastMru && mru <= kPppoeMru) ours.mru = mru;
    } else if (option.type == MagicNumber) {
      ours.magic = AnotherMagic(ours.magic);
    }
  }
  lcp.RequestAgain();
}

/// Asks again without what the peer cannot take. A Reject of an option that we did not send is of no account.
void LCP_Configure_Reject_Check(const Negotiation& lcp, const PppOptions& options) {
  DebugPrint("LCP_Configure_Reject_Check\n");
  LCP_SERVICE& ours = lcp.link.lcp;
  for (const PppOption& option : options) {
    if (option.type == Mru) ours.askMru = false;
    if (option.type == MagicNumber) ours.askMagic = false;
  }
  lcp.RequestAgain();
}

void LogState(PppState state, uint8_t code) {
  switch (state) {
    case PppState::Closing: return DebugPrint("LCP Closing State\n");
    case PppState::Stopping: return DebugPrint("LCP Stopping State\n");
    case PppState::ReqSent: return DebugPrint("LCP Req Sent State\n");
    case PppState::AckRcvd: return DebugPrint("LCP Ack Rcvd State\n");
    case PppState::AckSent: return DebugPrint("LCP Ack Sent State\n");
    case PppState::Opened: return DebugPrint("LCP Open State\nreceived LCP code is %d\n", code);
    default: return;
  }
}

void LCP_Send_Echo_Reply(const Negotiation& lcp) {
  ByteReader request(lcp.packet.data);
  if (!request.Skip(sizeof lcp.link.lcp.magic)) return;
  DebugPrint("LCP Send Echo Reply\n");
  lcp.Answer(PppCode::EchoReply, ByteWriter().U32Be(lcp.link.lcp.magic).Append(request.Rest()).View());
}

void WhileEnding(const Negotiation& lcp) {
  const bool closing = lcp.state == PppState::Closing;
  switch (lcp.packet.code) {
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
    case PppCode::EchoRequest:
    case PppCode::DiscardRequest: return;
    case PppCode::TerminateRequest:
      lcp.Answer(PppCode::TerminateAck, lcp.packet.data);
      if (!closing) lcp.state = PppState::Starting;
      return;
    case PppCode::TerminateAck:
    case PppCode::CodeReject: lcp.state = closing ? PppState::Closed : PppState::Stopped; return;
    default: return lcp.RejectCode();
  }
}

void WhileRunning(const Negotiation& lcp, const PppOptions& options) {
  const bool opened = lcp.state == PppState::Opened;
  lcp.NoteAnswer();
  switch (lcp.packet.code) {
    case PppCode::ConfigureRequest:
      // A peer that asks again has not heard us: its PPP often starts only after it has granted the session.
      if (lcp.state == PppState::AckSent) lcp.RequestAgain();
      return lcp.OnConfigureRequest([&] { return LCP_Configure_Req_Check(lcp, options); });
    case PppCode::ConfigureAck: return lcp.OnConfigureAck();
    case PppCode::ConfigureNak: return LCP_Configure_Nak_Check(lcp, options);
    case PppCode::ConfigureReject: return LCP_Configure_Reject_Check(lcp, options);
    case PppCode::TerminateRequest: return lcp.OnTerminateRequest();
    case PppCode::TerminateAck: return lcp.OnTerminateAck();
    case PppCode::CodeReject:
      if (opened) return lcp.Terminate();
      lcp.state = PppState::Stopped;
      return;
    case PppCode::EchoRequest: return LCP_Send_Echo_Reply(lcp);
    case PppCode::EchoReply:
      if (!opened) lcp.RejectCode();
      return;
    case PppCode::DiscardRequest: return;
    default: return lcp.RejectCode();
  }
}

}  // namespace

void LCP_Send_Config_Req(PPP_LINK& link) {
  DebugPrint("LCP Send Config Req\n");
  ByteWriter options;
  if (link.lcp.askMru) AppendOption(options, Mru, ByteWriter().U16Be(link.lcp.mru).View());
  if (link.lcp.askMagic) AppendOption(options, MagicNumber, ByteWriter().U32Be(link.lcp.magic).View());
  link.Request(PppProtocol::Lcp, PppCode::ConfigureRequest, options.View());
  link.lcp.restart.Sent();
}

void LCP_Timer_Tick(PPP_LINK& link) {
  TickRestartTimer(link, link.lcp.state, link.lcp.restart, LCP_Send_Config_Req, "LCP");
}

void PPP_LCP_Interpret(PPP_LINK& link, const PppPacket& packet) {
  DebugPrint("LCPCurrentState = %x\nPPP_LCP_Interpret\n", link.lcp.state);
  const auto options = ParseOptions(packet, Fits);
  if (!options || link.lcp.state < PppState::Closing) return;
  const PppState before = link.lcp.state;
  LogState(before, static_cast<uint8_t>(packet.code));
  const Negotiation lcp{link, PppProtocol::Lcp, link.lcp.state, link.lcp.restart, LCP_Send_Config_Req, packet};
  lcp.state < PppState::ReqSent ? WhileEnding(lcp) : WhileRunning(lcp, *options);
  if (before == PppState::AckSent && link.lcp.state == PppState::Opened) DebugPrint("Set LCPCurrentState to OPEND\n");
}

}  // namespace update
