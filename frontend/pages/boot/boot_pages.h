// The two pages behind the front page's tiles. Leaving either leads back to it.
#pragma once

namespace frontend {

/// The entries of "BootOrder", to be dragged into a new order. It is stored when the user confirms leaving.
void ShowBootOrderPage();

/// Every boot entry; choosing one boots it.
void ShowBbsMenuPage();

}  // namespace frontend
