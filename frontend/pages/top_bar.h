// What Advanced Mode and the dashboard have in common: the bar at the top, and the looks of the one at the bottom.
#pragma once

#include "frontend/items/item.h"
#include "frontend/items/shared_styles.h"

namespace frontend {

/// A page may add buttons of its own to `Tools`.
enum class BarKey {
  Logo,
  TitleRule,
  Title,
  Product,
  Mode,
  Version,
  TopBar,
  ClockArea,
  Clock,
  ClockDivider,
  Tools,
  Language,
  BottomBar,
  Divider
};

inline constexpr auto kBarStyles =
    Styles(Style(BarKey::Logo, style::kLogo), Style(BarKey::TitleRule, Box(105, 15, 1, 14), Fill(theme::kOutline)),
           // The space after the product's name, and a little more.
           Style(BarKey::Title, Box(122, 13, 480, 22), Set(Prop::ItemSpacing, 10)),
           Style(BarKey::Product, Set(Prop::AutoWidth), style::kAutoHeight, Text(theme::kBrandFont, theme::kSoftText)),
           Style(BarKey::Mode, Set(Prop::AutoWidth), style::kAutoHeight, Text(theme::kBrandFont, theme::kAccent)),
           Style(BarKey::Version, At(0, 744), Width(theme::kScreenWidth), style::kCaption, style::kCentered),
           Style(BarKey::TopBar, Box(0, 0, theme::kScreenWidth, 80)), Style(BarKey::ClockArea, Box(18, 40, 170, 36)),
           Style(BarKey::Clock, style::kClock), Style(BarKey::ClockDivider, At(198, 45), style::kDivider),
           Style(BarKey::Tools, Box(216, 44, 800, 26), Set(Prop::ItemSpacing, 24), Set(Prop::PassAtEnds)),
           Style(BarKey::Language, style::kBarButton, Icon(Img::LanguageIcon, Img::LanguageIconActive)),
           Style(BarKey::BottomBar, Box(0, 708, theme::kScreenWidth, 29),
                 Set(Prop::FlowDirection, ui::FlowDirection::FromBottomRight)),
           Style(BarKey::Divider, style::kDivider));

/// The logo, the product and `mode`, the clock, the language and the version line. `styles` starts with
/// `kBarStyles`.
void AppendTopBar(ITEM_NODE& page, SetupString mode, StyleTable styles);

}  // namespace frontend
