// The input of the engine's text-mode boxes and controls.
#pragma once

#include <variant>

#include "platform/event.h"
#include "platform/keyboard.h"

namespace engine {

/// Waits up to 50 ms for a key, and drops the keys behind it. Works at any task priority.
[[nodiscard]] EFI_STATUS ReadKeyWithTimeout(KEY_RECORD& key);

/// Holds one input at a time: a key, the timer ticks since the last ones, or a pointer event.
class Action {
 public:
  /// What an input means, as the key and pointer hooks decide.
  enum class Code : uint32_t {
    None = 0,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Next,
    Previous,
    Select,
    Increase,
    Decrease,
    Backspace,
    Escape,
    Letter,
    Digit,
    HelpUp,
    HelpDown,
    Home,
    End,
    PointerSelect,
    PointerDrag,
    PointerOther,
    Space = 24,
  };

  struct Ticks {
    uint32_t count;
  };
  struct Pointer {
    uint32_t row, column, kind;
  };

  Action();
  Action(const Action&) = delete;

  /// Fetches the next input unless one is still pending. `EFI_UNSUPPORTED` when none came.
  [[nodiscard]] EFI_STATUS GetAction();
  /// Whoever consumes an input clears it.
  void ClearAction() { input = {}; }

  const KEY_RECORD* Key() const { return std::get_if<KEY_RECORD>(&input); }

  std::variant<std::monostate, KEY_RECORD, Ticks, Pointer> input;

 private:
  uint32_t pendingTicks_ = 0;
  Event timer_;
};

}  // namespace engine
