// The configuration space of the PCI functions, and the processor's identity.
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

inline constexpr uint32_t kProcessorLeaf = 0x80000001;

struct Processor {
  uint32_t signature;  ///< Family, model and stepping.
  uint8_t package;
};
Processor IdentifyProcessor();

}  // namespace chipset
