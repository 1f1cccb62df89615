// The Link Control Protocol (RFC 1661). There is no restart timer: the peer's repeats set the pace.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

void LCP_Send_Config_Req(PPP_LINK& link);
void PPP_LCP_Interpret(PPP_LINK& link, const PppPacket& packet);

}  // namespace update
