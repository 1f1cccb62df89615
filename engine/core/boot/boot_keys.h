// The Key#### variables: keys that boot an option straight from POST.
#pragma once

#include "platform/keyboard.h"
#include "platform/variable.h"

namespace engine {

struct BOOT_HOT_KEY {
  KeyChord key;
  uint16_t bootOption;
};

inline std::vector<BOOT_HOT_KEY> BootHotKeys;
/// The option whose key was pressed.
inline std::optional<uint16_t> HotKeyBootOption;

/// Nothing for a malformed value, a sequence of keys, or an option that has changed since the key was bound to it.
std::optional<BOOT_HOT_KEY> KeyOptionToHotKey(Bytes value);

void LoadBootHotKeys(std::span<const VariableName> variables);
/// Loads the keys and announces in "BootOptionSupport" that they are honoured.
void ScanBootKeyOptions();

[[nodiscard]] EFI_STATUS LaunchHotKeyBootOption();

}  // namespace engine
