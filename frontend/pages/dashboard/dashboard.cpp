#include "frontend/pages/dashboard/dashboard.h"

#include "frontend/access.h"
#include "frontend/hot_keys.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/boot/boot_menu_popup.h"
#include "frontend/pages/dashboard/panels.h"
#include "frontend/pages/faq_card.h"
#include "frontend/pages/top_bar.h"
#include "frontend/system/fans.h"
#include "frontend/system/tuning.h"

namespace frontend {
namespace {

using engine::SetupHotKey;

enum class Key { Root, Ground, Column, BootMenu, Defaults, SaveExit, Advanced, Faq };

constexpr PAGE_WIDGET_RECORD kBackdrop[] = {
    Page(Key::Root).StartIn(Key::Advanced).OnTick(OnDashboardTick),
    Image(Key::Ground),
};

constexpr PAGE_WIDGET_RECORD kButtons[] = {
    Button(Key::BootMenu, Str::BootMenuButton).StateFrom(GreyedForUser).OnActivate(ShowBootMenuPopup),
    Flow(BarKey::BottomBar),
    Button(Key::Defaults, Str::DefaultsButton)
        .In(BarKey::BottomBar)
        .StateFrom(GreyedForUser)
        .OnActivate(Press<SetupHotKey::OptimizedDefaults>),
    Image(BarKey::Divider).In(BarKey::BottomBar),
    Button(Key::SaveExit, Str::SaveExitButton).In(BarKey::BottomBar).OnActivate(Press<SetupHotKey::SaveAndReset>),
    Image(BarKey::Divider).In(BarKey::BottomBar),
    Button(Key::Advanced, Str::AdvancedModeButton).In(BarKey::BottomBar).OnActivate(ToggleJyMode),
    Image(BarKey::Divider).In(BarKey::BottomBar),
    FaqButton(Key::Faq).In(BarKey::BottomBar),
};

constexpr int kColumnLeft = 728;

constexpr auto kDashboardStyles =
    Styles(kBarStyles, Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Wrap)),
           Style(Key::Ground, style::kFullScreen, Picture(Img::DashboardGround)),
           Style(Key::Column, Box(kColumnLeft, 88, kColumnWidth, 541)),
           Style(Key::BootMenu, At(kColumnLeft + kColumnMargin, 648), kWideButton),
           Style(Key::Defaults, style::kBarButton, Icon(Img::DefaultsIcon, Img::DefaultsIconActive)),
           Style(Key::SaveExit, style::kBarButton, Icon(Img::SaveExitIcon, Img::SaveExitIconActive)),
           Style(Key::Advanced, style::kBarButton, Icon(Img::AdvancedIcon, Img::AdvancedIconActive)),
           Style(Key::Faq, style::kBarButton, Icon(Img::SearchIcon, Img::SearchIconActive)));

ItemRef gPage;

ItemRef BuildDashboard() {
  const ItemRef page = BuildItemTree(kBackdrop, kDashboardStyles);
  AppendTopBar(*page, Str::DashboardTitle, kDashboardStyles);
  BuildSystemPanels(*page);
  BuildMonitorPanels(*page);
  ITEM_NODE& column = AppendChildItem(*page, Page(Key::Column), kDashboardStyles);
  BuildBootPanel(column, BuildTuningPanel(column));
  AppendItems(*page, kButtons, kDashboardStyles);
  BuildFaqPanel(*page);
  return page;
}

void Show(bool afterDefaults) {
  if (!gPage) gPage = BuildDashboard();
  SyncOcSettingsVariable();
  // The settings are loaded; only their protocol for other drivers may be missing.
  (void)LoadFanSettings();
  RefreshMemoryProfileItem(*gPage, afterDefaults);
  SetCurrentPage(*gPage);
  BuildBootPriorityItems(*gPage);
  ShowTuningMode(*gPage);
  ShowFanGraph(*gPage);
  ShowAllReadings(*gPage);
}

void LeaveDashboard() {
  UpdateFanSpinners(*gPage, false);
  ShowAdvancedMode();
}

void Start() {
  InitOcSettingsCache();
  // The settings are loaded; only their protocol for other drivers may be missing.
  (void)LoadFanSettings();
}

template <bool kDefaults>
void OnSettingsReloaded() {
  InitOcSettingsCache();
  if (gPage && CurrentPage() == gPage.get()) Show(kDefaults);
}

}  // namespace

const Feature kDashboard{
    .start = Start,
    .stop = [] { gPage = {}; },
    .beforeSave = SyncOcSettingsVariable,
    .afterSave = []() -> EFI_STATUS {
      InitOcSettingsCache();
      return EFI_SUCCESS;
    },
    .afterReload = OnSettingsReloaded<false>,
    .afterDefaults = OnSettingsReloaded<true>,
};

void RefreshDashboard() { Show(false); }
bool IsDashboardShown() { return gPage && ShownPage() == gPage.get(); }
void ToggleJyMode() { IsDashboardShown() ? LeaveDashboard() : RefreshDashboard(); }

void UpdateDashboardFanGraph() {
  if (gPage) ShowFanGraph(*gPage);
}

}  // namespace frontend
