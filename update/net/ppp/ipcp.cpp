#include "update/net/ppp/ipcp.h"

#include "update/net/address.h"
#include "update/net/ppp/negotiation.h"

namespace update {
namespace {

enum IpcpOption : uint8_t { Address = 3, PrimaryDns = 129, SecondaryDns = 131 };

bool IsKnown(const PppOption& option) {
  return option.type == Address || option.type == PrimaryDns || option.type == SecondaryDns;
}

bool Fits(const PppOption& option) { return !IsKnown(option) || option.value.size() == sizeof(EFI_IPv4_ADDRESS); }

EFI_IPv4_ADDRESS AddressIn(const PppOption& option) { return *ReadAt<EFI_IPv4_ADDRESS>(option.value); }

EFI_IPv4_ADDRESS& NameServer(IPCP_SERVICE& ipcp, const PppOption& option) {
  return option.type == PrimaryDns ? ipcp.primaryDns : ipcp.secondaryDns;
}

void EndLink(PPP_LINK& link, PppState state) { link.ipcp.state = link.lcp.state = state; }

bool NCP_Configure_Req_Check(const Negotiation& ipcp, const PppOptions& options) {
  DebugPrint("NCP_Configure_Req_Check\n");
  ByteWriter rejects;
  for (const PppOption& option : options) {
    if (option.type == Address) {
      DebugPrint("PPPoE NCP_IP_ADDRESS IP = %a\n", Dotted(AddressIn(option)));
      ipcp.link.ipcp.peer = AddressIn(option);
    } else if (IsKnown(option) && AddressIn(option) != kNoAddress) {
      DebugPrint(option.type == PrimaryDns ? "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %a\n"
                                           : "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %a\n",
                 Dotted(AddressIn(option)));
      NameServer(ipcp.link.ipcp, option) = AddressIn(option);
    } else {
      rejects.Append(option.whole);
    }
  }
  const bool acceptable = rejects.Size() == 0;
  acceptable ? ipcp.Answer(PppCode::ConfigureAck, ipcp.packet.data)
             : ipcp.Answer(PppCode::ConfigureReject, rejects.View());
  return acceptable;
}

/// Takes the addresses that the peer assigns, and asks for them (RFC 1661: a Nak is answered with a new request, and
/// an option that we do not know is merely left out of it).
void NCP_Configure_Nak_Check(const Negotiation& ipcp, const PppOptions& options) {
  DebugPrint("NCP_Configure_Nak_Check\n");
  IPCP_SERVICE& ours = ipcp.link.ipcp;
  for (const PppOption& option : options) {
    if (IsKnown(option)) (option.type == Address ? ours.address : NameServer(ours, option)) = AddressIn(option);
  }
  if (ipcp.state == PppState::AckSent) DebugPrint("NCP_Configure_Nak_Check Status = %x\n", EFI_SUCCESS);
  ipcp.RequestAgain();
}

/// Stops asking for the name servers that the peer does not know. False when it will not give an address either.
bool NCP_IP_Configure_Reject_Check(IPCP_SERVICE& ipcp, const PppPacket& packet, const PppOptions& options) {
  DebugPrint("NCP_IP_Configure_Reject_Check\n(LCP_PACKET *)PacketBuffer)->Identifier = %x\n", packet.identifier);
  DebugPrint("LCPService->ReceiveIdentifier = %x\n[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x\n",
             packet.identifier, packet.data.size());
  bool usable = true;
  for (const PppOption& option : options) {
    if (option.type == Address) usable = false;
    if (option.type == PrimaryDns) ipcp.askPrimaryDns = false;
    if (option.type == SecondaryDns) ipcp.askSecondaryDns = false;
    if (!IsKnown(option)) DebugPrint("*(PacketBuffer + Index) = %x\n", option.type);
  }
  DebugPrint("[NCP_IP_Configure_Reject_Check] Status = %x\n", usable ? EFI_SUCCESS : EFI_UNSUPPORTED);
  return usable;
}

void OnConfigureReject(const Negotiation& ipcp, const PppOptions& options) {
  const bool usable = NCP_IP_Configure_Reject_Check(ipcp.link.ipcp, ipcp.packet, options);
  if (ipcp.state == PppState::AckSent)
    DebugPrint("NCP_IP_Configure_Reject_Check Status = %x\n", usable ? EFI_SUCCESS : EFI_UNSUPPORTED);
  if (ipcp.state == PppState::Opened) {
    if (!usable) ipcp.Terminate();
  } else {
    usable ? ipcp.RequestAgain() : EndLink(ipcp.link, PppState::Stopped);
  }
}

void WhileStopping(const Negotiation& ipcp, const PppOptions& options) {
  switch (ipcp.packet.code) {
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::EchoReply: return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(ipcp.link.ipcp, ipcp.packet, options)) EndLink(ipcp.link, PppState::Stopped);
      return;
    case PppCode::TerminateRequest:
      ipcp.Answer(PppCode::TerminateAck, ipcp.packet.data);
      return EndLink(ipcp.link, PppState::Starting);
    case PppCode::TerminateAck: return EndLink(ipcp.link, PppState::Stopped);
    default: return ipcp.RejectCode();
  }
}

void WhileRunning(const Negotiation& ipcp, const PppOptions& options) {
  ipcp.NoteAnswer();
  switch (ipcp.packet.code) {
    case PppCode::ConfigureRequest:
      return ipcp.OnConfigureRequest([&] { return NCP_Configure_Req_Check(ipcp, options); });
    case PppCode::ConfigureAck: return ipcp.OnConfigureAck();
    case PppCode::ConfigureNak: return NCP_Configure_Nak_Check(ipcp, options);
    case PppCode::ConfigureReject: return OnConfigureReject(ipcp, options);
    case PppCode::TerminateRequest: return ipcp.OnTerminateRequest();
    case PppCode::TerminateAck: return ipcp.OnTerminateAck();
    default: return ipcp.RejectCode();
  }
}

}  // namespace

void NCP_IP_Send_Config_Req(PPP_LINK& link) {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  ByteWriter options;
  AppendOption(options, Address, link.ipcp.address);
  if (link.ipcp.askPrimaryDns) AppendOption(options, PrimaryDns, link.ipcp.primaryDns);
  if (link.ipcp.askSecondaryDns) AppendOption(options, SecondaryDns, link.ipcp.secondaryDns);
  link.Request(PppProtocol::Ipcp, PppCode::ConfigureRequest, options.View());
  link.ipcp.restart.Sent();
}

void NCP_IP_Up(PPP_LINK& link) {
  // A repeated verdict must not knock back a negotiation that has begun.
  if (link.ipcp.state != PppState::Initial) return;
  link.ipcp.state = PppState::ReqSent;
  DebugPrint("IPCP CurrentState set to REQ_SENT\n");
  NCP_IP_Send_Config_Req(link);
}

void IPCP_Timer_Tick(PPP_LINK& link) {
  TickRestartTimer(link, link.ipcp.state, link.ipcp.restart, NCP_IP_Send_Config_Req, "IPCP");
}

void NCP_IP_Interpret(PPP_LINK& link, const PppPacket& packet) {
  DebugPrint("PPP NCP IP Interpret\n");
  const auto options = ParseOptions(packet, Fits);
  if (!options || link.ipcp.state < PppState::Stopping) return;
  const PppState before = link.ipcp.state;
  if (before == PppState::ReqSent) DebugPrint("NCP_IP_Req_Sent_State\n");
  if (before == PppState::AckSent) DebugPrint("NCP_IP_Ack_Sent_State\nNCP_IP_Ack_Sent_State before switch\n");
  const Negotiation ipcp{link, PppProtocol::Ipcp, link.ipcp.state, link.ipcp.restart, NCP_IP_Send_Config_Req, packet};
  ipcp.state == PppState::Stopping ? WhileStopping(ipcp, *options) : WhileRunning(ipcp, *options);
  if (before == PppState::AckSent && packet.code == PppCode::TerminateRequest)
    DebugPrint("LCP_Send_Terminate_Ack Status = %x\n", EFI_SUCCESS);
  if (before == PppState::AckSent && link.ipcp.state == PppState::Opened) DebugPrint("IPCP Current State = OPENED\n");
}

}  // namespace update
