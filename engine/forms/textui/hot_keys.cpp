#include "engine/forms/textui/hot_keys.h"

#include "platform/algorithm.h"

namespace engine {

bool IsSetupHotKey(const EFI_KEY_DATA& key) {
  return FindIf(kSetupHotKeys, [&](const HOT_KEY_ENTRY& row) { return row.key.Matches(key); }) != nullptr;
}

void DispatchHotKey(const EFI_KEY_DATA& key) {
  // A command can run a loop of its own, which reads further keys into the very record that `key` may refer to.
  const EFI_KEY_DATA pressed = key;
  for (const HOT_KEY_ENTRY& row : kSetupHotKeys) {
    if (gFrontEnd && row.key.Matches(pressed)) gFrontEnd->OnHotKey(row.command);
  }
}

}  // namespace engine
