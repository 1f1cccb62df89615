// The rows of an Advanced Mode page: a prompt, and a widget for the value.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

/// Adds a control's row to a list: none for a control that shows nothing, and one for each element of a special list.
void AppendControlRows(ITEM_NODE& list, engine::CONTROL_RECORD& control);

/// Adds the row with the way back.
void BuildSubPageHeader(ITEM_NODE& list, PAGE_WIDGET_RECORD::ValueSource path, ItemHandler back);

/// Once a second: asks the drivers for the values that they want refreshed. True when one was due.
bool RefreshTimedItems(ITEM_NODE& list);

}  // namespace frontend
