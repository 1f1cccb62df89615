// The client's end of a PPP link: what its protocols know, and how their packets come and go.
#pragma once

#include <functional>

#include "platform/contracts/pppoe_session.h"
#include "update/net/log.h"
#include "update/net/ppp/packet.h"
#include "update/net/protocols.h"

namespace update {

enum class PppState : uint8_t {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened
};

/// Whether the automaton has given up.
constexpr bool IsDown(PppState state) { return state >= PppState::Starting && state <= PppState::Stopped; }

/// Whether the automaton waits for an answer to its Configure-Request.
constexpr bool IsNegotiating(PppState state) { return state >= PppState::ReqSent && state <= PppState::AckSent; }

enum class PPPOE_AUTH_KIND : uint8_t { None, Chap, Pap };

/// Ticks of the PPPoE timer between two sends of a request that has gone unanswered: RFC 1661's three seconds.
inline constexpr uint8_t kRestartTicks = 6;
/// RFC 1661's Max-Configure: the Configure-Requests sent without an answer before the peer counts as gone.
inline constexpr uint8_t kMaxConfigure = 10;

/// RFC 1661's Restart timer and counter, for our Configure-Request.
struct RestartTimer {
  uint8_t ticks = 0, unanswered = 0;
  bool running = false;

  void Sent() { *this = {.unanswered = static_cast<uint8_t>(unanswered + 1), .running = true}; }
};

struct LCP_SERVICE {
  PppState state = PppState::Initial;
  uint32_t magic = 0;
  /// What our Configure-Request asks for: the peer may suggest a smaller MRU, or reject either option.
  uint16_t mru = kPppoeMru;
  bool askMru = true, askMagic = true;
  /// As the peer asked.
  PPPOE_AUTH_KIND authentication = PPPOE_AUTH_KIND::None;
  RestartTimer restart;
};

struct IPCP_SERVICE {
  PppState state = PppState::Initial;
  EFI_IPv4_ADDRESS address{}, peer{}, primaryDns{}, secondaryDns{};
  bool askPrimaryDns = true, askSecondaryDns = true;
  RestartTimer restart;
};

class PPP_LINK {
 public:
  using Output = std::function<void(PppProtocol, Bytes packet)>;

  PPP_LINK(const PPPOE_CONFIG& config, Output output);
  PPP_LINK(const PPP_LINK&) = delete;
  ~PPP_LINK();

  /// Takes the payload of a session frame: the protocol, then the packet.
  void PppInput(Bytes payload);

  /// Sends a packet under a new identifier.
  void Request(PppProtocol protocol, PppCode code, Bytes data = {});
  /// Sends a packet under the identifier of the one that it answers, with as much of `data` as a frame holds.
  void Reply(PppProtocol protocol, PppCode code, uint8_t identifier, Bytes data);

  Bytes UserName() const;
  Bytes Password() const;

  LCP_SERVICE lcp;
  IPCP_SERVICE ipcp;
  bool papRefused = false, chapRefused = false;
  /// An Authenticate-Request awaits its answer, for so many ticks of the PPPoE timer.
  bool papPending = false;
  uint8_t papTicks = 0;

 private:
  void LCP_Send_Protocol_Reject(Bytes payload);

  PPPOE_CONFIG config_;
  Output output_;
  uint8_t identifier_ = 0;
};

}  // namespace update
