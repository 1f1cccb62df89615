#include "engine/forms/controls/hot_keys.h"

#include "platform/algorithm.h"

namespace engine {

bool IsSetupHotKey(const EFI_KEY_DATA& key) {
  return FindIf(kSetupHotKeys, [&](const HOT_KEY_ENTRY& row) { return row.key.Matches(key); }) != nullptr;
}

void DispatchHotKey(const EFI_KEY_DATA& key) {
  for (const HOT_KEY_ENTRY& row : kSetupHotKeys) {
    if (gFrontEnd && row.key.Matches(key)) gFrontEnd->OnHotKey(row.command);
  }
}

}  // namespace engine
