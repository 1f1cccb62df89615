// One user's share of a network card.
#pragma once

#include "platform/uefi/simple_network.h"

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue, TransmitQueueTimeoutValue;
  EtherType ProtocolTypeFilter;
  bool EnableUnicastReceive, EnableMulticastReceive, EnableBroadcastReceive, EnablePromiscuousReceive;
  bool FlushQueuesOnReset, EnableReceiveTimestamps, DisableBackgroundPolling;
};

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength, HeaderLength, AddressLength, DataLength;
  bool BroadcastFlag, MulticastFlag, PromiscuousFlag;
  EtherType ProtocolType;
  const EthernetAddress *DestinationAddress, *SourceAddress;
  const void *MediaHeader, *PacketData;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_RECEIVE_DATA) == 80);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS *DestinationAddress, *SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength, FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN : NETWORK_TOKEN {
  union {
    EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
  };
};

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "7AB33A91-ACE5-4326-B572-E7EE33D39F16"_guid;
  static constexpr EFI_GUID kServiceBinding = "F36FF770-A7E1-42CF-9ED2-56F0F271F44C"_guid;
  using Self = EFI_MANAGED_NETWORK_PROTOCOL;
  using Operation = EFI_STATUS(EFIAPI*)(Self*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN*);

  EFI_STATUS(EFIAPI* GetModeData)(Self*, EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*);
  EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_MANAGED_NETWORK_CONFIG_DATA*);
  void *McastIpToMac, *Groups;
  Operation Transmit, Receive, Cancel;
  EFI_STATUS(EFIAPI* Poll)(Self*);
};
