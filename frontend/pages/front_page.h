// The start page: five tiles, which the user may drag into another order.
#pragma once

#include "frontend/features.h"

namespace frontend {

/// Stores the order of the tiles with the settings.
extern const Feature kFrontPage;

/// Makes it the current page.
void ShowFrontPage();

}  // namespace frontend
