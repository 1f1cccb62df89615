// The PPPoE client as a machine that is fed frames and ticks. It finds an access concentrator and then carries the
// link.
#pragma once

#include "platform/event.h"
#include "update/net/ppp/link.h"
#include "update/net/ppp/pppoe_frame.h"

namespace update {

enum class PppoeState : uint16_t { Idle, PadiSent, PadrSent, Session, PadtReceived };
enum class PppoeFailure : uint16_t { None, Discovery, Lcp, Pap, Chap, Ipcp };

struct PPPOE_ADDRESS {
  EthernetAddress concentrator{}, own{};
  uint16_t session = 0;
};

inline constexpr EtherType kAnyEtherType{};

/// How often `PppoeClient::PppoeTimerTick` comes.
inline constexpr uint64_t kPppoeTick = Milliseconds(500);
/// A stage of discovery gives up when its request has gone unanswered for so many ticks: the first, its PADI, fails
/// discovery; a later one, with a PADR, starts it again from a PADI. Discovery as a whole fails after twice as long.
inline constexpr uint32_t kDiscoveryStageTicks = 20;
inline constexpr uint32_t kDiscoveryTicks = 2 * kDiscoveryStageTicks;

/// The card, as the client sees it.
class FramePort {
 public:
  virtual void Send(std::vector<uint8_t> frame) = 0;
  /// Lets only frames of that type in; `kAnyEtherType` lets in every frame.
  [[nodiscard]] virtual EFI_STATUS Listen(EtherType type) = 0;

 protected:
  ~FramePort() = default;
};

class PppoeClient {
 public:
  PppoeClient(FramePort& port, const EthernetAddress& own, const PPPOE_CONFIG& config);

  void StartDiscovery();
  void Receive_PPPOE_Frame(Bytes bytes);
  /// Twice a second.
  void PppoeTimerTick();
  void PPPOETerminate();

  PppoeState State() const { return state_; }
  /// Once there is one, it stays.
  PppoeFailure Failure() const;
  const PPPOE_ADDRESS& Address() const { return address_; }
  PPP_LINK& Link() { return link_; }
  const PPP_LINK& Link() const { return link_; }

 private:
  /// RFC 2516 asks a host to send an unanswered PADI or PADR again, each time after twice the wait before.
  struct Resends {
    uint32_t wait = 1, sinceRequest = 0, inStage = 0;
  };

  void Send(EtherType type, PppoeCode code, uint16_t session, Bytes payload);
  void BeginStage(PppoeState state);
  void ForgetConcentrator();
  void SendRequest();
  void Repeat(std::string_view request);
  void SendPADT(uint16_t session);

  bool ReceiveDiscoveryFrame(const PppoeFrame& frame);
  bool ReceivePADO(const PppoeFrame& frame, const PppoeTags& tags);
  bool ReceivePADS(const PppoeFrame& frame, const PppoeTags& tags);
  bool ReceivePADT(const PppoeFrame& frame);
  bool ReceiveSessionFrame(const PppoeFrame& frame);

  FramePort& port_;
  PPPOE_ADDRESS address_;
  PPP_LINK link_;
  PppoeState state_ = PppoeState::Idle;
  PppoeFailure failure_ = PppoeFailure::None;
  /// One for each discovery, so that a slow concentrator's answer to an earlier PADI still counts.
  uint32_t hostUniq_ = 0;
  Resends resends_;
  uint32_t discoveryTicks_ = 0;
  /// The service that the chosen concentrator offered first, which the PADR asks for. Empty asks for any.
  std::vector<uint8_t> acName_, service_, cookie_, relay_;
};

}  // namespace update
