#include "board/network/network.h"

#include "board/network/pppoe_tunnel.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/pci.h"
#include "platform/vendor/board_variables.h"

namespace board {
namespace {

constexpr uint32_t kClassRegister = 0x08;
constexpr uint32_t kNetworkClass = 0x02;

Event gNewDevices, gNewSession;

/// A function that we hold gets no driver.
void ClaimNetworkCards() {
  for (EFI_HANDLE function : HandlesWith(EFI_PCI_IO_PROTOCOL::kGuid)) {
    auto* pci = ProtocolOn<EFI_PCI_IO_PROTOCOL>(function);
    uint32_t classCode = 0;
    pci->ReadConfiguration(pci, EFI_PCI_IO_PROTOCOL::kWidth32, kClassRegister, 1, &classCode);
    if (classCode >> 24 != kNetworkClass) continue;
    void* held = nullptr;
    gBS->OpenProtocol(function, &EFI_PCI_IO_PROTOCOL::kGuid, &held, gImageHandle, function,
                      EFI_OPEN_PROTOCOL_BY_DRIVER);
  }
}

/// Setup counts the cards by a protocol that the platform no longer has.
void MarkNetworkCards() {
  for (EFI_HANDLE card : HandlesWith(EFI_IP4_PROTOCOL::kServiceBinding)) {
    if (!IsInstalledOn(card, EFI_IP4_CONFIG_PROTOCOL_GUID))
      InstallProtocol(EFI_IP4_CONFIG_PROTOCOL_GUID, nullptr, &card);
  }
}

}  // namespace

EFI_STATUS InstallNetwork() {
  if (ReadAt<uint8_t>(kNetworkStackVar.Read()) == 1) {
    gNewDevices = Event::OnProtocol(EFI_IP4_PROTOCOL::kServiceBinding, MarkNetworkCards);
    gNewSession = Event::OnProtocol(PPPOE_SESSION_DATA::kGuid, CarryIpOverPppoe);
  } else {
    gNewDevices = Event::OnProtocol(EFI_PCI_IO_PROTOCOL::kGuid, ClaimNetworkCards);
  }
  return gNewDevices ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace board
