// The IP Control Protocol (RFC 1332), with name servers (RFC 1877). We ask, and take what the peer assigns.
#pragma once

#include "update/net/ppp/link.h"

namespace update {

void NCP_IP_Send_Config_Req(PPP_LINK& link);
void NCP_IP_Interpret(PPP_LINK& link, const PppPacket& packet);

}  // namespace update
