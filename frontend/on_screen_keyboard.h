// Fits the platform's on-screen keyboard into the view tree. It draws into a view in place of the display, and reads
// the pointer only while that is over it. Setup works without one.
#pragma once

#include "platform/vendor/pointer.h"

namespace frontend {

/// While one lives, a click into an edit box puts the keyboard up.
class KeyboardOverlay {
 public:
  explicit KeyboardOverlay(POINTER_PROTOCOL& pointer);
  KeyboardOverlay(const KeyboardOverlay&) = delete;
  ~KeyboardOverlay();
};

/// Whether the buttons at this point are the keyboard's. It also lends the keyboard the pointer, or takes it back.
bool OnScreenKeyboardClaimsPoint(int x, int y);

/// Another page has come to the front. The keyboard is put away for a dialog, and comes back over the next page.
void KeepKeyboardWithPage(bool isDialog);

}  // namespace frontend
