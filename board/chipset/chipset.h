// The processor, memory and chipset of the reference board, none of which the machine beneath it has.
#pragma once

#include "platform/uefi/base.h"

namespace board {

/// The memory controller's registers and the processor's identity. Every other PCI function is the machine's own.
[[nodiscard]] EFI_STATUS InstallChipsetRegisters();

/// The protocols that describe the processor and the memory modules.
[[nodiscard]] EFI_STATUS InstallSystemInformation();

/// The values that the memory controller runs with.
[[nodiscard]] EFI_STATUS InstallMemoryTimings();

/// How the SATA connectors are wired.
[[nodiscard]] EFI_STATUS InstallSataConnectors();

/// Which family the processor is of, where setup must know it.
[[nodiscard]] EFI_STATUS InstallProcessorFamily();

/// The switch that sends the legacy region to DRAM.
[[nodiscard]] EFI_STATUS InstallLegacyRegion();

}  // namespace board
