// From the end of POST to a running loader: the wait for hot keys, setup, "BootNext" and "BootOrder".
#pragma once

#include <optional>

#include "platform/contracts/engine_variables.h"
#include "platform/contracts/post_manager.h"
#include "platform/event.h"

namespace engine {

struct BootFlow {
  BootFlowState state = BootFlowState::Started;
  BootFlowValue value = BootFlowValue::None;
  bool setupRequested = false;
  /// Setup opens again whenever it is left, and nothing may be booted from it.
  bool stayInSetup = false;
  bool inSetup = false;
  bool postMessagesAllowed = true;
  /// How many calls of `RunBootFlow` are running.
  size_t depth = 0;
  /// A board maker's timer, which is closed before anything is started.
  Event bootTimer;

  bool HasRequest() const { return setupRequested || value != BootFlowValue::None; }
};

inline BootFlow gBoot;

/// The page that setup opens first, when a boot-flow request named one.
inline std::optional<uint16_t> SetupEntryPage;

/// Returns only from a fast boot, or when it was called from inside itself; it then opens setup once.
[[nodiscard]] EFI_STATUS RunBootFlow();

/// Has setup start with the boot menu, unless only the user password is known.
[[nodiscard]] EFI_STATUS RequestBootMenu();

/// The stored "BootFlow".
BootFlowValue ReadBootFlowVariable();

}  // namespace engine
