#include "update/net/cable.h"

#include "update/net/address.h"
#include "update/net/service_child.h"

namespace update {
namespace {

constexpr uint64_t kLeaseWait = Seconds(11);
constexpr size_t kPauseMicroseconds = 10'000;

enum DhcpOption : uint8_t { SubnetMask = 1, Router = 3, NameServer = 6, ParameterRequestList = 55 };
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

}  // namespace

EFI_STATUS Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE device, STATION_CONFIG* station, void*) {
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
  return SetStation(*station, mode.ClientAddress, mode.SubnetMask, mode.RouterAddress);
}

}  // namespace update
