// The PPPoE protocol's members. They wait at the caller's priority, while notifications run the client.
#pragma once

#include "update/net/ppp/managed_port.h"

namespace update {

class PPPOE_SERVICE {
 public:
  // Nothing is left to tell as it goes.
  ~PPPOE_SERVICE() { (void)Stop(); }

  [[nodiscard]] EFI_STATUS Open(EFI_HANDLE device, const PPPOE_CONFIG& config);
  [[nodiscard]] EFI_STATUS Discover();
  /// Runs LCP, the authentication and IPCP, and tells the platform of the session.
  [[nodiscard]] EFI_STATUS Negotiate(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dnsServer);
  /// Harmless when nothing runs.
  [[nodiscard]] EFI_STATUS Stop();
  /// False once the access concentrator has ended the session, or its negotiation failed.
  bool SessionUp() const;

 private:
  static constexpr uint64_t kLongestPhase = Seconds(10);

  [[nodiscard]] EFI_STATUS Await(bool (*reached)(const PPP_LINK&), uint64_t limit = kLongestPhase);
  [[nodiscard]] EFI_STATUS Authenticate();
  [[nodiscard]] EFI_STATUS PublishPppoeSessionData();
  void RestartClock();
  void Turn();

  ManagedPort port_;
  ServiceChild<EFI_IP4_PROTOCOL> ip_;
  std::optional<PppoeClient> client_;
  Event timer_;
  bool published_ = false;
};

[[nodiscard]] EFI_STATUS PPPOEInit(NET_PPPOE_PROTOCOL*, EFI_HANDLE device, PPPOE_SERVICE** service,
                                   const PPPOE_CONFIG* config);

[[nodiscard]] inline EFI_STATUS Discovery(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) { return service->Discover(); }

[[nodiscard]] inline EFI_STATUS Session(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* address,
                                        EFI_IPv4_ADDRESS* dnsServer) {
  return service->Negotiate(*address, *dnsServer);
}

[[nodiscard]] inline EFI_STATUS PPPOE_Stop(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  return service ? service->Stop() : EFI_INVALID_PARAMETER;
}

}  // namespace update
