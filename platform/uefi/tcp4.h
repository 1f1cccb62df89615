#pragma once

#include "platform/uefi/network.h"

struct EFI_TCP4_ACCESS_POINT {
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress, SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  bool ActiveFlag;
};

/// Times are in seconds.
struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize, SendBufferSize, MaxSynBackLog, ConnectionTimeout, DataRetries, FinTimeout;
  uint32_t TimeWaitTimeout, KeepAliveProbes, KeepAliveTime, KeepAliveInterval;
  bool EnableNagle, EnableTimeStamp, EnableWindowScaling, EnableSelectiveAck, EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService, TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  const EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_RECEIVE_DATA {
  bool UrgentFlag;
  uint32_t DataLength, FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
  bool Push, Urgent;
  uint32_t DataLength, FragmentCount;
  NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_TCP4_IO_TOKEN : NETWORK_TOKEN {
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  };
};

struct EFI_TCP4_CLOSE_TOKEN : NETWORK_TOKEN {
  bool AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "65530BC7-A359-410F-B010-5AADC7EC2B62"_guid;
  static constexpr EFI_GUID kServiceBinding = "00720665-67EB-4A99-BAF7-D3C33A1C7CC9"_guid;
  using Self = EFI_TCP4_PROTOCOL;

  void* GetModeData;
  /// Null resets the connection and gives every token back.
  EFI_STATUS(EFIAPI* Configure)(Self*, const EFI_TCP4_CONFIG_DATA*);
  EFI_STATUS(EFIAPI* Routes)
  (Self*, bool remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(Self*, NETWORK_TOKEN*);
  void* Accept;
  EFI_STATUS(EFIAPI* Transmit)(Self*, EFI_TCP4_IO_TOKEN*);
  EFI_STATUS(EFIAPI* Receive)(Self*, EFI_TCP4_IO_TOKEN*);
  EFI_STATUS(EFIAPI* Close)(Self*, EFI_TCP4_CLOSE_TOKEN*);
  EFI_STATUS(EFIAPI* Cancel)(Self*, NETWORK_TOKEN*);
  EFI_STATUS(EFIAPI* Poll)(Self*);
};
