// What Advanced Mode and the dashboard have in common: the bar at the top, and the looks of the one at the bottom.
#pragma once

#include "frontend/items/item.h"
#include "frontend/items/shared_styles.h"

namespace frontend {

/// A page may add buttons of its own to `Tools`.
enum class BarKey { Logo, Version, TopBar, ClockArea, Clock, ClockDivider, Tools, Language, BottomBar, Divider };

inline constexpr auto kModeTitleBox = Box(105, 14, 360, 19);

inline constexpr auto kBarStyles =
    Styles(Style(BarKey::Logo, style::kLogo),
           Style(BarKey::Version, At(0, 744), Width(theme::kScreenWidth), style::kCaption, style::kCentered),
           Style(BarKey::TopBar, Box(0, 0, theme::kScreenWidth, 80)), Style(BarKey::ClockArea, Box(18, 40, 170, 36)),
           Style(BarKey::Clock, style::kClock), Style(BarKey::ClockDivider, At(198, 45), style::kDivider),
           Style(BarKey::Tools, Box(216, 44, 800, 26), Set(Prop::ItemSpacing, 24), Set(Prop::PassAtEnds)),
           Style(BarKey::Language, style::kBarButton, Icon(Img::LanguageIcon, Img::LanguageIconActive)),
           Style(BarKey::BottomBar, Box(0, 708, theme::kScreenWidth, 29),
                 Set(Prop::FlowDirection, ui::FlowDirection::FromBottomRight)),
           Style(BarKey::Divider, style::kDivider));

/// The logo, the clock, the language and the version line. `styles` starts with `kBarStyles`.
void AppendTopBar(ITEM_NODE& page, StyleTable styles);

}  // namespace frontend
