// The IP Control Protocol (RFC 1332), with name servers (RFC 1877). We ask, and take what the peer assigns.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

void NCP_IP_Send_Config_Req(PPP_LINK& link);
/// The network phase has begun: IPCP opens by asking for an address, whether or not the peer has asked yet (RFC
/// 1661's Up event). Harmless once IPCP has begun.
void NCP_IP_Up(PPP_LINK& link);
/// Twice a second: sends an unanswered request again.
void IPCP_Timer_Tick(PPP_LINK& link);
void NCP_IP_Interpret(PPP_LINK& link, const PppPacket& packet);

}  // namespace update
