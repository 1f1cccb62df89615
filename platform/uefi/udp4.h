#pragma once

#include "platform/uefi/network.h"

struct EFI_UDP4_CONFIG_DATA {
  bool AcceptBroadcast, AcceptPromiscuous, AcceptAnyPort, AllowDuplicatePort;
  uint8_t TypeOfService, TimeToLive;
  bool DoNotFragment;
  uint32_t ReceiveTimeout, TransmitTimeout;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress, SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength, FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];  ///< As many as `FragmentCount` says.
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength, FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_UDP4_COMPLETION_TOKEN : NETWORK_TOKEN {
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  };
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;
  static constexpr EFI_GUID kServiceBinding = "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;
  using Self = EFI_UDP4_PROTOCOL;
  using Operation = EFI_STATUS(EFIAPI*)(Self*, EFI_UDP4_COMPLETION_TOKEN*);

  EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_UDP4_CONFIG_DATA*, void* ip4, void* managed, void* card);
  EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_UDP4_CONFIG_DATA*);
  void* Groups;
  EFI_STATUS(EFIAPI* Routes)
  (Self*, bool remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  Operation Transmit, Receive, Cancel;
  EFI_STATUS(EFIAPI* Poll)(Self*);
};
