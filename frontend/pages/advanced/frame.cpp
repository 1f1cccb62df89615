#include "frontend/pages/advanced/frame.h"

#include "frontend/hot_keys.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/monitor_column.h"
#include "frontend/pages/change_log.h"
#include "frontend/pages/clock_editor.h"
#include "frontend/pages/faq_card.h"
#include "frontend/pages/language_popup.h"
#include "frontend/session.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

enum class Key {
  Root,
  Ground,
  Logo,
  Title,
  Version,
  SetupArea,
  HelpIcon,
  TopBar,
  ClockArea,
  Clock,
  ClockDivider,
  Tools,
  Language,
  Favourites,
  Fans,
  HotKeys,
  BottomBar,
  LastModified,
  Dashboard,
  Faq,
  Divider,
};

template <engine::SetupHotKey kKey>
void Press() {
  OnHotKey(kKey);
}

// The panes come in the order in which Tab visits them.
constexpr PAGE_WIDGET_RECORD kFrame[] = {
    Page(Key::Root).StartIn(FrameKey::PageArea).OnDismiss(OnAdvancedEscape).OnTick(OnAdvancedTick),
    Image(Key::Ground),
    Image(Key::Logo).OnlyIf(ShowsBrandLogo),
    Image(Key::Title),
    Label(Key::Version, Str::Version),

    Widget(WidgetType::SetupPage, Key::SetupArea),
    HorizontalList(FrameKey::TabBar).In(Key::SetupArea),
    Image(Key::HelpIcon).In(Key::SetupArea),
    Label(FrameKey::HelpLine).In(Key::SetupArea),
    Page(FrameKey::PageArea).In(Key::SetupArea),

    Page(Key::TopBar),
    Page(Key::ClockArea).In(Key::TopBar),
    Widget(WidgetType::Clock, Key::Clock).In(Key::ClockArea).OnActivate(ShowDateTimeEditor),
    Image(Key::ClockDivider).In(Key::TopBar),
    HorizontalList(Key::Tools).In(Key::TopBar),
    Button(Key::Language, Str::LanguageName).In(Key::Tools).Tooltip(Str::LanguageTip).OnActivate(ShowLanguagePopup),
    Button(Key::Favourites, Str::FavouritesButton)
        .In(Key::Tools)
        .Tooltip(Str::FavouritesTip)
        .OnActivate(Press<engine::SetupHotKey::Favourites>),
    Button(Key::Fans, Str::FanControlButton).In(Key::Tools).OnActivate(Press<engine::SetupHotKey::FanControl>),
    Button(Key::HotKeys, Str::HotKeysButton)
        .In(Key::Tools)
        .Tooltip(Str::HotKeysTip)
        .OnActivate(Press<engine::SetupHotKey::Help>),

    Flow(Key::BottomBar),
    Button(Key::LastModified, Str::LastModifiedButton).In(Key::BottomBar).OnActivate(ShowLastModifiedPage),
    Image(Key::Divider).In(Key::BottomBar),
    Button(Key::Dashboard, Str::DashboardButton).In(Key::BottomBar).OnActivate(Press<engine::SetupHotKey::SwitchMode>),
    Image(Key::Divider).In(Key::BottomBar),
    FaqButton(Key::Faq).In(Key::BottomBar),
};

constexpr int kPageWidth = 837, kPageHeight = 466;

constexpr auto kFrameStyles = Styles(
    Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Panes)),
    Style(Key::Ground, style::kFullScreen, Picture(Img::AdvancedGround)), Style(Key::Logo, style::kLogo),
    Style(Key::Title, Box(105, 14, 360, 19), Picture(Img::AdvancedTitle)),
    Style(Key::Version, At(0, 744), Width(theme::kScreenWidth), style::kCaption, style::kCentered),

    Style(Key::SetupArea, Box(0, 81, kPageWidth, 607)),
    Style(FrameKey::TabBar, Box(24, 0, kPageWidth - 48, 29), Set(Prop::ItemSpacing, 32), Set(Prop::TracksActivePath)),
    Style(FrameKey::Tab, Size(200, 29), style::kControlText, Text(theme::kHeadingFont, theme::kSoftText),
          style::kMiddle, Set(Prop::FitTitle), Set(Prop::TextColorActivePath, theme::kAccent),
          Set(Prop::TextColorHover, theme::kText), Pictures(0, Img::TabHover, Img::TabCurrent),
          Set(Prop::ActivateOnFocus)),
    Style(FrameKey::PageArea, Box(0, 30, kPageWidth, kPageHeight), Set(Prop::ClipChildren)),
    Style(FrameKey::Content, Box(0, 0, kPageWidth, kPageHeight)), Style(FrameKey::RowList, Box(0, 5, kPageWidth, 456)),
    Style(Key::HelpIcon, Box(16, 514, 26, 26), Picture(Img::HelpIcon)),
    Style(FrameKey::HelpLine, Box(50, 518, 777, 86), Text(theme::kHelpFont, theme::kSoftText)),

    Style(Key::TopBar, Box(0, 0, theme::kScreenWidth, 80), Navigation(ui::NavigationMode::RowClosed)),
    Style(Key::ClockArea, Box(18, 40, 170, 36)), Style(Key::Clock, style::kClock),
    Style(Key::ClockDivider, At(198, 45), style::kDivider),
    Style(Key::Tools, Box(216, 44, 800, 26), Set(Prop::ItemSpacing, 24), Set(Prop::PassAtEnds)),
    Style(Key::Language, style::kBarButton, Icon(Img::LanguageIcon, Img::LanguageIconActive)),
    Style(Key::Favourites, style::kBarButton, Icon(Img::FavouritesIcon, Img::FavouritesIconActive)),
    Style(Key::Fans, style::kBarButton, Icon(Img::FanIcon, Img::FanIconActive)),
    Style(Key::HotKeys, style::kBarButton, Icon(Img::KeysIcon, Img::KeysIconActive)),

    Style(Key::BottomBar, Box(0, 708, theme::kScreenWidth, 29),
          Set(Prop::FlowDirection, ui::FlowDirection::FromBottomRight)),
    Style(Key::LastModified, style::kBarButton, Icon(Img::HistoryIcon, Img::HistoryIconActive)),
    Style(Key::Dashboard, style::kBarButton, Icon(Img::DashboardIcon, Img::DashboardIconActive)),
    Style(Key::Faq, style::kBarButton, Icon(Img::SearchIcon, Img::SearchIconActive)),
    Style(Key::Divider, style::kDivider));

}  // namespace

ItemRef BuildAdvancedModeFrame() {
  const ItemRef frame = BuildItemTree(kFrame, kFrameStyles);
  BuildHardwareMonitorPanel(*frame);
  BuildFaqPanel(*frame);
  return frame;
}

StyleTable AdvancedFrameStyles() { return kFrameStyles; }

}  // namespace frontend
