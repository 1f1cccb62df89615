// Datagrams to and from one peer.
#pragma once

#include "platform/uefi/udp4.h"
#include "update/net/address.h"
#include "update/net/service_child.h"

namespace update {

class UDP4_SESSION {
 public:
  [[nodiscard]] EFI_STATUS Open(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& mask,
                                const EFI_IPv4_ADDRESS& peer, uint16_t port);
  [[nodiscard]] EFI_STATUS AddDnsRoutes(const STATION_CONFIG& station);

  // Each waits for ten seconds at most.
  [[nodiscard]] EFI_STATUS UDPTransmit(MutableBytes datagram);
  [[nodiscard]] EFI_STATUS UDPReceive(Buffer& datagram);

 private:
  [[nodiscard]] EFI_STATUS InitializeInstanceData();
  [[nodiscard]] EFI_STATUS Finish(Completion<EFI_UDP4_COMPLETION_TOKEN>& operation);

  EFI_UDP4_SESSION_DATA ends_{};
  Completion<EFI_UDP4_COMPLETION_TOKEN> transmit_, receive_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
};

}  // namespace update
