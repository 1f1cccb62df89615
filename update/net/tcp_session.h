// One outgoing connection.
#pragma once

#include "platform/uefi/tcp4.h"
#include "update/net/address.h"
#include "update/net/service_child.h"

namespace update {

class TCP4_SESSION {
 public:
  [[nodiscard]] EFI_STATUS Open(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& mask,
                                const EFI_IPv4_ADDRESS& peer, uint16_t port);
  [[nodiscard]] EFI_STATUS AddHttpRoutes(const STATION_CONFIG& station);
  [[nodiscard]] EFI_STATUS Connect();
  /// Says goodbye to the peer; a session that is merely destroyed resets the connection. Either way the connection is
  /// gone afterwards.
  [[nodiscard]] EFI_STATUS Disconnect();
  bool IsOpen() const { return static_cast<bool>(tcp_); }

  /// Returns without waiting for the request to leave.
  [[nodiscard]] EFI_STATUS HttpTransmit(std::string request);
  /// Waits for some bytes, and narrows `room` to them. Thirty seconds of silence end the connection.
  [[nodiscard]] EFI_STATUS Receive(MutableBytes& room);

  /// Called over and over while the session waits, at the caller's priority. False gives up the wait, which then ends
  /// in EFI_ABORTED.
  std::function<bool()> onWait;

 private:
  template <typename Token>
  [[nodiscard]] EFI_STATUS Finish(Completion<Token>& operation);

  std::string request_;
  EFI_TCP4_TRANSMIT_DATA requestData_{};
  Completion<EFI_TCP4_IO_TOKEN> transmit_, receive_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};

}  // namespace update
