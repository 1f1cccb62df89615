#include "update/internet/update_server.h"

#include "generated/settings.h"
#include "platform/firmware_version.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "update/internet/stick_copy.h"
#include "update/net/dns.h"
#include "update/net/http.h"
#include "update/net/ppp/pppoe_service.h"

namespace update {
namespace {

constexpr Variable kFtmActiveFlag{u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

constexpr size_t kMostCards = 2;
/// The public name server is asked as often as it takes to make so many attempts, and at least once.
constexpr size_t kDnsAttempts = 3;
constexpr size_t kLongestRemotePath = 99;
constexpr uint64_t kProgressPeriod = Milliseconds(100);
constexpr EFI_IPv4_ADDRESS kPointToPointMask = {255, 255, 255, 255};

EFI_IPv4_ADDRESS PublicDnsServer(const NET_HTTP_PROTOCOL& http) {
  EFI_IPv4_ADDRESS address{};
  http.IPv4TextToBytes(settings::kPublicDnsServer, &address);
  return address;
}

template <typename Protocol>
HandleList CardsOf(Protocol* protocol, ListHandles<Protocol> list, std::string_view failure) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  return EFI_ERROR(Logged(list(protocol, &count, &handles), failure)) ? HandleList()
                                                                      : HandleList::Adopt(handles, count);
}

/// Gives `attempt` each card until it succeeds.
template <typename Attempt>
[[nodiscard]] EFI_STATUS TryCards(const HandleList& cards, Attempt attempt) {
  EFI_STATUS status = EFI_NOT_FOUND;
  for (const EFI_HANDLE card : std::span(cards).first(std::min(cards.size(), kMostCards))) {
    if (status = attempt(card); !EFI_ERROR(status)) break;
  }
  return status;
}

/// The card itself, when the layer can use it: each layer lists the cards in an order of its own.
EFI_HANDLE CardIn(const HandleList& usable, EFI_HANDLE card) {
  return std::find(usable.begin(), usable.end(), card) != usable.end() ? card : nullptr;
}

void StoreLogin(std::span<char> field, std::u16string_view text) {
  text = text.substr(0, kLongestPppoeLogin);
  std::copy(text.begin(), text.end(), field.begin());
}

std::string Replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::string RemotePath(const UPDATE_INDEX_ENTRY& release) {
  return Replaced(Narrow(release.path + u'/' + release.name), '\\', '/');
}

}  // namespace

UpdateServer::UpdateServer() : protocols_(InstallUpdateProtocols()) {
  const bool first = kFtmActiveFlag.ReadAs<uint8_t>().value_or(1) == 1;
  host_ = first ? settings::kUpdateHost : settings::kSecondUpdateHost;
  indexPath_ = Format("/pub/%a/mb/idx%a%a.idx", settings::kMaker, first ? "/AM4/private/" : "/Z2/",
                      Replaced(std::string(settings::kModel), ' ', '-'));
}

UpdateServer::~UpdateServer() { Disconnect(); }

template <typename Step>
EFI_STATUS UpdateServer::Awaiting(Waiting what, Step step) {
  if (!onWait) return step();
  const ScopedValue watcher(gNetworkWaitWatcher, [&](size_t percent) { onWait(what, percent); });
  return step();
}

void UpdateServer::Disconnect() {
  protocols_.http->Instance = protocols_.download->Instance = nullptr;
  http_.reset();  // While the link beneath it still carries its last segment.
  if (pppoe_) protocols_.pppoe->PPPOE_Stop(protocols_.pppoe, pppoe_.get());
  pppoe_.reset();
  // Freeing a block of the pool does not fail for one that it handed out.
  (void)FreeAndNull(station_.Routes);
  station_ = {};
  nameServers_.clear();
}

EFI_STATUS UpdateServer::KeepOnlyIf(EFI_STATUS connected) {
  if (EFI_ERROR(connected)) Disconnect();
  return connected;
}

EFI_STATUS UpdateServer::ConnectByDhcp() {
  Disconnect();
  NET_CABLE_PROTOCOL* cable = protocols_.cable;
  const HandleList cards = CardsOf(cable, cable->DeviceHandle, "norvcable->DeviceHandle = %r\n");
  EFI_HANDLE leased = nullptr;
  NAME_SERVERS named{};
  RETURN_IF_ERROR(TryCards(cards, [&](EFI_HANDLE card) {
    leased = card;
    return Awaiting(Waiting::ForAddress,
                    [&] { return Logged(cable->Start(cable, card, &station_, &named), "norvcable->Start = %r\n"); });
  }));
  // A network may let only its own name servers answer.
  const auto own = std::span(named.Addresses).first(std::min<size_t>(named.Count, kMostNameServers));
  nameServers_.assign(own.begin(), own.end());
  return ConnectToUpdateServer(leased);
}

EFI_STATUS UpdateServer::DialPppoe(EFI_HANDLE card, const PPPOE_CONFIG& config) {
  NET_PPPOE_PROTOCOL* pppoe = protocols_.pppoe;
  PPPOE_SERVICE* service = nullptr;
  RETURN_IF_ERROR(Logged(pppoe->PPPOEInit(pppoe, card, &service, &config), "norvpppoe->PPPOEInit = %r\n"));
  pppoe_.reset(service);
  RETURN_IF_ERROR(Awaiting(Waiting::ForConcentrator,
                           [&] { return Logged(pppoe->Discovery(pppoe, service), "norvpppoe->Discovery = %r\n"); }));
  station_.Mask = kPointToPointMask;
  EFI_IPv4_ADDRESS nameServer{};
  RETURN_IF_ERROR(Awaiting(Waiting::ForLogin, [&] {
    return Logged(pppoe->Session(pppoe, service, &station_.Address, &nameServer), "norvpppoe->Session = %r\n");
  }));
  if (nameServer != kNoAddress) nameServers_ = {nameServer};
  return EFI_SUCCESS;
}

EFI_STATUS UpdateServer::ConnectByPppoe(std::u16string_view account, std::u16string_view password) {
  Disconnect();
  PPPOE_CONFIG config{};
  const OnExit wipe([&] { Wipe(MutableBytesOf(config)); });
  StoreLogin(config.Login_Name, account);
  StoreLogin(config.Login_Password, password);

  const HandleList cards = CardsOf(protocols_.pppoe, protocols_.pppoe->DeviceHandle, "norvpppoe->DeviceHandle = %r\n");
  EFI_HANDLE dialled = nullptr;
  RETURN_IF_ERROR(TryCards(cards, [&](EFI_HANDLE card) { return KeepOnlyIf(DialPppoe(dialled = card, config)); }));
  return ConnectToUpdateServer(dialled);
}

EFI_STATUS UpdateServer::ConnectByFixedIp(const FixedAddresses& fixed) {
  Disconnect();
  const HandleList cards = HandlesWith(EFI_IP4_CONFIG_PROTOCOL_GUID);
  if (cards.empty()) return Logged(EFI_NOT_FOUND, "Locate Handle Buffer support Ip4 Config = %r\n");
  return TryCards(cards, [&](EFI_HANDLE card) {
    nameServers_ = {fixed.dnsServer};
    RETURN_IF_ERROR(SetStation(station_, fixed.address, fixed.mask, fixed.gateway));
    return ConnectToUpdateServer(card);
  });
}

EFI_STATUS UpdateServer::ConnectToUpdateServer(EFI_HANDLE card) {
  EFI_IPv4_ADDRESS server{};
  RETURN_IF_ERROR(KeepOnlyIf(Awaiting(Waiting::ForName, [&] { return ResolveServer(card, server); })));
  return KeepOnlyIf(Awaiting(Waiting::ForServer, [&] { return OpenHttp(card, server); }));
}

EFI_STATUS UpdateServer::ResolveServer(EFI_HANDLE card, EFI_IPv4_ADDRESS& server) {
  NET_DNS_PROTOCOL* dns = protocols_.dns;
  const EFI_HANDLE device = CardIn(CardsOf(dns, dns->DNSDeviceHandle, "norvdns->DNSDeviceHandle = %r\n"), card);
  if (!device) return EFI_NOT_FOUND;

  std::vector<EFI_IPv4_ADDRESS> servers = nameServers_;
  do {
    servers.push_back(PublicDnsServer(*protocols_.http));
  } while (servers.size() < kDnsAttempts);
  EFI_STATUS status = EFI_TIMEOUT;
  for (auto next = servers.begin(); next != servers.end() && status == EFI_TIMEOUT; ++next) {
    DNS_INSTANCE* made = nullptr;
    RETURN_IF_ERROR(Logged(dns->DNSInit(dns, &made, &station_.Mask), "norvdns->DNSInit = %r\n"));
    const std::unique_ptr<DNS_INSTANCE> instance(made);
    instance->address = station_.Address;
    instance->server = *next;
    RETURN_IF_ERROR(
        Logged(dns->DNSConnect(dns, device, pppoe_ ? nullptr : &station_, made), "norvdns->DNSConnect = %r\n"));
    status = dns->GetIPbyName(dns, made, host_.c_str());
    server = instance->resolved;
  }
  if (status == EFI_SUCCESS) return status;
  return Logged(EFI_ERROR(status) ? status : EFI_PROTOCOL_ERROR, "norvdns->GetIPbyName = %r\n");
}

EFI_STATUS UpdateServer::OpenHttp(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server) {
  NET_HTTP_PROTOCOL* http = protocols_.http;
  const EFI_HANDLE device = CardIn(CardsOf(http, http->DeviceHandle, "norvhttp->DeviceHandle = %r\n"), card);
  if (!device) return EFI_NOT_FOUND;

  HTTP_INSTANCE* made = nullptr;
  RETURN_IF_ERROR(Logged(http->HTTPInit(http, &made, &station_.Address, &station_.Mask), "norvhttp->HTTPInit = %r\n"));
  http_.reset(made);
  http_->server = server;
  http_->keepOnSticks = KeepOnSticksIfVouchedFor;
  RETURN_IF_ERROR(
      Logged(http->HTTPConnect(http, device, pppoe_ ? nullptr : &station_, made), "norvhttp->HTTPConnect = %r\n"));
  http->Instance = protocols_.download->Instance = made;
  return EFI_SUCCESS;
}

EFI_STATUS UpdateServer::FetchUpdateIndex(std::optional<UPDATE_INDEX_ENTRY>& newer) {
  newer.reset();
  if (!http_) return EFI_NOT_STARTED;
  RETURN_IF_ERROR(Awaiting(Waiting::ForIndex, [&] {
    return protocols_.http->GET_Idx(protocols_.http, http_.get(), host_.c_str(), indexPath_.c_str());
  }));
  const UPDATE_INDEX_ENTRY* newest = NewestRelease(http_->index);
  if (!newest || newest->version <= ParseNumber(Widen(FirmwareVersion())).value_or(0))
    return http_->indexWellFormed ? EFI_SUCCESS : Logged(kIndexUnreadable, "Update index unreadable = %r\n");
  if (RemotePath(*newest).size() > kLongestRemotePath) return EFI_BAD_BUFFER_SIZE;
  newer = *newest;
  return EFI_SUCCESS;
}

EFI_STATUS UpdateServer::Download(const UPDATE_INDEX_ENTRY& release, const std::function<bool(size_t)>& progress,
                                  Bytes& image) {
  if (!http_) return EFI_NOT_STARTED;
  NET_DOWNLOAD_PROTOCOL* download = protocols_.download;

  // Painting in the timer's notification would hold off the network's.
  volatile bool due = false;
  const Event timer = Event::Every(kProgressPeriod, [&] { due = true; });
  const ScopedValue report(http_->session.onWait, [&] {
    if (due) {
      due = false;
      size_t total = 0, received = 0;
      download->GetDownloadProgress(download, &total, &received);
      if (progress && !progress(total == 0 ? 0 : received * 100 / total)) return false;
    }
    // The provider can hang up the line while the server is still sending.
    return !pppoe_ || pppoe_->SessionUp();
  });

  const void* data = nullptr;
  size_t size = 0;
  const EFI_STATUS status =
      download->Download_File(download, host_.c_str(), RemotePath(release).c_str(), true, true, &data, &size);
  RETURN_IF_ERROR(status);
  image = BytesAt(data, size);
  return status;
}

}  // namespace update
