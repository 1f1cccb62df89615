// What the controls of the forms show. These are the sources of items whose descriptor has a control.
#pragma once

#include "engine/forms/options.h"
#include "frontend/items/item.h"

namespace frontend {

std::u16string PromptOf(const engine::CONTROL_RECORD& control);
std::u16string HelpOf(const engine::CONTROL_RECORD& control);
std::u16string TitleOf(const engine::PAGE_RECORD& page);

/// A one-of that always shows its first option, and deletes the boot or driver option that is chosen from the others.
bool IsDeleteMenu(const engine::CONTROL_RECORD& control);
/// The options that can be chosen now. A delete menu that has only its first gets the others here.
engine::IfrOptions OptionsOf(const engine::CONTROL_RECORD& control);

/// How a numeric question is shown; a question of any other opcode counts as hexadecimal.
ui::NumberDisplay DisplayOf(const engine::CONTROL_RECORD& control);
/// The integer kind that fits a numeric question's width and display.
ValueKind NumberKindOf(const engine::CONTROL_RECORD& control);

/// A one-of whose value matches no option is repaired in the cache, so that what is shown is what will be saved.
ControlValue GetItemValue(ITEM_NODE& item);
ItemData BuildItemData(ITEM_NODE& item);
ItemState ComputeItemState(ITEM_NODE& item);

}  // namespace frontend
