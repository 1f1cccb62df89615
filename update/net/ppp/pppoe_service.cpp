#include "update/net/ppp/pppoe_service.h"

#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

namespace update {
namespace {

/// The client ends each wait itself; these limits only keep a fault of ours from waiting for ever.
constexpr uint64_t kLongestDiscovery = kPppoeTick * (kDiscoveryTicks + 2);
constexpr uint64_t kLongestNegotiation = kPppoeTick * kRestartTicks * (kMaxConfigure + 1);
constexpr size_t kPauseMicroseconds = 1000;

/// Outlives the instances, as other drivers keep a pointer to it.
PPPOE_SESSION_DATA gSessionData;

[[nodiscard]] EFI_STATUS StatusOf(PppoeFailure failure) {
  switch (failure) {
    case PppoeFailure::None: return EFI_SUCCESS;
    case PppoeFailure::Discovery: return Logged(EFI_UNSUPPORTED, "Discovery fail\n");
    case PppoeFailure::Lcp: return Logged(EFI_UNSUPPORTED, "LCP_FAIL\n");
    case PppoeFailure::Pap: return Logged(EFI_INVALID_PARAMETER, "PAP_FAIL\n");
    case PppoeFailure::Chap: return Logged(EFI_INVALID_PARAMETER, "CHAP_FAIL\n");
    case PppoeFailure::Ipcp: return Logged(EFI_UNSUPPORTED, "IPCP_FAIL\n");
  }
  return EFI_UNSUPPORTED;
}

bool LcpOpened(const PPP_LINK& link) { return link.lcp.state == PppState::Opened; }
bool IpcpOpened(const PPP_LINK& link) { return link.ipcp.state == PppState::Opened; }
bool IpcpStarted(const PPP_LINK& link) { return link.ipcp.state >= PppState::ReqSent; }

}  // namespace

EFI_STATUS PPPOEInit(NET_PPPOE_PROTOCOL*, EFI_HANDLE device, PPPOE_SERVICE** service, const PPPOE_CONFIG* config) {
  DebugPrint("PPPOE Start\n");
  if (!device) return EFI_ABORTED;
  auto made = std::make_unique<PPPOE_SERVICE>();
  RETURN_IF_ERROR(Logged(made->Open(device, *config), "PPPOE Environment Init Fail = %r\n"));
  DebugPrint("PPPOE Environment Success\n");
  *service = made.release();
  return EFI_SUCCESS;
}

EFI_STATUS PPPOE_SERVICE::Open(EFI_HANDLE device, const PPPOE_CONFIG& config) {
  DebugPrint("PPPOE Environment Init\n");
  RETURN_IF_ERROR(port_.Open(device));
  // The session is of no use on a card that has no IP.
  RETURN_IF_ERROR(ip_.Open(device, {"Locate Ip Service Binding Protocol Fail= %r\n",
                                    "Create Ip Child Handle Fail = %r\n", "Open Ip Protocol Fail= %r\n"}));
  // The account is the caller's record, and is not logged.
  DebugPrint("Init PPPOE Configuratrion Table\nInit PPPOE Address\n");
  client_.emplace(port_, port_.Address(), config);
  DebugPrint("End init environment\nPPP Environment Init\n");

  DebugPrint("Init Event Start\n");
  timer_ = Event::Every(kPppoeTick, [this] { client_->PppoeTimerTick(); });
  if (timer_) return EFI_SUCCESS;
  DebugPrint("CreateEvent() = %r\n", EFI_OUT_OF_RESOURCES);
  return Logged(EFI_OUT_OF_RESOURCES, "Init create Callback event = %r\n");
}

/// So that the first wait for an answer in each stage lasts a whole tick.
void PPPOE_SERVICE::RestartClock() {
  // A timer that cannot be set again keeps its beat, which only makes the first wait shorter.
  (void)timer_.SetTimer(TimerPeriodic, kPppoeTick);
}

void PPPOE_SERVICE::Turn() {
  port_.Poll();
  gBS->Stall(kPauseMicroseconds);
}

EFI_STATUS PPPOE_SERVICE::Discover() {
  DebugPrint("PPPOE Discovery Phase\n");
  if (!timer_) return EFI_NOT_STARTED;
  EFI_STATUS receiving = EFI_SUCCESS;
  {
    const TplGuard notifications(TPL_CALLBACK);
    receiving = port_.StartReceiving([this](Bytes frame) {
      const PppoeState before = client_->State();
      client_->Receive_PPPOE_Frame(frame);
      if (client_->State() != before) RestartClock();
      // The platform carries IP over the session until it hears that the session is gone.
      if (published_ && client_->State() == PppoeState::PadtReceived) {
        if (auto* data = Locate<PPPOE_SESSION_DATA>()) data->Active = false;
        published_ = false;
      }
    });
    if (receiving != EFI_ALREADY_STARTED) RETURN_IF_ERROR(receiving);
    RestartClock();
    client_->StartDiscovery();
  }
  const auto ended = [&] {
    return client_->State() == PppoeState::Session || client_->Failure() != PppoeFailure::None;
  };
  RETURN_IF_ERROR(WaitUntil(kLongestDiscovery, ended, [this] { Turn(); }));
  RETURN_IF_ERROR(StatusOf(client_->Failure()));
  return receiving;
}

EFI_STATUS PPPOE_SERVICE::Await(bool (*reached)(const PPP_LINK&), uint64_t limit) {
  const auto ended = [&] { return client_->Failure() != PppoeFailure::None || reached(client_->Link()); };
  RETURN_IF_ERROR(WaitUntil(limit, ended, [this] { Turn(); }));
  return StatusOf(client_->Failure());
}

/// Ends once the peer has let us in, when IPCP has asked for an address.
EFI_STATUS PPPOE_SERVICE::Authenticate() {
  PPP_LINK& link = client_->Link();
  if (link.lcp.authentication == PPPOE_AUTH_KIND::None) return EFI_SUCCESS;
  if (link.lcp.authentication == PPPOE_AUTH_KIND::Pap) {
    DebugPrint("!!PPP PAP Configure Request!!\nCheck PPP Output\n");
    const TplGuard notifications(TPL_CALLBACK);
    PAP_Send_Authenticate_Req(link);
  } else {
    DebugPrint("!!PPP CHAP Configure Request!!\n");
  }
  return Await(IpcpStarted);
}

EFI_STATUS PPPOE_SERVICE::Negotiate(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dnsServer) {
  DebugPrint("PPPOE Session Phase start\n");
  if (client_->State() != PppoeState::Session) return EFI_NOT_READY;
  PPP_LINK& link = client_->Link();
  {
    DebugPrint("!!PPP LCP Configure Request!!\nCheck PPP Output\nPPP LCP Configure Request\n");
    const TplGuard notifications(TPL_CALLBACK);
    RestartClock();
    LCP_Send_Config_Req(link);
  }
  // The Restart timers give up on a silent peer before these.
  RETURN_IF_ERROR(Await(LcpOpened, kLongestNegotiation));
  RETURN_IF_ERROR(Authenticate());
  {
    DebugPrint("!!PPP IPCP Configure Request!!\nCheck PPP Output\n");
    const TplGuard notifications(TPL_CALLBACK);
    NCP_IP_Up(link);  // Without an authentication, the network phase begins now.
  }
  RETURN_IF_ERROR(Await(IpcpOpened, kLongestNegotiation));

  address = link.ipcp.address;
  dnsServer = link.ipcp.primaryDns;
  DebugPrint("!!PPP Connect IpConfig!!\n");
  return Logged(PublishPppoeSessionData(), "Init_MnpConfig = %r\n");
}

EFI_STATUS PPPOE_SERVICE::PublishPppoeSessionData() {
  auto* data = Locate<PPPOE_SESSION_DATA>();
  if (!data) {
    EFI_HANDLE image = gImageHandle;
    RETURN_IF_ERROR(
        Logged(InstallProtocol(gSessionData, &image), "NorvPppoeData InstallProtocolInterface Status=%r\n"));
    data = &gSessionData;
  }
  const PPPOE_ADDRESS& peers = client_->Address();
  DebugPrint("IpConfigPtr->ClientAddress = %a\n", HexList(peers.own, "%X "));
  DebugPrint("IpConfigPtr->ServerAddress = %a\n", HexList(peers.concentrator, "%X "));
  const TplGuard notifications(TPL_CALLBACK);
  published_ = true;
  *data = {.Active = true,
           .ClientAddress = peers.own,
           .ServerAddress = peers.concentrator,
           .Type = EtherType::PppoeSession,
           .VersionAndType = kPppoeVersionAndType,
           .SessionId = __builtin_bswap16(peers.session),
           .Protocol = PppProtocol::Ipv4};
  return EFI_SUCCESS;
}

bool PPPOE_SERVICE::SessionUp() const {
  return client_ && client_->State() == PppoeState::Session && client_->Failure() == PppoeFailure::None &&
         client_->Link().lcp.state == PppState::Opened;
}

EFI_STATUS PPPOE_SERVICE::Stop() {
  if (!timer_) return EFI_SUCCESS;
  DebugPrint("PPPOE_Stop start\n");
  const TplGuard notifications(TPL_CALLBACK);
  timer_.Close();
  if (auto* data = Locate<PPPOE_SESSION_DATA>()) data->Active = false;
  const EFI_STATUS status = Logged(port_.Listen(EtherType::PppoeDiscovery), "Change Discovery Mode = %r\n");
  DebugPrint("PPPOE Stop\n");
  client_->PPPOETerminate();
  port_.StopReceiving();
  return status;
}

}  // namespace update
