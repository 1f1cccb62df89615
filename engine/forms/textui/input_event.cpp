#include "engine/forms/textui/input_event.h"

#include "engine/core/hooks.h"

namespace engine {

Input Input::Next(Action& source) {
  // None that came leaves the input empty, which is what is handed on.
  (void)source.GetAction();
  Input input;
  input.value_ = source.input;
  source.ClearAction();
  return input;
}

Input Input::NextKey(Action& source) {
  while (ConsoleKeyCodeInput()) {
    if (const Input input = Next(source); input.Key()) return input;
  }
  return ScanKey(SCAN_ESC);
}

ActionCode Input::Code() const {
  if (Key()) return HookMapKeyToAction(*Key());
  return Pointer() ? HookMapMouseToAction(Pointer()) : ActionCode::None;
}

bool Input::IsInertKey() const {
  const KEY_RECORD* key = Key();
  if (!key) return false;
  if (key->Id == KeyId::CapsLock || key->Id == KeyId::NumLock || key->Id == KeyId::ScrollLock) return true;
  return key->Key.ScanCode == SCAN_NULL && key->Key.UnicodeChar == CHAR_NULL;
}

}  // namespace engine
