// The baseline of the download figure: takes 16 MiB from the web server, keeps none of it and paints nothing.
#include "platform/entry.h"
#include "update/net/tcp_session.h"

namespace {

/// Returns only when a step fails.
EFI_STATUS Download() {
  constexpr size_t kSize = 16 << 20;
  constexpr EFI_IPv4_ADDRESS kAddress = {198, 51, 100, 77}, kMask = {255, 255, 255, 0}, kServer = {192, 0, 2, 80};
  update::ROUTE_RECORD route{.Gateway = {198, 51, 100, 1}};
  update::TCP4_SESSION session;
  const HandleList cards = HandlesWith(EFI_TCP4_PROTOCOL::kServiceBinding);
  if (cards.empty()) return EFI_NOT_FOUND;
  RETURN_IF_ERROR(session.Open(cards[0], kAddress, kMask, kServer, 80));
  RETURN_IF_ERROR(session.AddHttpRoutes({kAddress, kMask, 1, &route}));
  RETURN_IF_ERROR(session.Connect());

  std::vector<uint8_t> scratch(UINT16_MAX);
  RETURN_IF_ERROR(session.HttpTransmit("GET /bare HTTP/1.0\r\n\r\n"));
  DebugPrint("bare: start\n");
  for (size_t received = 0; received < kSize;) {
    MutableBytes room = scratch;
    RETURN_IF_ERROR(session.Receive(room));
    received += room.size();
  }
  DebugPrint("bare: end\n");
  for (;;) asm volatile("hlt");
}

}  // namespace

EFI_STATUS ImageMain() {
  const EFI_STATUS status = Download();
  // The figure waits for one of the two lines; without this one it would wait until its limit.
  DebugPrint("bare: failed, %r\n", status);
  return status;
}
