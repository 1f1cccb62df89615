// Fits the platform's on-screen keyboard into the view tree. It draws into a view in place of the display, and reads
// the pointer only while that is over it. Setup works without one.
#pragma once

#include "platform/contracts/pointer.h"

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

/// A driver's callback waits for a key that it reads from the console: one turn of the pointer on the keyboard, which
/// the first puts up beside what the driver has drawn. False while setup is not on the screen or has no keyboard.
bool LendKeyboardToDriver();
/// The driver has returned: the keyboard goes, unless an edit box had it up, and the page is drawn again.
void TakeKeyboardFromDriver();

/// Another page has come to the front. The keyboard is put away for a dialog, and comes back over the next page.
void KeepKeyboardWithPage(bool isDialog);

}  // namespace frontend
