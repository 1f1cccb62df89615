// Whole files over HTTP/1.1. One connection carries every request.
#pragma once

#include "update/net/tcp_session.h"
#include "update/net/update_index.h"

namespace update {

/// A refused request, or an answer other than the file.
inline constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};

struct HTTP_INSTANCE {
  EFI_IPv4_ADDRESS address{}, mask{};
  /// For the caller to fill in before `HTTPConnect`.
  EFI_IPv4_ADDRESS server{};
  TCP4_SESSION session = {};

  /// Of the body that is arriving.
  size_t expected = 0, received = 0;
  std::vector<UPDATE_INDEX_ENTRY> index = {};
  bool indexWellFormed = false;
  Buffer download = {};
};

/// The length of the body that follows a header; nothing unless that is the file itself, and its length is given.
std::optional<size_t> BodyLength(std::string_view header);

[[nodiscard]] EFI_STATUS SendHttpGet(HTTP_INSTANCE& http, std::string_view host, std::string_view path);
[[nodiscard]] EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE& http, Buffer& file);

[[nodiscard]] EFI_STATUS HTTPInit(NET_HTTP_PROTOCOL*, HTTP_INSTANCE** instance, const EFI_IPv4_ADDRESS* address,
                                  const EFI_IPv4_ADDRESS* mask);
[[nodiscard]] EFI_STATUS HTTPConnect(NET_HTTP_PROTOCOL*, EFI_HANDLE device, const STATION_CONFIG* routes,
                                     HTTP_INSTANCE* instance);
[[nodiscard]] EFI_STATUS GET_Idx(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance, const char* host, const char* path);
[[nodiscard]] EFI_STATUS HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance);

}  // namespace update
