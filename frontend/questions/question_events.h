// Where what the user does to a row becomes a change of a setting, a call of its driver, or another page.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

/// The `OnActivate` of every item whose descriptor has a control.
void OnQuestionActivated(ITEM_NODE& item, ui::ControlEvent& event);

}  // namespace frontend
