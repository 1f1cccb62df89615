// The mouse on the keyboard controller's second port. What it reports goes to the tracker.
#pragma once

namespace board {

void AttachPs2Mouse();
/// Leaves the mouse silent: a byte of its that nobody reads would block the keyboard.
void DetachPs2Mouse();

}  // namespace board
