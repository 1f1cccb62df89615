#include "engine/core/hooks.h"

#include "engine/core/maker/handlers.h"

namespace engine {

uint8_t InvokeHookOrBytes() {
  uint8_t result = 0;
  ForEachHandler(kHookTable.flags, Hook::PostPassword, PromptPostPassword, [&](auto* handler) { result |= handler(); });
  return result;
}

void HookPollKeys() { InvokeHook(Hook::PollKeys, PollPostKeys); }

Action::Code HookMapKeyToAction(const KEY_RECORD& key) {
  return InvokeHookWithResult(kHookTable.key, Hook::MapKey, ClassifyKey, key);
}

Action::Code HookMapMouseToAction(const Action::Pointer* event) {
  return InvokeHookWithResult(kHookTable.pointer, Hook::MapPointer, MapDeviceClass, event);
}

ColorScheme HookGetColorScheme() {
  ColorScheme colors{};
  InvokeHookWithArgs(kHookTable.colors, Hook::ColorScheme, GetSetupStateBytes, colors);
  return colors;
}

void HookApplyDefaults(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation) {
  InvokeHookWithArgs(kHookTable.defaults, Hook::ApplyDefaults, ApplyDefaultsHook, defaults, confirmation);
}

}  // namespace engine
