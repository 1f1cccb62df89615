#pragma once

#include "engine/core/input.h"

namespace engine {

using ActionCode = Action::Code;

/// One key, pointer event or batch of timer ticks, as the text-mode classes are offered it.
class Input {
 public:
  Input() = default;
  // NOLINTBEGIN(google-explicit-constructor)
  Input(const KEY_RECORD& key) : value_(key) {}
  Input(const KeyChord& key) : value_(KEY_RECORD{{{key.scanCode, key.character}, {key.shiftState, 0}}}) {}
  Input(Action::Pointer pointer) : value_(pointer) {}
  Input(Action::Ticks ticks) : value_(ticks) {}
  // NOLINTEND(google-explicit-constructor)

  /// Consumes the source's next input, which is empty when none came.
  static Input Next(Action& source);
  /// Consumes inputs until one is a key. Without a keyboard that is Escape, so that no box waits for ever.
  static Input NextKey(Action& source);

  // Each is null for an input of another kind.
  const KEY_RECORD* Key() const { return std::get_if<KEY_RECORD>(&value_); }
  const Action::Pointer* Pointer() const { return std::get_if<Action::Pointer>(&value_); }
  bool IsTick() const { return std::holds_alternative<Action::Ticks>(value_); }

  /// What the hooks make of the key or pointer event.
  ActionCode Code() const;
  ActionCode KeyCode() const { return Key() ? Code() : ActionCode::None; }
  char16_t Character() const { return Key() ? Key()->Key.UnicodeChar : CHAR_NULL; }
  /// A lock key, or a modifier on its own.
  bool IsInertKey() const;

 private:
  decltype(Action::input) value_;
};

}  // namespace engine
