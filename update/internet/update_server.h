// The connection to the maker's update server, from the cable up.
#pragma once

#include <functional>
#include <memory>

#include "platform/protocol.h"
#include "update/net/protocols.h"
#include "update/net/update_index.h"

namespace update {

struct FixedAddresses {
  EFI_IPv4_ADDRESS address, mask, gateway, dnsServer;
};

class UpdateServer {
 public:
  UpdateServer();
  ~UpdateServer();

  // Each ends an earlier connection, tries the second network card after the first, and leaves nothing running when it
  // fails.
  EFI_STATUS ConnectByDhcp();
  EFI_STATUS ConnectByPppoe(std::u16string_view account, std::u16string_view password);
  EFI_STATUS ConnectByFixedIp(const FixedAddresses& fixed);

  bool Connected() const { return http_ != nullptr; }
  void Disconnect();

  /// `newer` is the newest release, if that is not the running firmware or an older one.
  EFI_STATUS FetchUpdateIndex(std::optional<UPDATE_INDEX_ENTRY>& newer);
  /// Tells how far it has come ten times a second at most. The image lasts as long as the connection.
  EFI_STATUS Download(const UPDATE_INDEX_ENTRY& release, const std::function<void(size_t percent)>& progress,
                      Bytes& image);

 private:
  EFI_STATUS DialPppoe(EFI_HANDLE card, const PPPOE_CONFIG& config);
  EFI_STATUS ConnectToUpdateServer(size_t card);
  EFI_STATUS ResolveServer(size_t card, EFI_IPv4_ADDRESS& server);
  EFI_STATUS OpenHttp(size_t card, const EFI_IPv4_ADDRESS& server);
  EFI_STATUS KeepOnlyIf(EFI_STATUS connected);

  const UpdateProtocols& protocols_;
  std::string host_, indexPath_;
  STATION_CONFIG station_{};
  EFI_IPv4_ADDRESS dnsServer_{};
  std::unique_ptr<PPPOE_SERVICE> pppoe_;
  std::unique_ptr<HTTP_INSTANCE> http_;
};

}  // namespace update
