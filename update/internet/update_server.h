// The connection to the maker's update server, from the cable up.
#pragma once

#include <functional>
#include <memory>

#include "platform/protocol.h"
#include "update/net/protocols.h"
#include "update/net/update_index.h"

namespace update {

/// The server answered with no list of releases that could be read.
inline constexpr EFI_STATUS kIndexUnreadable = EFI_PROTOCOL_ERROR;

/// What a connection waits for.
enum class Waiting : uint8_t { ForAddress, ForConcentrator, ForLogin, ForName, ForServer, ForIndex };

struct FixedAddresses {
  EFI_IPv4_ADDRESS address, mask, gateway, dnsServer;
};

class UpdateServer {
 public:
  UpdateServer();
  ~UpdateServer();

  // Each ends an earlier connection, tries the second network card after the first, and leaves nothing running when it
  // fails.
  [[nodiscard]] EFI_STATUS ConnectByDhcp();
  [[nodiscard]] EFI_STATUS ConnectByPppoe(std::u16string_view account, std::u16string_view password);
  [[nodiscard]] EFI_STATUS ConnectByFixedIp(const FixedAddresses& fixed);

  /// Hears, ten times a second while the network is waited for, what for and how much of the time allowed has passed.
  std::function<void(Waiting, size_t percent)> onWait;

  bool Connected() const { return http_ != nullptr; }
  void Disconnect();

  /// `newer` is the newest release, if that is not the running firmware or an older one. Without one, the index must
  /// have been read whole to tell that there is none.
  [[nodiscard]] EFI_STATUS FetchUpdateIndex(std::optional<UPDATE_INDEX_ENTRY>& newer);
  /// Tells how far it has come ten times a second, in per cent, 0 while the size is not known; `progress` answers
  /// false to call the download off, which then ends in EFI_ABORTED, as it does when the provider hangs up. The image
  /// lasts as long as the connection. `EFI_WARN_WRITE_FAILURE`: a USB stick did not take the copy of the image.
  [[nodiscard]] EFI_STATUS Download(const UPDATE_INDEX_ENTRY& release,
                                    const std::function<bool(size_t percent)>& progress, Bytes& image);

 private:
  [[nodiscard]] EFI_STATUS DialPppoe(EFI_HANDLE card, const PPPOE_CONFIG& config);
  [[nodiscard]] EFI_STATUS ConnectToUpdateServer(EFI_HANDLE card);
  [[nodiscard]] EFI_STATUS ResolveServer(EFI_HANDLE card, EFI_IPv4_ADDRESS& server);
  [[nodiscard]] EFI_STATUS OpenHttp(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server);
  [[nodiscard]] EFI_STATUS KeepOnlyIf(EFI_STATUS connected);
  /// Reports the waits of `step` to `onWait`.
  template <typename Step>
  [[nodiscard]] EFI_STATUS Awaiting(Waiting what, Step step);

  const UpdateProtocols& protocols_;
  std::string host_, indexPath_;
  STATION_CONFIG station_{};
  /// The network's own, to be asked before the public name server of the settings.
  std::vector<EFI_IPv4_ADDRESS> nameServers_;
  std::unique_ptr<PPPOE_SERVICE> pppoe_;
  std::unique_ptr<HTTP_INSTANCE> http_;
};

}  // namespace update
