// From what a widget reports to the handlers of its item.
#pragma once

#include "ui/controls/control_event.h"

namespace frontend {

/// The callback of every widget; the user data is its item.
void OnItemEvent(void* userData, ui::ControlEvent& event);

void HideTooltip();

}  // namespace frontend
