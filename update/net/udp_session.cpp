#include "update/net/udp_session.h"

namespace update {
namespace {

constexpr uint64_t kLongestWait = Seconds(10);
constexpr uint8_t kTimeToLive = 64;
constexpr ChildFailures kChildFailures = {"Locate Udp4 Binding Protocol Fail\n", "Create Udp Instance Fail\n",
                                          "Open Udp Protocol Fail Status = %r\n"};
constexpr ChildSteps kChildSteps = {.locating = "Locate Udp4 Binding Protocol\n",
                                    .creating = "Create Udp Instance\n",
                                    .created = "Udp4pack->UdpInstanceHandle=%x\n",
                                    .opening = "Open Udp Protocol\n",
                                    .closing = "Debug: Close UDP4 Protocol\n",
                                    .closed = "gBS->CloseProtocol(Udp4) = %r\n",
                                    .destroyed = "UdpSb->DestroyChild() = %r\n"};

}  // namespace

EFI_STATUS UDP4_SESSION::Open(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& mask,
                              const EFI_IPv4_ADDRESS& peer, uint16_t port) {
  DebugPrint("Open UDP4 Protocol\nDeviceHandle=%x\n", device);
  RETURN_IF_ERROR(Logged(udp_.Open(device, kChildFailures, kChildSteps), "Open Udp4 Protocol Fail\n"));
  DebugPrint("Initialize UDP4 Instance Data\n");
  if (EFI_ERROR(InitializeInstanceData())) {
    udp_.Close();
    return Logged(EFI_OUT_OF_RESOURCES, "Initialize UDP4 Instance Data Fail\n");
  }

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

EFI_STATUS UDP4_SESSION::InitializeInstanceData() {
  if (const EFI_STATUS status = transmit_.Prepare(); EFI_ERROR(status)) {
    DebugPrint("CreateEvent TransmitCallback error, Status = %r\n", status);
  } else if (const EFI_STATUS status = receive_.Prepare(); EFI_ERROR(status)) {
    DebugPrint("CreateEvent ReceiveCallback error, Status = %r\n", status);
  } else {
    return EFI_SUCCESS;
  }
  return Logged(EFI_OUT_OF_RESOURCES, "InitializeInstanceData() error, close events\n");
}

EFI_STATUS UDP4_SESSION::Finish(Completion<EFI_UDP4_COMPLETION_TOKEN>& operation) {
  const EFI_STATUS status = operation.Wait(kLongestWait, [this] { udp_->Poll(udp_.Get()); });
  if (!operation.Done()) udp_->Cancel(udp_.Get(), operation.Get());
  return status;
}

EFI_STATUS UDP4_SESSION::UDPTransmit(MutableBytes datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  const uint32_t length = datagram.size();
  DebugPrint("DNS TransferData = %a\nUdp4Pack->TxData.DataLength = %d\n", HexList(datagram), length);
  EFI_UDP4_TRANSMIT_DATA data{&ends_, nullptr, length, 1, {{length, datagram.data()}}};
  transmit_->TxData = &data;
  RETURN_IF_ERROR(udp_->Transmit(udp_.Get(), transmit_.Arm()));
  const EFI_STATUS status = Finish(transmit_);
  if (transmit_.Done()) DebugPrint("Udp4Pack->TxFlag set\n");
  DebugPrint("Udp4Pack->TransmitToken.Status = %r\n", status);
  return status;
}

EFI_STATUS UDP4_SESSION::UDPReceive(Buffer& datagram) {
  if (!udp_) return EFI_NOT_STARTED;
  DebugPrint("UDPReceive()\n");
  receive_->RxData = nullptr;
  RETURN_IF_ERROR(Logged(udp_->Receive(udp_.Get(), receive_.Arm()), "DNSReceive failed: %r\n"));
  const EFI_STATUS status = Finish(receive_);
  DebugPrint("Udp4pack->ReceiveToken.Status = %r\n", status);
  if (receive_.Done()) {
    DebugPrint("UDP DEBUG: Rx Flag is set\n");
    if (EFI_ERROR(status)) DebugPrint("Fail x\n");
  }

  const EFI_UDP4_RECEIVE_DATA* received = receive_->RxData;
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
