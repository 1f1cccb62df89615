// All that the toolkit asks of the program above it, which fills `Hooks` before it runs a loop.
#pragma once

#include <string>

#include "platform/contracts/key_code_input.h"
#include "ui/input.h"

namespace ui {

enum class KeyboardLayout { Numbers = 1, Full = 3 };

/// The words that controls show of their own accord.
enum class ControlWord { On, Off, Set, Cancel };

struct ApplicationHooks {
  Action (*mapKeyToAction)(const KEY_RECORD& key) = [](const KEY_RECORD&) { return Action::None; };

  /// Runs in each turn of the main loop, never of a modal one: the place to show a page whose items have changed and
  /// to work off the notifications of forms packages.
  void (*onMainTurn)() = [] {};

  /// An edit box refused a number. Shows "Invalid Input Range", then the page that holds the box with the focus on it.
  void (*reportInvalidRange)(void* userData) = [](void*) {};

  /// In the user's language; 0 is Sunday. Empty leaves the clock its English names.
  std::u16string (*weekdayName)(unsigned day) = [](unsigned) { return std::u16string(); };
  /// In the user's language. Empty leaves the control its English word.
  std::u16string (*controlWord)(ControlWord word) = [](ControlWord) { return std::u16string(); };
  /// In the user's language: what a fan curve's point stands for. Empty leaves the chart its English text.
  std::u16string (*fanPointText)(int degrees, int percent) = [](int, int) { return std::u16string(); };

  /// An edit box was clicked: puts up the on-screen keyboard.
  void (*offerKeyboard)(KeyboardLayout layout) = [](KeyboardLayout) {};
  /// Takes down a keyboard that was put up for an edit box, and tells whether there was one.
  bool (*hideKeyboard)() = [] { return false; };
  bool (*isPointerOnKeyboard)() = [] { return false; };
};

inline ApplicationHooks Hooks;

/// A control's own word in the user's language, else in `english`.
inline std::u16string WordOf(ControlWord word, std::u16string_view english) {
  std::u16string text = Hooks.controlWord(word);
  return text.empty() ? std::u16string(english) : text;
}

}  // namespace ui
