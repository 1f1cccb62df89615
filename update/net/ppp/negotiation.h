// The moves that LCP and IPCP make alike.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

/// Asks anew. What the peer had acknowledged no longer counts; what we have acknowledged does, until the link opened.
inline void RequestAgain(PPP_LINK& link, PppState& state, void (*sendRequest)(PPP_LINK&)) {
  sendRequest(link);
  if (state != PppState::AckSent) state = PppState::ReqSent;
}

/// RFC 1661's Restart timer, at each tick of the PPPoE timer: an unanswered Configure-Request goes again, until
/// Max-Configure of them have gone unanswered and the peer counts as gone.
inline void TickRestartTimer(PPP_LINK& link, PppState& state, RestartTimer& restart, void (*sendRequest)(PPP_LINK&),
                             const char* protocol) {
  if (!restart.running || !IsNegotiating(state) || ++restart.ticks < kRestartTicks) return;
  if (restart.unanswered < kMaxConfigure) {
    DebugPrint("%a Configure-Request unanswered, sent again\n", protocol);
    return RequestAgain(link, state, sendRequest);
  }
  DebugPrint("%a Configure-Request unanswered %d times\n", protocol, restart.unanswered);
  restart.running = false;
  state = PppState::Stopped;
}

/// One protocol's automaton, for the time that it handles one packet.
struct Negotiation {
  PPP_LINK& link;
  PppProtocol protocol;
  PppState& state;
  RestartTimer& restart;
  void (*sendRequest)(PPP_LINK&);
  const PppPacket& packet;

  /// Any answer to a Configure-Request shows that the peer hears us (RFC 1661: the counter starts again).
  void NoteAnswer() const {
    const PppCode code = packet.code;
    if (code == PppCode::ConfigureAck || code == PppCode::ConfigureNak || code == PppCode::ConfigureReject)
      restart.unanswered = 0;
  }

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
