#include "frontend/pages/advanced/frame.h"

#include "frontend/access.h"
#include "frontend/hot_keys.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/advanced/monitor_column.h"
#include "frontend/pages/change_log.h"
#include "frontend/pages/faq_card.h"
#include "frontend/pages/top_bar.h"
#include "generated/setup_strings.h"

namespace frontend {
namespace {

enum class Key { Root, Ground, SetupArea, HelpIcon, Favourites, Fans, HotKeys, LastModified, Dashboard, Faq };

// The panes come in the order in which Tab visits them.
constexpr PAGE_WIDGET_RECORD kFrame[] = {
    Page(Key::Root).StartIn(FrameKey::PageArea).OnDismiss(OnAdvancedEscape).OnTick(OnAdvancedTick),
    Image(Key::Ground),

    Widget(WidgetType::SetupPage, Key::SetupArea),
    HorizontalList(FrameKey::TabBar).In(Key::SetupArea),
    Image(Key::HelpIcon).In(Key::SetupArea),
    Label(FrameKey::HelpLine).In(Key::SetupArea).KeptInSight(),
    Page(FrameKey::PageArea).In(Key::SetupArea),
};

template <void (*kOpen)()>
void ForThePage() {
  GiveFocusBackToPage();
  kOpen();
}

constexpr PAGE_WIDGET_RECORD kTools[] = {
    Button(Key::Favourites, Str::FavouritesButton)
        .Tooltip(Str::FavouritesTip)
        .OnActivate(ForThePage<Press<engine::SetupHotKey::Favourites>>),
    Button(Key::Fans, Str::FanControlButton)
        .Tooltip(Str::FanControlTip)
        .StateFrom(GreyedForUser)
        .OnActivate(ForThePage<Press<engine::SetupHotKey::FanControl>>),
    Button(Key::HotKeys, Str::HotKeysButton)
        .Tooltip(Str::HotKeysTip)
        .OnActivate(ForThePage<Press<engine::SetupHotKey::Help>>),
};

constexpr PAGE_WIDGET_RECORD kBottomBar[] = {
    Flow(BarKey::BottomBar).KeptInSight(),
    Button(Key::LastModified, Str::LastModifiedButton)
        .In(BarKey::BottomBar)
        .OnActivate(ForThePage<ShowLastModifiedPage>),
    Image(BarKey::Divider).In(BarKey::BottomBar),
    Button(Key::Dashboard, Str::DashboardButton)
        .In(BarKey::BottomBar)
        .OnActivate(Press<engine::SetupHotKey::SwitchMode>),
    Image(BarKey::Divider).In(BarKey::BottomBar),
    FaqButton(Key::Faq).In(BarKey::BottomBar),
};

constexpr int kPageWidth = 837, kPageHeight = 466;

constexpr auto kFrameStyles = Styles(
    kBarStyles, Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Panes)),
    Style(Key::Ground, style::kFullScreen, Picture(Img::AdvancedGround)),

    Style(Key::SetupArea, Box(0, 81, kPageWidth, 607)),
    Style(FrameKey::TabBar, Box(24, 4, kPageWidth - 48, 25), Set(Prop::ItemSpacing, 32), Set(Prop::TracksActivePath)),
    Style(FrameKey::Tab, Size(200, 25), style::kControlText, Text(theme::kHeadingFont, theme::kSoftText),
          style::kMiddle, Set(Prop::FitTitle), Set(Prop::TextColorActivePath, theme::kAccent),
          Set(Prop::TextColorHover, theme::kText), Pictures(0, Img::TabHover, Img::TabCurrent),
          Set(Prop::ActivateOnFocus)),
    // The arrows must not find the page that is still fading out.
    Style(FrameKey::PageArea, Box(0, 30, kPageWidth, kPageHeight), Set(Prop::ClipChildren),
          Navigation(ui::NavigationMode::Transparent)),
    Style(FrameKey::Content, Box(0, 0, kPageWidth, kPageHeight)), Style(FrameKey::RowList, Box(0, 5, kPageWidth, 456)),
    Style(Key::HelpIcon, Box(16, 514, 26, 26), Picture(Img::HelpIcon), style::kKeepShape),
    Style(FrameKey::HelpLine, Box(50, 518, 777, 86), Text(theme::kHelpFont, theme::kSoftText)),

    Style(BarKey::TopBar, Navigation(ui::NavigationMode::RowClosed)),
    Style(Key::Favourites, style::kBarButton, Icon(Img::FavouritesIcon, Img::FavouritesIconActive)),
    Style(Key::Fans, style::kBarButton, Icon(Img::FanIcon, Img::FanIconActive)),
    Style(Key::HotKeys, style::kBarButton, Icon(Img::KeysIcon, Img::KeysIconActive)),

    Style(Key::LastModified, style::kBarButton, Icon(Img::HistoryIcon, Img::HistoryIconActive)),
    Style(Key::Dashboard, style::kBarButton, Icon(Img::DashboardIcon, Img::DashboardIconActive)),
    Style(Key::Faq, style::kBarButton, Icon(Img::SearchIcon, Img::SearchIconActive)));

}  // namespace

ItemRef BuildAdvancedModeFrame() {
  const ItemRef frame = BuildItemTree(kFrame, kFrameStyles);
  AppendTopBar(*frame, Str::AdvancedModeTitle, kFrameStyles);
  AppendItems(ItemAt(*frame, BarKey::Tools), kTools, kFrameStyles);
  AppendItems(*frame, kBottomBar, kFrameStyles);
  BuildHardwareMonitorPanel(*frame);
  BuildFaqPanel(*frame);
  return frame;
}

StyleTable AdvancedFrameStyles() { return kFrameStyles; }

}  // namespace frontend
