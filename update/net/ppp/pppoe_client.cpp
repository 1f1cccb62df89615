#include "update/net/ppp/pppoe_client.h"

#include "platform/algorithm.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

namespace update {
namespace {

/// Keeps the first value that is offered; false when a later one differs.
bool Record(std::vector<uint8_t>& kept, std::optional<Bytes> offered) {
  if (kept.empty() && offered) kept = ToVector(*offered);
  return SameBytes(kept, offered.value_or(Bytes()));
}

}  // namespace

PppoeClient::PppoeClient(FramePort& port, const EthernetAddress& own, const PPPOE_CONFIG& config)
    : port_(port), address_{.own = own}, link_(config, [this](PppProtocol protocol, Bytes packet) {
        auto payload = ByteWriter().U16Be(static_cast<uint16_t>(protocol)).Append(packet).Take();
        Send(EtherType::PppoeSession, PppoeCode::Session, address_.session, payload);
        Wipe(payload);
      }) {}

PppoeFailure PppoeClient::Failure() const {
  if (link_.papRefused) return PppoeFailure::Pap;
  if (link_.chapRefused) return PppoeFailure::Chap;
  return failure_;
}

void PppoeClient::Send(EtherType type, PppoeCode code, uint16_t session, Bytes payload) {
  const EthernetAddress& to = code == PppoeCode::Padi ? kEthernetBroadcast : address_.concentrator;
  const PppoeFrame frame{to, address_.own, type, code, session, payload};
  frame.Log("PPPOE_Send_Frame");
  port_.Send(frame.Encode());
}

/// The PADI or the PADR, whichever the state waits for an answer to.
void PppoeClient::SendRequest() {
  const bool initiation = state_ == PppoeState::PadiSent;
  DebugPrint(initiation ? "PPPOE PADI\n" : "PPPOE PADR\n");
  ByteWriter tags;
  // A PADI asks for any service, by an empty name (RFC 2516): a provider names its services as it likes.
  AppendPppoeTag(tags, PppoeTag::ServiceName, service_);
  AppendPppoeTag(tags, PppoeTag::HostUniq, BytesOf(hostUniq_));
  if (!initiation && !cookie_.empty()) AppendPppoeTag(tags, PppoeTag::AcCookie, cookie_);
  if (!initiation && !relay_.empty()) AppendPppoeTag(tags, PppoeTag::RelaySessionId, relay_);
  Send(EtherType::PppoeDiscovery, initiation ? PppoeCode::Padi : PppoeCode::Padr, 0, tags.View());
}

void PppoeClient::SendPADT(uint16_t session) {
  DebugPrint("PPPOE PADT\n");
  ByteWriter tags;
  if (!relay_.empty()) AppendPppoeTag(tags, PppoeTag::RelaySessionId, relay_);
  Send(EtherType::PppoeDiscovery, PppoeCode::Padt, session, tags.View());
}

void PppoeClient::StartDiscovery() {
  ++hostUniq_;
  discoveryTicks_ = 0;
  BeginStage(PppoeState::PadiSent);
}

void PppoeClient::BeginStage(PppoeState state) {
  state_ = state;
  resends_ = {};
  SendRequest();
}

void PppoeClient::ForgetConcentrator() {
  acName_.clear();
  service_.clear();
  cookie_.clear();
  relay_.clear();
}

void PppoeClient::Repeat(std::string_view request) {
  DebugPrint("PPPOE Debug Message:Timing State %a\n", request);
  const bool spent = ++resends_.inStage >= kDiscoveryStageTicks;
  if (++discoveryTicks_ >= kDiscoveryTicks || (spent && state_ == PppoeState::PadiSent)) {
    DebugPrint("PPPOE Debug Message:%a retries exceeded\n", request);
    failure_ = PppoeFailure::Discovery;
    return PPPOETerminate();
  }
  if (spent) {
    // The concentrator that offered has gone quiet; another, or the same one again, may answer a new PADI.
    DebugPrint("PPPOE Debug Message:%a retries exceeded, discovery starts again\n", request);
    ForgetConcentrator();
    return BeginStage(PppoeState::PadiSent);
  }
  if (++resends_.sinceRequest < resends_.wait) return;
  resends_ = {.wait = 2 * resends_.wait, .inStage = resends_.inStage};
  DebugPrint("PPPOE Debug Message:sending %a\n", request);
  SendRequest();
}

void PppoeClient::PppoeTimerTick() {
  switch (state_) {
    case PppoeState::PadiSent: return Repeat("PADI");
    case PppoeState::PadrSent: return Repeat("PADR");
    case PppoeState::Session:
      LCP_Timer_Tick(link_);
      PAP_Timer_Tick(link_);
      IPCP_Timer_Tick(link_);
      if (IsDown(link_.lcp.state)) failure_ = PppoeFailure::Lcp;
      if (IsDown(link_.ipcp.state)) failure_ = PppoeFailure::Ipcp;
      return;
    default: return DebugPrint("PPPOE Debug Message:strange state %d\n", state_);
  }
}

void PppoeClient::PPPOETerminate() {
  DebugPrint("PPPOETerminate\n");
  if (state_ == PppoeState::Idle) return DebugPrint("PPPOE Current State is IDLE\n");
  if (state_ == PppoeState::Session) SendPADT(address_.session);
  state_ = PppoeState::Idle;
  DebugPrint("PPPOEState set to IDLE\n");
  ForgetConcentrator();
}

void PppoeClient::Receive_PPPOE_Frame(Bytes bytes) {
  // During the session every type comes in, so that a PADT is heard; the platform takes care of the others.
  ByteReader in(bytes);
  const auto type = static_cast<EtherType>(in.Skip(2 * sizeof(EthernetAddress)) ? in.U16Be().value_or(0) : 0);
  if (type != EtherType::PppoeDiscovery && type != EtherType::PppoeSession) return;
  DebugPrint("PPPOE Input Frame\n");
  const auto frame = PppoeFrame::Parse(bytes);
  if (!frame) return DebugPrint("Packet is Invalid\n");
  frame->Log("Receive_PPPOE_Frame");
  frame->type == EtherType::PppoeDiscovery ? ReceiveDiscoveryFrame(*frame) : ReceiveSessionFrame(*frame);
}

bool PppoeClient::ReceiveDiscoveryFrame(const PppoeFrame& frame) {
  DebugPrint("Receive Discovery Session\n");
  const auto tags = PppoeTags::Parse(frame.payload);
  if (!tags) return Dropped("Tags is Invalid\n");
  if (frame.destination == kEthernetBroadcast) {
    return Dropped("%a Destion is broadcast address\n", frame.code == PppoeCode::Padt ? "PADT" : "PADO");
  }
  if (frame.code != PppoeCode::Pado && frame.source != address_.concentrator)
    return Dropped("Packet not from expected server\n");

  const auto in = [&](PppoeState state) { return state_ == state || Dropped("State Error: %d\n", state_); };
  switch (frame.code) {
    case PppoeCode::Pado: return in(PppoeState::PadiSent) && ReceivePADO(frame, *tags);
    case PppoeCode::Pads: return in(PppoeState::PadrSent) && ReceivePADS(frame, *tags);
    case PppoeCode::Padt: return in(PppoeState::Session) && ReceivePADT(frame);
    default: return Dropped("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
  }
}

// An answer that is turned down leaves the stage's clock alone, or a peer could keep discovery going for ever.
bool PppoeClient::ReceivePADO(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADO\n");
  if (frame.session != 0) return Dropped("PADO with nonzero session id\n");
  if (!tags.hostUniq) return Dropped("HaveHostUniq = 0\n");
  if (!tags.acName) return Dropped("ACName == NULL\n");
  if (!tags.error.empty()) return Dropped("ERROR Type\n");
  if (tags.hostUniq != hostUniq_)
    return Dropped("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", *tags.hostUniq, hostUniq_);
  if (tags.services.empty()) return Dropped("CheckPassFlag = 0\n");
  if (!Record(acName_, tags.acName)) {
    DebugPrint("ConfigData->ACName is %a\nReceived ACName is %a\n", AsciiIn(acName_), AsciiIn(*tags.acName));
    return Dropped("AC Name different with earlier record\n");
  }
  if (!Record(cookie_, tags.cookie)) return Dropped("AC Cookie different with earlier record\n");

  service_ = ToVector(tags.services.front());
  if (tags.relay) relay_ = ToVector(*tags.relay);
  address_.concentrator = frame.source;
  BeginStage(PppoeState::PadrSent);
  return true;
}

bool PppoeClient::ReceivePADS(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADS\n");
  for (const Bytes service : tags.services) DebugPrint("ServiceName = %a\n", AsciiIn(service));
  if (tags.services.size() > 1) DebugPrint("more than one service name received\n");
  if (!tags.hostUniq || tags.services.empty()) return false;
  if (tags.hostUniq != hostUniq_) return Dropped("wrong Host-Uniq: 0x%x\n", *tags.hostUniq);
  if (!tags.error.empty()) return Dropped("ErrorType: %a\n", tags.error);
  // The session must be of the service asked for, unless any was.
  if (!service_.empty() && !SameBytes(tags.services.back(), service_)) {
    SendPADT(frame.session);
    failure_ = PppoeFailure::Discovery;
    PPPOETerminate();
    return false;
  }

  if (tags.relay) relay_ = ToVector(*tags.relay);
  address_.session = frame.session;
  state_ = PppoeState::Session;
  // The concentrator may end the session with a PADT at any time, and that is a discovery frame.
  // Logged has said it; discovery goes on, and a PADT that is missed ends the session by its time-out.
  (void)Logged(port_.Listen(kAnyEtherType), "Mnp Configuration Data Fail = %r\n");
  link_.lcp.state = PppState::ReqSent;
  return true;
}

bool PppoeClient::ReceivePADT(const PppoeFrame& frame) {
  if (frame.session == 0) return Dropped("PADT with 0 session id\n");
  DebugPrint("PPPOEReceivePADT\n");
  if (frame.session != address_.session) return false;
  state_ = PppoeState::PadtReceived;
  failure_ = PppoeFailure::Discovery;
  return true;
}

bool PppoeClient::ReceiveSessionFrame(const PppoeFrame& frame) {
  DebugPrint("Receive Session Phase\n");
  if (state_ != PppoeState::Session) return Dropped("State Error: %d\n", state_);
  if (frame.code != PppoeCode::Session) return Dropped("Session stage packet with non-0 code\n");
  if (frame.session != address_.session) return Dropped("Session id is no match\n");
  if (frame.source != address_.concentrator) return Dropped("Packet not from expected server\n");
  if (frame.destination != address_.own) return Dropped("Packet is not directly for us\n");
  link_.PppInput(frame.payload);
  return true;
}

}  // namespace update
