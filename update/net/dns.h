// The address of a host, by one query to one server (RFC 1035).
#pragma once

#include "update/net/udp_session.h"

namespace update {

inline constexpr EFI_STATUS kDnsAnswerRejected = 1;

struct DNS_INSTANCE {
  EFI_IPv4_ADDRESS mask{};
  /// For the caller to fill in before `DNSConnect`.
  EFI_IPv4_ADDRESS address{}, server{};
  /// What the last successful query found.
  EFI_IPv4_ADDRESS resolved{};
  UDP4_SESSION session = {};
};

/// Nothing when `host` is not a name that fits a query.
std::optional<std::vector<uint8_t>> BuildDnsQuery(uint16_t id, std::string_view host);
/// The first address in an answer to that query.
std::optional<EFI_IPv4_ADDRESS> CheckDnsAnswer(Bytes query, Bytes answer);

[[nodiscard]] EFI_STATUS DNSInit(NET_DNS_PROTOCOL*, DNS_INSTANCE** instance, const EFI_IPv4_ADDRESS* mask);
[[nodiscard]] EFI_STATUS DNSConnect(NET_DNS_PROTOCOL*, EFI_HANDLE device, const STATION_CONFIG* routes,
                                    DNS_INSTANCE* instance);
[[nodiscard]] EFI_STATUS DNS_GetIPbyName(NET_DNS_PROTOCOL*, DNS_INSTANCE* instance, const char* host);
[[nodiscard]] EFI_STATUS DNS_GetIdxIPbyName(NET_DNS_PROTOCOL*, DNS_INSTANCE* instance);

}  // namespace update
