// Proving the account to the peer, by PAP (RFC 1334) or CHAP with MD5 (RFC 1994). Success starts IPCP.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

void PAP_Send_Authenticate_Req(PPP_LINK& link);
/// Twice a second: sends an Authenticate-Request again while none has been answered, as RFC 1334 asks.
void PAP_Timer_Tick(PPP_LINK& link);
void PPP_PAP_Interpret(PPP_LINK& link, const PppPacket& packet);
void PPP_CHAP_Interpret(PPP_LINK& link, const PppPacket& packet);

}  // namespace update
