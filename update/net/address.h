// IPv4 addresses as text, and the routes of a station.
#pragma once

#include <string>

#include "update/net/log.h"
#include "update/net/protocols.h"

namespace update {

inline constexpr EFI_IPv4_ADDRESS kNoAddress{};

std::string Dotted(const EFI_IPv4_ADDRESS& address);
[[nodiscard]] EFI_STATUS IPv4TextToBytes(const char16_t* text, EFI_IPv4_ADDRESS* address);

/// Fills `station` with an address and one default route.
[[nodiscard]] EFI_STATUS SetStation(STATION_CONFIG& station, const EFI_IPv4_ADDRESS& address,
                                    const EFI_IPv4_ADDRESS& mask, const EFI_IPv4_ADDRESS& gateway);

/// Gives a UDP4 or TCP4 instance the station's routes that have a gateway.
template <typename Transport>
[[nodiscard]] EFI_STATUS AddRoutes(Transport* transport, const STATION_CONFIG& station) {
  DebugPrint("RouteTableSize=%x\n", station.RouteCount);
  const auto word = [](const EFI_IPv4_ADDRESS& address) { return ReadAt<uint32_t>(address).value_or(0); };
  const std::span routes(station.Routes, station.RouteCount);
  for (uint32_t index = 0; index < routes.size(); ++index) {
    const ROUTE_RECORD& route = routes[index];
    if (route.Gateway == kNoAddress) continue;
    DebugPrint("SubnetAddress[%x]=%x\nSubnetMask[%x]=%x\nGatewayAddress[%x]=%x\n", index, word(route.Subnet), index,
               word(route.Mask), index, word(route.Gateway));
    RETURN_IF_ERROR(transport->Routes(transport, false, &route.Subnet, &route.Mask, &route.Gateway));
  }
  return EFI_SUCCESS;
}

}  // namespace update
