// USB mice and tablets. What they report goes to the tracker.
#pragma once

namespace board {

/// Starts listening to those that are not yet listened to.
void AttachUsbPointers();
void DetachUsbPointers();

}  // namespace board
