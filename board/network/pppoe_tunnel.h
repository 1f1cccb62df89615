// The platform's IP stack knows nothing of PPP. While setup has a session open, the board stands between that stack
// and the card, and sends the stack's packets through the session.
#pragma once

#include "platform/contracts/pppoe_session.h"

namespace board {

/// Takes over the cards' members. They behave as before for as long as no session is active.
void CarryIpOverPppoe();

}  // namespace board
