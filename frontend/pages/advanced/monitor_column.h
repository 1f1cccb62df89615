// The readings at the right edge of Advanced Mode.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

void BuildHardwareMonitorPanel(ITEM_NODE& frame);

}  // namespace frontend
