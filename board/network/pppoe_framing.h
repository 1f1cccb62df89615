// Turning the frames of an IP stack that knows only Ethernet into those of a PPPoE session, and back.
#pragma once

#include "platform/bytes.h"
#include "platform/contracts/pppoe_session.h"

namespace board {

#pragma pack(push, 1)
struct EthernetHeader {
  EthernetAddress destination, source;
  uint16_t type;  ///< In network byte order.

  static EthernetHeader Of(const EthernetAddress& to, const EthernetAddress& from, EtherType type) {
    return {to, from, __builtin_bswap16(static_cast<uint16_t>(type))};
  }
  EtherType Type() const { return static_cast<EtherType>(__builtin_bswap16(type)); }
};
#pragma pack(pop)
static_assert(sizeof(EthernetHeader) == 14);

/// The session frame for an IP packet. A TCP SYN is made to ask for segments that fit the session too.
std::vector<uint8_t> WrapIpPacket(const PPPOE_SESSION_DATA& session, Bytes packet);

/// Makes a plain IP frame of one that the session carried, in place, and returns its size. Others stay as they are.
size_t UnwrapIpFrame(const PPPOE_SESSION_DATA& session, MutableBytes frame);

/// Every other address lies behind the access concentrator. Empty when `packet` asks for none.
std::vector<uint8_t> AnswerArp(const PPPOE_SESSION_DATA& session, Bytes packet);

}  // namespace board
