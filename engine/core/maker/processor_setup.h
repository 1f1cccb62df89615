// The processor's own setup variable, which three processor families keep beside the board's.
#pragma once

#include <span>

#include "platform/memory.h"

namespace engine {

/// A copy of the variable's cache entry, taken as the graphical setup starts on a processor of that family.
struct ProcessorSetupCopy {
  Buffer value;
  bool kept = false;
};

std::span<const ProcessorSetupCopy> ProcessorSetupCopies();

/// One handler for each family, by its place in `ProcessorSetupCopies`.
template <size_t family>
void KeepCpuSetupCopy();

/// Reads the variable before a reset, on the third family alone.
void ReadCpuVendorSetup();

}  // namespace engine
