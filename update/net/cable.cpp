#include "update/net/cable.h"

#include "update/net/address.h"
#include "update/net/service_child.h"

namespace update {
namespace {

constexpr uint64_t kLeaseWait = Seconds(11);
constexpr size_t kPauseMicroseconds = 10'000;

enum DhcpOption : uint8_t { Pad = 0, SubnetMask = 1, Router = 3, NameServer = 6, ParameterRequestList = 55, End = 255 };
/// Of a DHCP message (RFC 2131): the fixed fields, then the magic cookie before the options.
constexpr size_t kFixedFields = 236;
constexpr uint32_t kMagicCookie = 0x63825363;
constexpr uint8_t kWantedParameters[] = {ParameterRequestList, 3, SubnetMask, Router, NameServer};
constexpr const uint8_t* kOptions[] = {kWantedParameters};

constexpr ChildFailures kChildFailures = {"Cable_Init create service child fail -%r!\n",
                                          "Cable_Init create service child fail -%r!\n",
                                          "Cable_Init open protocol fail -%r!\n"};

[[nodiscard]] EFI_STATUS RequestLease(EFI_DHCP4_PROTOCOL* dhcp, Completion<NETWORK_TOKEN>& exchange) {
  const EFI_DHCP4_CONFIG_DATA config{.OptionCount = std::size(kOptions), .OptionList = kOptions};
  RETURN_IF_ERROR(Logged(dhcp->Configure(dhcp, &config), "Cable_Init DHCP configurature fail -%r!\n"));
  EFI_EVENT done = exchange.Arm()->Event;
  if (!done) return Logged(EFI_OUT_OF_RESOURCES, "Cable_Init create event fail -%r!\n");
  RETURN_IF_ERROR(Logged(dhcp->Start(dhcp, done), "Cable_Init start fail -%r!\n"));

  const EFI_STATUS status = WaitUntil(
      kLeaseWait, [&] { return exchange.Done(); }, [] { gBS->Stall(kPauseMicroseconds); });
  if (EFI_ERROR(status)) dhcp->Stop(dhcp);  // The exchange is the card's, and would outlive the child.
  return Logged(status, "Cable_Init timeout fail -%r!\n");
}

/// The name servers of the server's answer (RFC 2132), in its order. Options overloaded into the fixed fields are not
/// read: a server puts a name server there only when the options have no room left.
NAME_SERVERS NameServersOf(const void* reply) {
  NAME_SERVERS servers{};
  const auto sizes =
      reply ? ReadAt<EFI_DHCP4_PACKET_SIZES>(BytesAt(reply, sizeof(EFI_DHCP4_PACKET_SIZES))) : std::nullopt;
  if (!sizes || sizes->Length > sizes->Size) return servers;
  ByteReader message(BytesAt(static_cast<const uint8_t*>(reply) + sizeof *sizes, sizes->Length));
  if (!message.Skip(kFixedFields) || message.U32Be() != kMagicCookie) return servers;
  while (const auto code = message.U8()) {
    if (*code == End) break;
    if (*code == Pad) continue;
    const auto length = message.U8();
    const auto value = length ? message.Take(*length) : std::nullopt;
    if (!value) break;
    if (*code != NameServer) continue;
    ByteReader addresses(*value);
    while (servers.Count < kMostNameServers) {
      const auto address = addresses.Read<EFI_IPv4_ADDRESS>();
      if (!address) break;
      if (*address != kNoAddress) servers.Addresses[servers.Count++] = *address;
    }
  }
  return servers;
}

}  // namespace

EFI_STATUS Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE device, STATION_CONFIG* station, NAME_SERVERS* nameServers) {
  if (!self || !device || !station) return Logged(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");
  Completion<NETWORK_TOKEN> exchange;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  RETURN_IF_ERROR(dhcp.Open(device, kChildFailures));

  EFI_DHCP4_MODE_DATA mode{};
  dhcp->GetModeData(dhcp.Get(), &mode);
  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    RETURN_IF_ERROR(RequestLease(dhcp.Get(), exchange));
    RETURN_IF_ERROR(dhcp->GetModeData(dhcp.Get(), &mode));
    if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;
  }
  DebugPrint("Cable_Init start success:\n    %a\n    %a\n    %a\n", Dotted(mode.ClientAddress), Dotted(mode.SubnetMask),
             Dotted(mode.RouterAddress));
  if (nameServers) {
    *nameServers = NameServersOf(mode.ReplyPacket);
    for (const EFI_IPv4_ADDRESS& server : std::span(nameServers->Addresses).first(nameServers->Count))
      DebugPrint("Cable_Init name server %a\n", Dotted(server));
  }
  return SetStation(*station, mode.ClientAddress, mode.SubnetMask, mode.RouterAddress);
}

}  // namespace update
