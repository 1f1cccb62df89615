// An address from DHCP.
#pragma once

#include "platform/uefi/dhcp4.h"
#include "update/net/protocols.h"

namespace update {

/// The lease lives on in `station` and `nameServers` alone: the DHCP instance is gone when this returns.
[[nodiscard]] EFI_STATUS Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE device, STATION_CONFIG* station,
                                    NAME_SERVERS* nameServers);

}  // namespace update
