// Choosing the language of setup.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

/// Opens the list of languages below a button.
void ShowLanguagePopup(ITEM_NODE& button);

/// To be called when the cached language may have changed: redraws the page in it.
void FollowLanguageSetting();

}  // namespace frontend
