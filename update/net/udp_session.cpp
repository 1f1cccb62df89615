#include "update/net/udp_session.h"

namespace update {
namespace {

constexpr uint64_t kLongestWait = Seconds(10);
constexpr uint8_t kTimeToLive = 64;
constexpr ChildFailures kChildFailures = {"Locate Udp4 Binding Protocol Fail\n", "Create Udp Instance Fail\n",
                                          "Open Udp Protocol Fail Status = %r\n"};

}  // namespace

EFI_STATUS UDP4_SESSION::Open(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& mask,
                              const EFI_IPv4_ADDRESS& peer, uint16_t port) {
  DebugPrint("Open UDP4 Protocol\nDeviceHandle=%x\n", device);
  RETURN_IF_ERROR(Logged(udp_.Open(device, kChildFailures), "Open Udp4 Protocol Fail\n"));

  DebugPrint("Configure UDP4 Instance\nSubnetMask = %a \n", Dotted(mask));
  EFI_UDP4_CONFIG_DATA config{.AcceptBroadcast = true,
                              .AllowDuplicatePort = true,
                              .TimeToLive = kTimeToLive,
                              .StationAddress = address,
                              .SubnetMask = mask,
                              .RemoteAddress = peer,
                              .RemotePort = port};
  RETURN_IF_ERROR(Logged(udp_->Configure(udp_.Get(), &config), "UDP Configure Fail\nConfigure UDP4 Instance Fail\n"));

  RETURN_IF_ERROR(udp_->GetModeData(udp_.Get(), &config, nullptr, nullptr, nullptr));
  DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config.StationPort);
  ends_ = {address, config.StationPort, peer, port};
  return EFI_SUCCESS;
}

EFI_STATUS UDP4_SESSION::AddDnsRoutes(const STATION_CONFIG& station) {
  DebugPrint("DNS Route\n");
  return Logged(AddRoutes(udp_.Get(), station), "Udp Add Route Fail, Status = %r\n");
}

EFI_STATUS UDP4_SESSION::Finish() {
  const EFI_STATUS status = operation_.Wait(kLongestWait, [this] { udp_->Poll(udp_.Get()); });
  if (!operation_.Done()) udp_->Cancel(udp_.Get(), operation_.Get());
  return status;
}

EFI_STATUS UDP4_SESSION::UDPTransmit(MutableBytes datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  const uint32_t length = datagram.size();
  DebugPrint("DNS TransferData = %a\nUdp4Pack->TxData.DataLength = %d\n", HexList(datagram), length);
  EFI_UDP4_TRANSMIT_DATA data{&ends_, nullptr, length, 1, {{length, datagram.data()}}};
  operation_->TxData = &data;
  RETURN_IF_ERROR(udp_->Transmit(udp_.Get(), operation_.Arm()));
  const EFI_STATUS status = Finish();
  DebugPrint("Udp4Pack->TransmitToken.Status = %r\n", status);
  return status;
}

EFI_STATUS UDP4_SESSION::UDPReceive(Buffer& datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  DebugPrint("UDPReceive()\n");
  operation_->RxData = nullptr;
  RETURN_IF_ERROR(Logged(udp_->Receive(udp_.Get(), operation_.Arm()), "DNSReceive failed: %r\n"));
  const EFI_STATUS status = Finish();
  DebugPrint("Udp4pack->ReceiveToken.Status = %r\n", status);

  const EFI_UDP4_RECEIVE_DATA* received = operation_->RxData;
  if (!received) return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  const OnExit recycle([&] { gBS->SignalEvent(received->RecycleSignal); });
  if (!datagram.Resize(received->DataLength)) return EFI_OUT_OF_RESOURCES;
  size_t size = 0;
  for (const NETWORK_FRAGMENT& fragment : std::span(&received->FragmentTable[0], received->FragmentCount)) {
    size += CopyBytes(MutableBytes(datagram).subspan(size), BytesAt(fragment.FragmentBuffer, fragment.FragmentLength));
  }
  datagram.Truncate(size);
  return status;
}

}  // namespace update
