// What the controls of the forms show. These are the sources of items whose descriptor has a control.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

std::u16string PromptOf(const engine::CONTROL_RECORD& control);
std::u16string HelpOf(const engine::CONTROL_RECORD& control);
std::u16string TitleOf(const engine::PAGE_RECORD& page);

/// How a numeric question is shown; a question of any other opcode counts as hexadecimal.
ui::NumberDisplay DisplayOf(const engine::CONTROL_RECORD& control);
/// The integer kind that fits a numeric question's width and display.
ValueKind NumberKindOf(const engine::CONTROL_RECORD& control);

/// A one-of whose value matches no option is repaired in the cache, so that what is shown is what will be saved.
ControlValue GetItemValue(ITEM_NODE& item);
ItemData BuildItemData(ITEM_NODE& item);
ItemState ComputeItemState(ITEM_NODE& item);

}  // namespace frontend
