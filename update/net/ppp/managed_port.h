// Whole Ethernet frames through a Managed Network child.
#pragma once

#include "platform/uefi/managed_network.h"
#include "update/net/ppp/pppoe_client.h"
#include "update/net/service_child.h"

namespace update {

class ManagedPort final : public FramePort {
 public:
  /// Listens for discovery frames.
  [[nodiscard]] EFI_STATUS Open(EFI_HANDLE device);
  const EthernetAddress& Address() const { return address_; }

  void Send(std::vector<uint8_t> frame) override;
  [[nodiscard]] EFI_STATUS Listen(EtherType type) override;

  /// `receiver` gets each frame at callback priority, until `StopReceiving`.
  [[nodiscard]] EFI_STATUS StartReceiving(std::function<void(Bytes frame)> receiver);
  void StopReceiving();
  void Poll() { mnp_->Poll(mnp_.Get()); }

 private:
  struct Transmission {
    ~Transmission() { Wipe(frame); }

    std::vector<uint8_t> frame;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
    Completion<EFI_MANAGED_NETWORK_COMPLETION_TOKEN> completion;
  };

  [[nodiscard]] EFI_STATUS ArmReceive();
  void OnFrameReceived();

  EthernetAddress address_{};
  uint16_t headerSize_ = 0;
  std::vector<std::unique_ptr<Transmission>> transmissions_;
  std::function<void(Bytes)> receiver_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN reception_{};
  Event received_;
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
};

}  // namespace update
