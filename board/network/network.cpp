#include "board/network/network.h"

#include "board/network/pppoe_tunnel.h"
#include "platform/contracts/board_variables.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/simple_network.h"

namespace board {
namespace {

constexpr uint32_t kClassRegister = 0x08;
constexpr uint32_t kNetworkClass = 0x02;

Event gNewDevices, gNewInterfaces, gNewSession;

void Hold(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* held = nullptr;
  gBS->OpenProtocol(handle, &protocol, &held, gImageHandle, handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

/// A function that we hold gets no driver. A card that brings its own driver in its option ROM keeps it.
void ClaimNetworkCards() {
  for (EFI_HANDLE function : HandlesWith(EFI_PCI_IO_PROTOCOL::kGuid)) {
    auto* pci = ProtocolOn<EFI_PCI_IO_PROTOCOL>(function);
    uint32_t classCode = 0;
    pci->ReadConfiguration(pci, EFI_PCI_IO_PROTOCOL::kWidth32, kClassRegister, 1, &classCode);
    if (classCode >> 24 != kNetworkClass || pci->RomSize != 0) continue;
    Hold(function, EFI_PCI_IO_PROTOCOL::kGuid);
  }
}

/// Such a card's driver has its own way to boot. Holding the interface that it offers keeps the platform's
/// network stack off the card.
void ClaimNetworkInterfaces() {
  for (EFI_HANDLE interface : HandlesWith(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid))
    Hold(interface, EFI_SIMPLE_NETWORK_PROTOCOL::kGuid);
}

/// Setup counts the cards by a protocol that the platform no longer has.
void MarkNetworkCards() {
  for (EFI_HANDLE card : HandlesWith(EFI_IP4_PROTOCOL::kServiceBinding)) {
    if (!IsInstalledOn(card, EFI_IP4_CONFIG_PROTOCOL_GUID))
      // Only a marker for loaders that look for the old protocol; the network works without it.
      (void)InstallProtocol(EFI_IP4_CONFIG_PROTOCOL_GUID, nullptr, &card);
  }
}

}  // namespace

EFI_STATUS InstallNetwork() {
  if (ReadAt<uint8_t>(kNetworkStackVar.Read()) == 1) {
    gNewDevices = Event::OnProtocol(EFI_IP4_PROTOCOL::kServiceBinding, MarkNetworkCards);
    gNewSession = Event::OnProtocol(PPPOE_SESSION_DATA::kGuid, CarryIpOverPppoe);
  } else {
    gNewDevices = Event::OnProtocol(EFI_PCI_IO_PROTOCOL::kGuid, ClaimNetworkCards);
    gNewInterfaces = Event::OnProtocol(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid, ClaimNetworkInterfaces);
  }
  return gNewDevices ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace board
