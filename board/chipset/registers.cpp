#include "board/chipset/chipset.h"
#include "board/chipset/memory_controller.h"
#include "board/chipset/operating_point.h"
#include "platform/contracts/chipset_access.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr uint32_t kOffsetBits = 0xFFF, kNoDevice = UINT32_MAX;
/// A desktop processor with the older memory controller, and its SATA controller at 0:11.0.
constexpr uint32_t kSignature = 0x660F51, kPackage = 2U << 28;

uint32_t gSelectedChannel = 0, gInterfaceIndex = 0;

/// Both channels are filled, and trained alike.
uint32_t ReadChannelRegister(uint32_t address) {
  constexpr uint32_t kTerminationIndex = 0x10041, kChipSelectEnabled = 1;
  const OC_SETTINGS& now = OperatingPoint();
  switch (address) {
    case dct::kChipSelects[0]: return kChipSelectEnabled;
    case dct::kIndex: return gInterfaceIndex | dct::kDataReady;
    case dct::kData: return gInterfaceIndex == kTerminationIndex ? now.Termination : 0;
    case dct::kChannel.Address(0x094): return (now.CommandRate > 1) << 20;
    case dct::kChannel.Address(0x200):
      return now.RasActive << 24 | now.RasPrecharge << 16 | now.RasToCas << 8 | now.CasLatency;
    case dct::kChannel.Address(0x204): return now.RowCycle;
    case dct::kChannel.Address(0x20C): return now.WriteToRead << 8;
    case dct::kChannel.Address(0x22C): return now.WriteRecovery;
    default: return 0;
  }
}

uint32_t ReadRealFunction(uint32_t address) {
  const uint32_t offset = address & kOffsetBits;
  for (EFI_HANDLE handle : HandlesWith(EFI_PCI_IO_PROTOCOL::kGuid)) {
    auto* pci = ProtocolOn<EFI_PCI_IO_PROTOCOL>(handle);
    const auto place = chipset::LocationOf(*pci);
    if (!place || place->Address(offset) != address) continue;
    uint32_t value = 0;
    return EFI_ERROR(pci->ReadConfiguration(pci, EFI_PCI_IO_PROTOCOL::kWidth32, offset, 1, &value)) ? kNoDevice : value;
  }
  return kNoDevice;
}

uint32_t EFIAPI ReadConfiguration(uint32_t address) {
  if (address == dct::kSelect) return gSelectedChannel;
  return (address & ~kOffsetBits) == dct::kChannel.Address(0) ? ReadChannelRegister(address)
                                                              : ReadRealFunction(address);
}

void EFIAPI WriteConfiguration(uint32_t address, uint32_t value) {
  if (address == dct::kSelect) gSelectedChannel = value;
  if (address == dct::kIndex) gInterfaceIndex = value;
}

void EFIAPI Cpuid(uint32_t leaf, hardware::CpuidResult* result) {
  *result = hardware::Cpuid(leaf);
  if (leaf != chipset::kProcessorLeaf) return;
  result->eax = kSignature;
  result->ebx = kPackage;
}

CHIPSET_ACCESS_PROTOCOL gAccess{ReadConfiguration, WriteConfiguration, Cpuid};

}  // namespace

EFI_STATUS InstallChipsetRegisters() { return InstallProtocol(gAccess); }

}  // namespace board
