// What a control tells its owner.
#pragma once

#include <functional>

#include "ui/controls/value.h"

namespace ui {

/// A key that a page container or a masked edit box hands to its owner comes under the number of its action, so
/// codes without a name here occur too.
enum class EventCode : uint32_t {
  RowFocus = 3,         ///< The focus entered a flow container (no value) or left it (a value).
  Activated = 9,        ///< With the new value, where there is one.
  Backspace = 12,       ///< A masked edit box lost its last character.
  Dismissed = 13,       ///< Escape, or a release outside a list.
  Tick = 23,            ///< A page's timer (no value), or a picker's `PickerNotice`.
  FocusGained = 26,     ///< Buttons; the value is 1.
  FocusLost = 27,       ///< Buttons; the value is 0.
  PointerEntered = 28,  ///< Switches and notifying buttons; the value is 0.
  PointerLeft = 29,     ///< The value is 1.
  ItemFocused = 30,     ///< A setup page: `item` is the user data of the control that took the focus.
  Editing = 31,         ///< An edit box is about to change its text.
  LabelClicked = 32,
};

enum class PickerNotice : uint64_t { Opened = 3001, Closed = 3002 };

/// The value with which an icon-text button is activated.
enum class EntryRequest : uint64_t { Remove = 0, Open = 3 };

/// The owner of a masked edit box puts this, or 0, in place of a character that it does not accept.
inline constexpr char16_t kRefusedCharacter = 0x2000;

struct ControlEvent {
  EventCode code;
  ControlValue value = {};
  void* item = nullptr;
  /// The key typed into a masked edit box. The owner may replace it.
  char16_t character = 0;
  /// The owner of a page container sets it when it has used the key.
  bool handled = false;
};

/// The control stays alive until its callback has returned, whatever the callback destroys.
using ControlCallback = std::function<void(void* userData, ControlEvent& event)>;

}  // namespace ui
