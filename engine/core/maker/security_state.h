// The state of the secure-boot keys and of the TPM, as the setup pages show it.
#pragma once

#include <array>

#include "platform/contracts/engine_variables.h"

namespace engine {

enum class KeyState : uint8_t { Missing, Present, Default, DefaultAndMore, KnownCertificate };

/// In the order dbx, dbt, dbr, db, KEK, PK.
using KeyStates = std::array<KeyState, 6>;

/// Nothing when the value is malformed.
std::optional<KeyState> ClassifyKeyVariable(Bytes value, Bytes factoryDefault);

/// Writes "SecureVarPresent", unless a key variable is malformed, and hands the state to the browser's copies.
void CheckSecureBootKeys();
void CopyTpmStateToSetup();

}  // namespace engine
