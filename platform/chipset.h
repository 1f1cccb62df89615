// The configuration space of the PCI functions, and the registers of the processor that lie behind it.
#pragma once

#include <optional>

#include "platform/uefi/pci.h"

namespace chipset {

struct PciFunction {
  uint8_t bus = 0, device = 0, function = 0;

  constexpr uint32_t Address(uint32_t offset) const { return bus << 20 | device << 15 | function << 12 | offset; }
  bool operator==(const PciFunction&) const = default;
};

std::optional<PciFunction> LocationOf(EFI_PCI_IO_PROTOCOL& function);

/// All ones where nothing answers.
uint32_t Read32(uint32_t address);
uint8_t Read8(uint32_t address);
void Write32(uint32_t address, uint32_t value);

/// A register of the system-management network, through the host bridge's window.
uint32_t ReadManagementRegister(uint32_t address);

inline constexpr uint32_t kProcessorLeaf = 0x80000001;

struct Processor {
  uint32_t signature;  ///< Family, model and stepping.
  uint8_t package;
};
Processor IdentifyProcessor();

/// The older memory controller, which shows one of its two channels at a time.
namespace dct {
inline constexpr uint32_t kSelect = PciFunction{0, 0x18, 1}.Address(0x10C);
inline constexpr uint32_t kSelectBits = 0x7;
inline constexpr PciFunction kChannel{0, 0x18, 2};
inline constexpr uint32_t kChipSelects[] = {kChannel.Address(0x40), kChannel.Address(0x48)};
/// The window to the registers of the physical interface.
inline constexpr uint32_t kIndex = kChannel.Address(0x98), kData = kChannel.Address(0x9C);
inline constexpr uint32_t kDataReady = 1U << 31;
}  // namespace dct

}  // namespace chipset
