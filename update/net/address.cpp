#include "update/net/address.h"

#include "platform/memory.h"
#include "platform/text.h"

namespace update {

std::string Dotted(const EFI_IPv4_ADDRESS& address) {
  return Format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

[[nodiscard]] EFI_STATUS IPv4TextToBytes(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  constexpr std::u16string_view kBlanks = u" \t\r\n";
  std::u16string_view rest = ViewOf(text);
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
  rest = rest.substr(0, rest.find_first_of(kBlanks));
  if (rest.ends_with('.')) return EFI_SUCCESS;

  EFI_IPv4_ADDRESS parsed;
  for (uint8_t& byte : parsed) {
    const auto number = ParseNumber(NextField(rest, '.'));
    if (!number || *number > UINT8_MAX) return EFI_SUCCESS;
    byte = *number;
  }
  if (rest.empty() && address) *address = parsed;
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SetStation(STATION_CONFIG& station, const EFI_IPv4_ADDRESS& address,
                                    const EFI_IPv4_ADDRESS& mask, const EFI_IPv4_ADDRESS& gateway) {
  auto* route = static_cast<ROUTE_RECORD*>(AllocateCopyPool(BytesOf(ROUTE_RECORD{.Gateway = gateway})));
  if (!route) return EFI_OUT_OF_RESOURCES;
  station = {address, mask, 1, route};
  return EFI_SUCCESS;
}

}  // namespace update
