// Whole files over HTTP/1.1. A connection carries one request after another for as long as the server keeps it open.
#pragma once

#include <functional>

#include "update/net/http_body.h"
#include "update/net/tcp_session.h"
#include "update/net/update_index.h"

namespace update {

struct HTTP_INSTANCE {
  EFI_IPv4_ADDRESS address{}, mask{};
  /// For the caller to fill in before `HTTPConnect`.
  EFI_IPv4_ADDRESS server{};
  TCP4_SESSION session = {};
  /// Where a new connection goes, when the server has closed the last one.
  EFI_HANDLE device = nullptr;
  std::optional<STATION_CONFIG> routes;
  /// Answers that the connection has carried, and whether the server keeps it open after the last one.
  size_t answers = 0;
  bool reusable = false;
  /// Bytes of the answer that is arriving, its header too.
  size_t heard = 0;

  /// Of the body that is arriving; `expected` is 0 while its size is not known.
  size_t expected = 0, received = 0;
  std::vector<UPDATE_INDEX_ENTRY> index = {};
  bool indexWellFormed = false;
  /// The last download, unpacked where it was asked; what `Download_File` hands out points into it.
  Buffer download = {};
  /// For the caller to fill in: where a download asked to be kept on the USB sticks goes, under the name that came
  /// with it. The caller decides whether the image may take the place of a copy there. Without it nothing is kept. It
  /// answers EFI_NOT_FOUND where no stick was to have the copy, and an error where a stick did not take it.
  std::function<EFI_STATUS(std::u16string_view name, Bytes image)> keepOnSticks;
};

[[nodiscard]] EFI_STATUS SendHttpGet(HTTP_INSTANCE& http, std::string_view host, std::string_view path);
[[nodiscard]] EFI_STATUS HTTP_RecieveFile(HTTP_INSTANCE& http, Buffer& file);
/// Sends the request and receives the file, on a new connection where the server has closed the last one.
[[nodiscard]] EFI_STATUS HttpGetFile(HTTP_INSTANCE& http, std::string_view host, std::string_view path, Buffer& file);

[[nodiscard]] EFI_STATUS HTTPInit(NET_HTTP_PROTOCOL*, HTTP_INSTANCE** instance, const EFI_IPv4_ADDRESS* address,
                                  const EFI_IPv4_ADDRESS* mask);
[[nodiscard]] EFI_STATUS HTTPConnect(NET_HTTP_PROTOCOL*, EFI_HANDLE device, const STATION_CONFIG* routes,
                                     HTTP_INSTANCE* instance);
[[nodiscard]] EFI_STATUS GET_Idx(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance, const char* host, const char* path);
[[nodiscard]] EFI_STATUS HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_INSTANCE* instance);

}  // namespace update
