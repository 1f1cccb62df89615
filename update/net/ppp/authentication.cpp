#include "update/net/ppp/authentication.h"

#include "platform/memory.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/md5.h"

namespace update {
namespace {

constexpr PppCode kPapRequest{1}, kPapAck{2}, kPapNak{3};
constexpr PppCode kChapChallenge{1}, kChapResponse{2}, kChapSuccess{3}, kChapFailure{4};

void StartIpcp(PPP_LINK& link) {
  if (link.ipcp.state == PppState::Initial) DebugPrint("Authentication Success\n");
  NCP_IP_Up(link);
}

void ChapSendResponse(PPP_LINK& link, const PppPacket& challenge) {
  ByteReader in(challenge.data);
  const auto size = in.U8();
  const auto value = size ? in.Take(*size) : std::nullopt;
  if (!value) return;

  // Built in place: a buffer that grew would leave copies of the secret behind in the memory that it gave up.
  const Bytes secret = link.Password();
  std::vector<uint8_t> message(1 + secret.size() + value->size());
  message[0] = challenge.identifier;
  CopyBytes(MutableBytes(message).subspan(1), secret);
  CopyBytes(MutableBytes(message).subspan(1 + secret.size()), *value);
  const auto digest = Md5Digest(message);
  Wipe(message);
  link.Reply(PppProtocol::Chap, kChapResponse, challenge.identifier,
             ByteWriter().U8(digest.size()).Append(digest).Append(link.UserName()).View());
}

}  // namespace

void PAP_Send_Authenticate_Req(PPP_LINK& link) {
  DebugPrint("PAP Send Authentication\n");
  const Bytes name = link.UserName(), password = link.Password();
  std::vector<uint8_t> account(2 + name.size() + password.size());
  account[0] = name.size();
  CopyBytes(MutableBytes(account).subspan(1), name);
  account[1 + name.size()] = password.size();
  CopyBytes(MutableBytes(account).subspan(2 + name.size()), password);
  link.Request(PppProtocol::Pap, kPapRequest, account);
  Wipe(account);
  link.papTicks = 0;
  link.papPending = true;
}

void PAP_Timer_Tick(PPP_LINK& link) {
  if (!link.papPending || ++link.papTicks < kRestartTicks) return;
  DebugPrint("PAP Authenticate-Request unanswered, sent again\n");
  PAP_Send_Authenticate_Req(link);
}

void PPP_PAP_Interpret(PPP_LINK& link, const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  if (packet.code == kPapAck || packet.code == kPapNak) link.papPending = false;
  if (packet.code == kPapAck) StartIpcp(link);
  if (packet.code == kPapNak) link.papRefused = true;
}

void PPP_CHAP_Interpret(PPP_LINK& link, const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (link.lcp.state != PppState::Opened) return;
  if (packet.code == kChapChallenge) ChapSendResponse(link, packet);
  if (packet.code == kChapSuccess) StartIpcp(link);
  if (packet.code == kChapFailure) link.chapRefused = true;
}

}  // namespace update
