// The dashboard's menu for booting one entry at once.
#pragma once

namespace frontend {

void ShowBootMenuPopup();
/// The same, where the board allows the key.
void OnBootMenuKey();

}  // namespace frontend
