#include "update/net/ppp/managed_port.h"

namespace update {

EFI_STATUS ManagedPort::Open(EFI_HANDLE device) {
  RETURN_IF_ERROR(mnp_.Open(device, {"Locate Mnp Service Binding Fail = %r\n", "Create Mnp Child Fail= %r\n",
                                     "Open Mnp Protocol Fail= %r\n"}));
  DebugPrint("Include Mnp Configuration Table\n");
  RETURN_IF_ERROR(Logged(Listen(EtherType::PppoeDiscovery), "Include Mnp Configuration Table Fail = %r\n"));

  EFI_SIMPLE_NETWORK_MODE mode{};
  RETURN_IF_ERROR(Logged(mnp_->GetModeData(mnp_.Get(), nullptr, &mode), "Get Underlayer Mode(SnpMode) Fail = %r\n"));
  address_ = mode.CurrentAddress.Ethernet;
  headerSize_ = mode.MediaHeaderSize;
  return EFI_SUCCESS;
}

EFI_STATUS ManagedPort::Listen(EtherType type) {
  const EFI_MANAGED_NETWORK_CONFIG_DATA config{.ProtocolTypeFilter = type,
                                               .EnableUnicastReceive = true,
                                               .EnableBroadcastReceive = true,
                                               .FlushQueuesOnReset = true};
  return mnp_->Configure(mnp_.Get(), &config);
}

void ManagedPort::Send(std::vector<uint8_t> frame) {
  std::erase_if(transmissions_, [](const auto& sent) { return sent->completion.Done(); });

  auto transmission = std::make_unique<Transmission>();
  const uint32_t size = frame.size();
  transmission->frame = std::move(frame);
  transmission->data = {.DataLength = size - headerSize_,
                        .HeaderLength = headerSize_,
                        .FragmentCount = 1,
                        .FragmentTable = {{size, transmission->frame.data()}}};
  transmission->completion->TxData = &transmission->data;
  if (EFI_ERROR(transmission->completion.Prepare())) return DebugPrint("Create Event Fail\n");
  if (EFI_ERROR(mnp_->Transmit(mnp_.Get(), transmission->completion.Arm()))) return DebugPrint("Mnp Transmit Fail\n");
  transmissions_.push_back(std::move(transmission));
}

EFI_STATUS ManagedPort::StartReceiving(std::function<void(Bytes)> receiver) {
  DebugPrint("PPPOE Pre Receive\n");
  if (receiver_) return Logged(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  received_ = Event::OnSignal([this] { OnFrameReceived(); });
  if (!received_) return Logged(EFI_OUT_OF_RESOURCES, "EFI OUT OF RESOURCES\n");
  RETURN_IF_ERROR(ArmReceive());
  receiver_ = std::move(receiver);
  return EFI_SUCCESS;
}

void ManagedPort::StopReceiving() {
  if (!std::exchange(receiver_, nullptr)) return;
  mnp_->Cancel(mnp_.Get(), &reception_);
  if (reception_.RxData) gBS->SignalEvent(std::exchange(reception_.RxData, nullptr)->RecycleEvent);
  received_.Close();
}

EFI_STATUS ManagedPort::ArmReceive() {
  reception_.Event = received_.Get();
  reception_.Status = EFI_NOT_READY;
  reception_.RxData = nullptr;
  return mnp_->Receive(mnp_.Get(), &reception_);
}

void ManagedPort::OnFrameReceived() {
  DebugPrint("~~PPPOE Frame Received~~\n");
  const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = std::exchange(reception_.RxData, nullptr);
  if (data && !EFI_ERROR(reception_.Status) && receiver_) {
    ByteWriter frame;
    frame.Write(*data->DestinationAddress).Write(*data->SourceAddress).U16Be(static_cast<uint16_t>(data->ProtocolType));
    receiver_(frame.Append(BytesAt(data->PacketData, data->DataLength)).View());
  } else {
    DebugPrint("Mnp error, Status=%r.\n", reception_.Status);
  }
  if (data) gBS->SignalEvent(data->RecycleEvent);
  // A receive that cannot be armed ends the reception; the session notices it by its time-out.
  if (receiver_ && reception_.Status != EFI_ABORTED) (void)ArmReceive();
}

}  // namespace update
