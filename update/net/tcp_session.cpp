#include "update/net/tcp_session.h"

namespace update {
namespace {

constexpr uint64_t kLongestSilence = Seconds(30);
constexpr uint8_t kTimeToLive = 128;
constexpr uint32_t kWindow = 0xFFFF;

constexpr EFI_TCP4_OPTION kOptions = {
    .ReceiveBufferSize = kWindow,
    .SendBufferSize = kWindow,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

constexpr ChildFailures kChildFailures = {"Locate Tcp4 Binding Protocol Fail\n", "Create Tcp Instance Fail\n",
                                          "Open Tcp Protocol Fail\n"};
constexpr ChildSteps kChildSteps = {.locating = "Locate Tcp4 Binding Protocol\n",
                                    .creating = "Create Tcp Instance\n",
                                    .opening = "Open Tcp Protocol\n",
                                    .closing = "Debug: Close TCP4 Protocol\n",
                                    .closed = "gBS->CloseProtocol(Tcp4) = %r\n",
                                    .destroyed = "TcpSb->DestroyChild() = %r\n"};

}  // namespace

template <typename Token>
EFI_STATUS TCP4_SESSION::Finish(Completion<Token>& operation) {
  bool givenUp = false;
  const EFI_STATUS waited = WaitUntil(
      kLongestSilence, [&] { return operation.Done() || givenUp; },
      [&] {
        tcp_->Poll(tcp_.Get());
        givenUp = onWait && !onWait();
      });
  const EFI_STATUS status = operation.Done() ? operation->Status : givenUp ? EFI_ABORTED : waited;
  if (!operation.Done()) {
    tcp_->Cancel(tcp_.Get(), operation.Get());
    tcp_.Close();  // Not every driver can cancel, and the token's buffer is about to go.
  }
  return status;
}

EFI_STATUS TCP4_SESSION::Open(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& mask,
                              const EFI_IPv4_ADDRESS& peer, uint16_t port) {
  DebugPrint("Open Protocol\nDeviceHandle=%x\n", device);
  request_.clear();  // What the last connection was sending went with it.
  RETURN_IF_ERROR(Logged(tcp_.Open(device, kChildFailures, kChildSteps), "Open Tcp4 Protocol Fail\n"));
  DebugPrint("Initialize Instance Data\n");
  if (EFI_ERROR(transmit_.Prepare()) || EFI_ERROR(receive_.Prepare())) {
    DebugPrint("InitializeInstanceData() error, close events\n");
    tcp_.Close();
    return Logged(EFI_OUT_OF_RESOURCES, "Initialize Instance Data Fail\n");
  }

  DebugPrint("Configure Instance\nRemoteAddr = %a \nRemotePort = %d\n", Dotted(peer), port);
  const EFI_TCP4_CONFIG_DATA config{.TimeToLive = kTimeToLive,
                                    .AccessPoint = {.StationAddress = address,
                                                    .SubnetMask = mask,
                                                    .RemoteAddress = peer,
                                                    .RemotePort = port,
                                                    .ActiveFlag = true},
                                    .ControlOption = &kOptions};
  return Logged(tcp_->Configure(tcp_.Get(), &config), "TCP Configure Fail\nConfigure Instance Fail\n");
}

EFI_STATUS TCP4_SESSION::AddHttpRoutes(const STATION_CONFIG& station) {
  DebugPrint("HTTP Route\n");
  return Logged(AddRoutes(tcp_.Get(), station), "TCP Add Route Fail, Status = %r\n");
}

EFI_STATUS TCP4_SESSION::Connect() {
  DebugPrint("TCP Connect\n");
  Completion<NETWORK_TOKEN> connect;
  RETURN_IF_ERROR(Logged(tcp_->Connect(tcp_.Get(), connect.Arm()), "Connect to Server Fail\n"));
  DebugPrint("Tcp4->Connect success\n");
  return Logged(Finish(connect), "Connect to Flag Fail=%r\n");
}

EFI_STATUS TCP4_SESSION::Disconnect() {
  if (!tcp_) return EFI_NOT_STARTED;
  Completion<EFI_TCP4_CLOSE_TOKEN> close;
  EFI_STATUS status = tcp_->Close(tcp_.Get(), close.Arm());
  if (!EFI_ERROR(status)) status = Finish(close);
  tcp_.Close();
  return status;
}

EFI_STATUS TCP4_SESSION::HttpTransmit(std::string request) {
  if (!tcp_) return EFI_NOT_STARTED;
  if (!request_.empty()) RETURN_IF_ERROR(Finish(transmit_));  // A server can answer before it has read the request.

  DebugPrint("TransferData = %a\n", request);
  request_ = std::move(request);
  const uint32_t length = request_.size();
  requestData_ = {.Push = true, .DataLength = length, .FragmentCount = 1, .FragmentTable = {{length, request_.data()}}};
  transmit_->TxData = &requestData_;
  const EFI_STATUS status = tcp_->Transmit(tcp_.Get(), transmit_.Arm());
  DebugPrint("Tcp4pack->TxData.DataLength = %d\nHttpTransmit Status = %r\n", length, status);
  if (EFI_ERROR(status)) request_.clear();
  if (!transmit_.Done()) return status;
  DebugPrint("Tcp4pack->TxFlag set\nTcp4pack->TransmitToken.CompletionToken.Status = %X\n", transmit_->Status);
  return transmit_->Status;
}

EFI_STATUS TCP4_SESSION::Receive(MutableBytes& room) {
  if (!tcp_) return EFI_NOT_STARTED;
  const uint32_t length = std::min<size_t>(room.size(), kWindow);
  EFI_TCP4_RECEIVE_DATA data{.DataLength = length, .FragmentCount = 1, .FragmentTable = {{length, room.data()}}};
  receive_->RxData = &data;
  RETURN_IF_ERROR(tcp_->Receive(tcp_.Get(), receive_.Arm()));
  RETURN_IF_ERROR(Finish(receive_));
  room = room.first(std::min(data.DataLength, length));
  return EFI_SUCCESS;
}

}  // namespace update
