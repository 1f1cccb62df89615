#include "update/net/protocols.h"

#include "platform/protocol.h"
#include "update/net/cable.h"
#include "update/net/dns.h"
#include "update/net/download.h"
#include "update/net/http.h"
#include "update/net/ppp/pppoe_service.h"

namespace update {
namespace {

template <typename Transport>
[[nodiscard]] EFI_STATUS ListDevices(size_t* count, EFI_HANDLE** handles, std::string_view failure) {
  return Logged(gBS->LocateHandleBuffer(ByProtocol, &Transport::kServiceBinding, nullptr, count, handles), failure);
}

[[nodiscard]] EFI_STATUS CableDevices(NET_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices<EFI_DHCP4_PROTOCOL>(count, handles, "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

[[nodiscard]] EFI_STATUS PppoeDevices(NET_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices<EFI_MANAGED_NETWORK_PROTOCOL>(count, handles, "Error: Locate Handle Buffer = %r\n");
}

[[nodiscard]] EFI_STATUS DnsDevices(NET_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices<EFI_UDP4_PROTOCOL>(count, handles, "DNS : Locate Handle Buffer = %r\n");
}

[[nodiscard]] EFI_STATUS HttpDevices(NET_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices<EFI_TCP4_PROTOCOL>(count, handles, "Locate Handle Buffer = %r\n");
}

[[nodiscard]] EFI_STATUS StopCable(NET_CABLE_PROTOCOL*) { return EFI_SUCCESS; }

NET_CABLE_PROTOCOL gCable{
    .DeviceHandle = Exported<CableDevices>, .Start = Exported<Cable_Init>, .Stop = Exported<StopCable>};

NET_PPPOE_PROTOCOL gPppoe{
    .DeviceHandle = Exported<PppoeDevices>,
    .PPPOEInit = Exported<PPPOEInit>,
    .Discovery = Exported<Discovery>,
    .Session = Exported<Session>,
    .PPPOE_Stop = Exported<PPPOE_Stop>,
};

NET_DNS_PROTOCOL gDns{
    .DNSDeviceHandle = Exported<DnsDevices>,
    .DNSInit = Exported<DNSInit>,
    .DNSConnect = Exported<DNSConnect>,
    .GetIPbyName = Exported<DNS_GetIPbyName>,
    .DNS_GetIdxIPbyName = Exported<DNS_GetIdxIPbyName>,
};

NET_HTTP_PROTOCOL gHttp{
    .DeviceHandle = Exported<HttpDevices>,
    .IPv4TextToBytes = Exported<IPv4TextToBytes>,
    .HTTPInit = Exported<HTTPInit>,
    .HTTPConnect = Exported<HTTPConnect>,
    .GET_Idx = Exported<GET_Idx>,
    .HTTPDisconnect = Exported<HTTPDisconnect>,
};

NET_DOWNLOAD_PROTOCOL gDownload{
    .Download_File = Exported<Download_File>,
    .GetDownloadProgress = Exported<GetDownloadProgress>,
    .FileName = u"\\Download.zip",
};

EFI_HANDLE gUpdateHandle = nullptr;
UpdateProtocols gOpened;

/// The table serves even when the database has no room for it.
template <typename Protocol>
Protocol* InstallAndOpen(Protocol& table) {
  void* opened = nullptr;
  // Without a handle nothing opens, and the table itself is handed out.
  (void)InstallProtocol(table, &gUpdateHandle);
  gBS->OpenProtocol(gUpdateHandle, &Protocol::kGuid, &opened, gImageHandle, gUpdateHandle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  return opened ? static_cast<Protocol*>(opened) : &table;
}

}  // namespace

const UpdateProtocols& InstallUpdateProtocols() {
  if (gOpened.dns) return gOpened;
  gOpened.dns = InstallAndOpen(gDns);
  gOpened.http = InstallAndOpen(gHttp);
  gOpened.pppoe = InstallAndOpen(gPppoe);
  gOpened.cable = InstallAndOpen(gCable);
  gOpened.download = InstallAndOpen(gDownload);
  gCable.ImageHandle = gPppoe.ImageHandle = gDns.ImageHandle = gHttp.ImageHandle = gImageHandle;
  gPppoe.UpdateHandle = gDns.UpdateHandle = gHttp.UpdateHandle = gUpdateHandle;
  return gOpened;
}

}  // namespace update
