// What surrounds the pages of Advanced Mode: the bars, the help line and the hardware monitor.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

/// The items of the frame that are filled as the user moves about, and the items that they are filled with.
enum class FrameKey { TabBar, Tab, PageArea, Content, RowList, HelpLine };

ItemRef BuildAdvancedModeFrame();
StyleTable AdvancedFrameStyles();

// The frame's and the rows' way back to whoever shows the pages.
void OnRowFocus(ITEM_NODE& row, ui::ControlEvent& event);
void OnAdvancedEscape();
void OnAdvancedTick();

}  // namespace frontend
