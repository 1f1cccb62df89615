// The moves that LCP and IPCP make alike.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

/// Asks anew. What the peer had acknowledged no longer counts; what we have acknowledged does, until the link opened.
inline void RequestAgain(PPP_LINK& link, PppState& state, void (*sendRequest)(PPP_LINK&)) {
  sendRequest(link);
  if (state != PppState::AckSent) state = PppState::ReqSent;
}

/// One protocol's automaton, for the time that it handles one packet.
struct Negotiation {
  PPP_LINK& link;
  PppProtocol protocol;
  PppState& state;
  void (*sendRequest)(PPP_LINK&);
  const PppPacket& packet;

  void Answer(PppCode code, Bytes data) const { link.Reply(protocol, code, packet.identifier, data); }
  void RejectCode() const { Answer(PppCode::CodeReject, packet.whole); }

  void RequestAgain() const { update::RequestAgain(link, state, sendRequest); }

  /// `acknowledge` answers the request, and says whether that was with an Ack.
  template <typename Check>
  void OnConfigureRequest(Check acknowledge) const {
    if (state == PppState::Opened) RequestAgain();
    if (acknowledge()) {
      state = state == PppState::AckRcvd ? PppState::Opened : PppState::AckSent;
    } else if (state == PppState::AckSent) {
      state = PppState::ReqSent;
    }
  }

  void OnConfigureAck() const {
    if (state == PppState::ReqSent) {
      state = PppState::AckRcvd;
    } else if (state == PppState::AckSent) {
      state = PppState::Opened;
    } else {
      RequestAgain();
    }
  }

  void OnTerminateRequest() const {
    Answer(PppCode::TerminateAck, packet.data);
    state = state == PppState::Opened ? PppState::Stopping : PppState::ReqSent;
  }

  void OnTerminateAck() const {
    if (state == PppState::Opened) RequestAgain();
    if (state == PppState::AckRcvd) state = PppState::ReqSent;
  }

  void Terminate() const {
    if (protocol == PppProtocol::Lcp) DebugPrint("PPP LCP Send Terminate Req\n");
    link.Request(protocol, PppCode::TerminateRequest);
    state = PppState::Stopping;
  }
};

}  // namespace update
