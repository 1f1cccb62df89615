#pragma once

#include "engine/core/maker/setup_service.h"
#include "platform/contracts/board_variables.h"

namespace frontend {

/// The cached value of a setup variable, to be read and changed in place. Null when the model has no such variable, or
/// it is too short.
template <PlainData Layout>
Layout* CachedSettings(const Variable& variable) {
  const MutableBytes value = engine::FindCachedVariable(variable.name, variable.guid).value_or(MutableBytes());
  return value.size() >= sizeof(Layout) ? reinterpret_cast<Layout*>(value.data()) : nullptr;
}

/// The same for one byte of "Setup"; null for a place beyond it.
inline uint8_t* CachedSetupByte(size_t position) {
  auto* setup = CachedSettings<std::array<uint8_t, kSetupVariableSize>>(kSetupVariable);
  return setup && position < setup->size() ? &(*setup)[position] : nullptr;
}

}  // namespace frontend
