// Jy Mode: the board at a glance, with the few settings that most people want.
#pragma once

#include "frontend/features.h"

namespace frontend {

extern const Feature kDashboard;

/// Makes the dashboard the current page, with everything on it read anew.
void RefreshDashboard();
/// Whether it is the page in front.
bool IsDashboardShown();

/// From the dashboard to Advanced Mode, or back.
void ToggleJyMode();

/// To be called when the fan settings have changed.
void UpdateDashboardFanGraph();

}  // namespace frontend
