#include "board/network/pppoe_tunnel.h"

#include "board/network/pppoe_framing.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/simple_network.h"

namespace board {
namespace {

using Card = EFI_SIMPLE_NETWORK_PROTOCOL;

/// A frame of ours that the card is sending in place of a caller's, who waits to get its own buffer back.
struct Substitute {
  std::vector<uint8_t> frame;
  void* original;
};

struct Tunnel {
  Card* card;
  Card plain;
  std::vector<Substitute> sending = {};
  /// Callers' buffers that never went to the card.
  std::vector<void*> finished = {};
  std::vector<uint8_t> arpAnswer = {};
};

const PPPOE_SESSION_DATA* gSession = nullptr;
std::vector<Tunnel> gTunnels;

Tunnel& TunnelOf(Card* card) { return *FindBy(gTunnels, &Tunnel::card, card); }

bool InSession(const Card* card) {
  return gSession->Active && gSession->ClientAddress == card->Mode->CurrentAddress.Ethernet;
}

[[nodiscard]] EFI_STATUS Transmit(Card* card, size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                                  EFI_MAC_ADDRESS* destination, EtherType* protocol) {
  const TplGuard oneAtATime(TPL_CALLBACK);
  Tunnel& tunnel = TunnelOf(card);
  ByteReader frame(BytesAt(buffer, buffer ? size : 0));
  const auto header = InSession(card) ? frame.Read<EthernetHeader>() : std::nullopt;
  const EtherType type = !header ? EtherType{} : headerSize != 0 && protocol ? *protocol : header->Type();

  if (type == EtherType::Arp) {
    tunnel.arpAnswer = AnswerArp(*gSession, frame.Rest());
    tunnel.finished.push_back(buffer);
    return EFI_SUCCESS;
  }
  if (type != EtherType::Ipv4)
    return tunnel.plain.Transmit(card, headerSize, size, buffer, source, destination, protocol);

  if (frame.Remaining() > kPppoeMru) return EFI_INVALID_PARAMETER;
  auto wrapped = WrapIpPacket(*gSession, frame.Rest());
  RETURN_IF_ERROR(tunnel.plain.Transmit(card, 0, wrapped.size(), wrapped.data(), nullptr, nullptr, nullptr));
  tunnel.sending.push_back({std::move(wrapped), buffer});
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GetStatus(Card* card, uint32_t* interrupts, void** sent) {
  const TplGuard oneAtATime(TPL_CALLBACK);
  Tunnel& tunnel = TunnelOf(card);
  RETURN_IF_ERROR(tunnel.plain.GetStatus(card, interrupts, sent));
  if (!sent) return EFI_SUCCESS;

  if (const auto ours = IndexIf(tunnel.sending, [&](const Substitute& s) { return s.frame.data() == *sent; })) {
    *sent = tunnel.sending[*ours].original;
    tunnel.sending.erase(tunnel.sending.begin() + *ours);
  } else if (!*sent && !tunnel.finished.empty()) {
    *sent = tunnel.finished.back();
    tunnel.finished.pop_back();
  }
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Receive(Card* card, size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                                 EFI_MAC_ADDRESS* destination, EtherType* protocol) {
  const TplGuard oneAtATime(TPL_CALLBACK);
  Tunnel& tunnel = TunnelOf(card);
  if (!InSession(card) || !size || !buffer)
    return tunnel.plain.Receive(card, headerSize, size, buffer, source, destination, protocol);

  if (tunnel.arpAnswer.empty()) {
    RETURN_IF_ERROR(tunnel.plain.Receive(card, nullptr, size, buffer, nullptr, nullptr, nullptr));
    *size = UnwrapIpFrame(*gSession, MutableBytesAt(buffer, *size));
  } else {
    if (std::exchange(*size, tunnel.arpAnswer.size()) < tunnel.arpAnswer.size()) return EFI_BUFFER_TOO_SMALL;
    CopyBytes(MutableBytesAt(buffer, *size), std::exchange(tunnel.arpAnswer, {}));
  }

  const auto header = ReadAt<EthernetHeader>(BytesAt(buffer, *size)).value_or(EthernetHeader{});
  if (headerSize) *headerSize = sizeof header;
  if (source) *source = {header.source};
  if (destination) *destination = {header.destination};
  if (protocol) *protocol = header.Type();
  return EFI_SUCCESS;
}

}  // namespace

void CarryIpOverPppoe() {
  gSession = Locate<PPPOE_SESSION_DATA>();
  if (!gSession) return;
  for (EFI_HANDLE handle : HandlesWith(Card::kGuid)) {
    Card* card = ProtocolOn<Card>(handle);
    if (FindBy(gTunnels, &Tunnel::card, card)) continue;
    gTunnels.push_back({card, *card});
    card->Transmit = Exported<Transmit>;
    card->Receive = Exported<Receive>;
    card->GetStatus = Exported<GetStatus>;
  }
}

}  // namespace board
