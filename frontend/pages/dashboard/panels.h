// The parts of the dashboard. Each adds its items to the page once, and reads them anew whenever the page is shown.
#pragma once

#include "frontend/items/item.h"
#include "frontend/items/shared_styles.h"

namespace frontend {

// The board, its memory and drives, and the memory profile.
void BuildSystemPanels(ITEM_NODE& page);
/// After the defaults were loaded the profile shows as disabled, whatever the platform still says.
void RefreshMemoryProfileItem(ITEM_NODE& page, bool forceDisabled);

// The live readings and the fans. These need the page's widgets.
void BuildMonitorPanels(ITEM_NODE& page);
void ShowAllReadings(ITEM_NODE& page);
/// Reads one sensor, as each may be slow.
void OnDashboardTick(ITEM_NODE& page);
void UpdateFanSpinners(ITEM_NODE& page, bool spin);
void ShowFanGraph(ITEM_NODE& page);

// The right-hand column.
ITEM_NODE& BuildTuningPanel(ITEM_NODE& column);
void ShowTuningMode(ITEM_NODE& page);
/// "Switch all" lets the list grow over the tuning panel.
void BuildBootPanel(ITEM_NODE& column, ITEM_NODE& tuningPanel);
void BuildBootPriorityItems(ITEM_NODE& page);

inline constexpr int kColumnWidth = 289, kColumnMargin = 12, kColumnInner = kColumnWidth - 2 * kColumnMargin;
inline constexpr int kTuningHeight = 230;

inline constexpr auto kWideButton =
    Join(style::kButton, Width(kColumnInner), Pictures(Img::WideButton, Img::WideButtonHover, Img::WideButtonFocused));

}  // namespace frontend
