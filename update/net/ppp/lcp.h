// The Link Control Protocol (RFC 1661).
#pragma once

#include "update/net/ppp/link.h"

namespace update {

void LCP_Send_Config_Req(PPP_LINK& link);
/// Twice a second: sends the Configure-Request again while it goes unanswered, and gives the link up after the last.
void LCP_Timer_Tick(PPP_LINK& link);
void PPP_LCP_Interpret(PPP_LINK& link, const PppPacket& packet);

}  // namespace update
