// The five protocols through which the Internet update reaches the network.
//
// A `DeviceHandle` member lists the network handles that its layer can use, in a pool block for the caller to free.
// An instance belongs to the caller of the member that made it, and deleting it releases all that it holds.
#pragma once

#include "platform/uefi/network.h"

namespace update {

struct DNS_INSTANCE;
struct HTTP_INSTANCE;
class PPPOE_SERVICE;

struct ROUTE_RECORD {
  EFI_IPv4_ADDRESS Subnet, Mask, Gateway;
};

struct STATION_CONFIG {
  EFI_IPv4_ADDRESS Address, Mask;
  uint32_t RouteCount;
  ROUTE_RECORD* Routes;  ///< A pool block, which the record's owner frees.
};

inline constexpr size_t kLongestPppoeLogin = 40;

struct PPPOE_CONFIG {
  uint8_t Reserved[64];
  char Login_Name[kLongestPppoeLogin + 1];
  char Login_Password[kLongestPppoeLogin + 1];
  /// What to propose; zero takes what the peer offers.
  EFI_IPv4_ADDRESS PeerAddress, PrimaryDns, SecondaryDns;
  uint16_t Padding;
};
static_assert(sizeof(PPPOE_CONFIG) == 160 && offsetof(PPPOE_CONFIG, Login_Password) == 105);

template <typename Protocol>
using ListHandles = EFI_STATUS(EFIAPI*)(Protocol*, size_t* count, EFI_HANDLE** handles);

inline constexpr size_t kMostNameServers = 3;

/// The name servers that a lease names, in the DHCP server's order.
struct NAME_SERVERS {
  uint32_t Count;
  EFI_IPv4_ADDRESS Addresses[kMostNameServers];
};

struct NET_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;
  using Self = NET_CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  ListHandles<Self> DeviceHandle;
  /// `nameServers` may be null.
  EFI_STATUS(EFIAPI* Start)(Self*, EFI_HANDLE device, STATION_CONFIG* station, NAME_SERVERS* nameServers);
  EFI_STATUS(EFIAPI* Stop)(Self*);
};

struct NET_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;
  using Self = NET_PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle, UpdateHandle;
  ListHandles<Self> DeviceHandle;
  EFI_STATUS(EFIAPI* PPPOEInit)(Self*, EFI_HANDLE device, PPPOE_SERVICE**, const PPPOE_CONFIG*);
  EFI_STATUS(EFIAPI* Discovery)(Self*, PPPOE_SERVICE*);
  EFI_STATUS(EFIAPI* Session)(Self*, PPPOE_SERVICE*, EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dnsServer);
  EFI_STATUS(EFIAPI* PPPOE_Stop)(Self*, PPPOE_SERVICE*);
};

struct NET_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;
  using Self = NET_DNS_PROTOCOL;

  EFI_HANDLE ImageHandle, UpdateHandle;
  ListHandles<Self> DNSDeviceHandle;
  EFI_STATUS(EFIAPI* DNSInit)(Self*, DNS_INSTANCE**, const EFI_IPv4_ADDRESS* mask);
  EFI_STATUS(EFIAPI* DNSConnect)(Self*, EFI_HANDLE device, const STATION_CONFIG* routes, DNS_INSTANCE*);
  /// Anything but success is a failure: `kDnsAnswerRejected` lacks the error bit.
  EFI_STATUS(EFIAPI* GetIPbyName)(Self*, DNS_INSTANCE*, const char* host);
  EFI_STATUS(EFIAPI* DNS_GetIdxIPbyName)(Self*, DNS_INSTANCE*);
};

struct NET_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;
  using Self = NET_HTTP_PROTOCOL;

  EFI_HANDLE ImageHandle, UpdateHandle;
  HTTP_INSTANCE* Instance;
  ListHandles<Self> DeviceHandle;
  /// Always succeeds; a malformed text leaves `address` as it was.
  EFI_STATUS(EFIAPI* IPv4TextToBytes)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)(Self*, HTTP_INSTANCE**, const EFI_IPv4_ADDRESS* address, const EFI_IPv4_ADDRESS* mask);
  EFI_STATUS(EFIAPI* HTTPConnect)(Self*, EFI_HANDLE device, const STATION_CONFIG* routes, HTTP_INSTANCE*);
  EFI_STATUS(EFIAPI* GET_Idx)(Self*, HTTP_INSTANCE*, const char* host, const char* path);
  void* Reserved;
  EFI_STATUS(EFIAPI* HTTPDisconnect)(Self*, HTTP_INSTANCE*);
};

struct NET_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;
  using Self = NET_DOWNLOAD_PROTOCOL;

  HTTP_INSTANCE* Instance;
  /// The data is the instance's, until its next download.
  EFI_STATUS(EFIAPI* Download_File)
  (Self*, const char* host, const char* path, bool unzip, bool copyToUsb, const void** data, size_t* size);
  /// Both are 0 while nothing is being received.
  EFI_STATUS(EFIAPI* GetDownloadProgress)(Self*, size_t* total, size_t* received);
  const char16_t* FileName;
};

struct UpdateProtocols {
  NET_CABLE_PROTOCOL* cable = nullptr;
  NET_PPPOE_PROTOCOL* pppoe = nullptr;
  NET_DNS_PROTOCOL* dns = nullptr;
  NET_HTTP_PROTOCOL* http = nullptr;
  NET_DOWNLOAD_PROTOCOL* download = nullptr;
};

/// Installs and opens them, the first time that it is called. They stay until the reset.
const UpdateProtocols& InstallUpdateProtocols();

}  // namespace update
