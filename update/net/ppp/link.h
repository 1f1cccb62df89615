// The client's end of a PPP link: what its protocols know, and how their packets come and go.
#pragma once

#include <functional>

#include "platform/vendor/pppoe_session.h"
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

enum class PPPOE_AUTH_KIND : uint8_t { None, Chap, Pap };

struct LCP_SERVICE {
  PppState state = PppState::Initial;
  uint32_t magic = 0;
  /// What our Configure-Request asks for: the peer may suggest a smaller MRU, or reject either option.
  uint16_t mru = kPppoeMru;
  bool askMru = true, askMagic = true;
  /// As the peer asked.
  PPPOE_AUTH_KIND authentication = PPPOE_AUTH_KIND::None;
};

struct IPCP_SERVICE {
  PppState state = PppState::Initial;
  EFI_IPv4_ADDRESS address{}, peer{}, primaryDns{}, secondaryDns{};
  bool askPrimaryDns = true, askSecondaryDns = true;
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
