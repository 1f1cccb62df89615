// The board's settings that concern the front end itself.
#pragma once

namespace frontend {

bool StartsInDashboard();
bool IsTabTransitionEnabled();

}  // namespace frontend
