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

/// In an order of an ordered list, an element that no option has stands at its place beyond this.
inline constexpr uint16_t kUnlistedElement = 0x8000;
/// Each element's option, from the first element up to the first that is 0.
ui::ItemOrder ListOrderOf(const engine::CONTROL_RECORD& control);
/// The elements in that order, with zeros after them.
std::vector<uint8_t> ListBytesOf(const engine::CONTROL_RECORD& control, const ui::ItemOrder& order);

/// How a numeric question is shown; a question of any other opcode counts as hexadecimal.
ui::NumberDisplay DisplayOf(const engine::CONTROL_RECORD& control);
/// The integer kind that fits a numeric question's width and display.
ValueKind NumberKindOf(const engine::CONTROL_RECORD& control);

/// A one-of whose value matches no option gives the position after its last.
ControlValue GetItemValue(ITEM_NODE& item);
ItemData BuildItemData(ITEM_NODE& item);
ItemState ComputeItemState(ITEM_NODE& item);

}  // namespace frontend
