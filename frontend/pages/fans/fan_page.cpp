/*
 * Runs the full-screen fan page, on which each controlled fan has its own chart and the mode
 * buttons, switches and Apply act on the current one. `ShowFanControlPageOn` fills `gPage`, builds
 * and shows the page, loads the charts and selects a fan, in that order. User actions change the
 * current chart first; those that take effect at once then go through `ApplyFanPageSettings`,
 * while edits to the curve wait for Apply. `ShowControls` derives the state of the other controls
 * from the chart, so it has to follow each change.
 */
#include "frontend/pages/fans/fan_page.h"

#include "engine/core/strings.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/dashboard/dashboard.h"
#include "frontend/pages/fans/chart_scale.h"
#include "frontend/session.h"
#include "frontend/system/board_fans.h"
#include "frontend/system/fans.h"
#include "platform/algorithm.h"
#include "platform/fans/fan_records.h"
#include "ui/controls/fan_curve_chart.h"
#include "ui/controls/image_controls.h"
#include "ui/motion/delegate.h"
#include "ui/scale.h"

namespace frontend {
namespace {

enum class Key {
  Root,
  Ground,
  Logo,
  Title,
  Hint,
  SideBar,
  Optimize,
  Rule,
  Fans,
  Fan,
  FanName,
  TypeBar,
  Type,
  TypeLabel,
  Grid,
  ChartArea,
  Chart,
  Handle,
  Track,
  Knob,
  Modes,
  Mode,
  FanOff,
  FanOffLabel,
  Buttons,
  Undo,
  Apply,
  Exit,
};

/// From left to right.
constexpr FanMode kModeOrder[] = {FanMode::Standard, FanMode::Silent, FanMode::Turbo, FanMode::FullSpeed,
                                  FanMode::Manual};

// The middle of a handle of 21 is 10. Charts, handles and knob are shifted by it so that their
// centres, not their corners, lie on the chart's coordinates.
constexpr int kChartLeft = 360, kChartTop = 244, kHandleSize = 21, kHandleMiddle = kHandleSize / 2;
constexpr int kModeWidth = ui::kFanChartWidth / std::size(kModeOrder), kModeTop = 528;

struct {
  // Does not keep the page alive. Delegates that run later have to test it first.
  ui::Weak<ITEM_NODE> root;
  /// In the order of their buttons.
  std::vector<BOARD_FAN> fans;
  // The fan whose chart is visible; `Chart()` and all the handlers work on it. `None` only until
  // `SelectFan` has run.
  FanChannel channel = FanChannel::None;
  /// The focus has just left a mode's button, and may be passing to another's.
  bool leftMode = false;
} gPage;

template <typename Number>
ITEM_NODE& ItemFor(Key key, Number number) {
  // The result is used without a test, so the page must exist and hold an item with that key and
  // number.
  return *FindItem(*gPage.root,
                   [&](const ITEM_NODE& item) { return item.record.key == key && item.Parameter<Number>() == number; });
}

ui::CFanCurveChart& ChartOf(FanChannel channel) { return *ItemFor(Key::Chart, channel).WidgetAs<ui::CFanCurveChart>(); }
ui::CFanCurveChart& Chart() { return ChartOf(gPage.channel); }

/// The curve keeps to what the fan can do. With a type, the chart is of that type whatever its record says.
void LoadChart(FanChannel channel, std::optional<uint32_t> type = std::nullopt) {
  // A copy: the limits below shape what the chart shows and do not touch the stored settings.
  FAN_SETTINGS record = CurrentFanSettings(channel);
  // With a lowest temperature of 20, a point at 15 degrees moves to 20. The limits are in degrees
  // and duty, so they have to come before the conversion to chart points.
  for (int32_t& temperature : record.manual.x)
    temperature = std::max<int32_t>(temperature, static_cast<int32_t>(record.lowestTemperature));
  for (int32_t& duty : record.manual.y) duty = std::max<int32_t>(duty, record.minimumDuty);
  // Set after the minimum, so the last point is at full duty whatever was stored.
  record.manual.y.back() = kFullDuty;
  if (type) record.typeSelector = *type;
  record = ConvertRecordCurvesToChart(record, ui::kFanChartWidth, ui::kFanChartHeight);
  ChartOf(channel).ApplyProperties({{{Prop::FanSettings, &record}}});
  // This puts the chart in the stored mode, so a caller that wants another has to set it after
  // `LoadChart`.
  ChartOf(channel).SetMode(record.mode);
}

/// What the chart is to be applied as: the type chosen on it, or else the one that the fan runs as.
uint32_t ChartType() {
  const uint32_t chosen = Chart().settings.typeSelector;
  return chosen == FanType::NotChosen ? FanTypeOf(gPage.channel) : chosen;
}

// Compares degrees and duties instead of chart points, so a handle moved too little to change
// either does not count. The switch for standing still counts as part of the curve.
bool IsManualCurveChanged(const ui::CFanCurveChart& chart) {
  return ConvertChartToFanCurve(chart.GetPoints()) != ConvertChartToFanCurve(chart.settings.manual) ||
         chart.zeroStart != (chart.settings.fanOffEnabled != 0);
}

constexpr ItemState UsableIf(bool usable) { return usable ? ItemState::Normal : ItemState::Disabled; }

/// From the left end of the bar.
int PlaceOf(FanMode mode) { return static_cast<int>(IndexOf(kModeOrder, mode).value_or(0)) * kModeWidth; }

void ShowKnob(FanMode current) {
  // Half a button to the right of the mode's place, less half the knob. For Silent, second in
  // `kModeOrder`, the centre is one and a half button widths from the chart's left edge.
  ItemAt(*gPage.root, Key::Knob).view->SetX(ui::ScaleX(kChartLeft + PlaceOf(current) + kModeWidth / 2 - kHandleMiddle));
}

/// Brings the page in line with the current chart.
void ShowControls() {
  ITEM_NODE& page = *gPage.root;
  const ui::CFanCurveChart& chart = Chart();
  const bool manual = chart.GetMode() == FanMode::Manual;
  ShowKnob(chart.GetMode());
  // On is the four-wire kind. Full speed drives either kind alike and is stored without one, so there is none to pick.
  SetItemValue(ItemAt(page, Key::Type), uint64_t{ChartType() == FanType::Pwm});
  for (const Key key : {Key::Type, Key::TypeLabel})
    SetItemState(ItemAt(page, key), UsableIf(chart.GetMode() != FanMode::FullSpeed));
  // Hidden for a fan that cannot be turned off; otherwise shown, but usable only with the manual
  // curve.
  for (const Key key : {Key::FanOff, Key::FanOffLabel})
    SetItemState(ItemAt(page, key), chart.settings.fanOffAvailable ? UsableIf(manual) : ItemState::Hidden);
  ItemAt(page, Key::FanOff).WidgetAs<ui::CImageButton>()->SetSelected(chart.zeroStart);
  // Only the manual curve can be edited, so in the other modes there is nothing to undo or apply.
  for (const Key key : {Key::Undo, Key::Apply})
    SetItemState(ItemAt(page, key), UsableIf(manual && IsManualCurveChanged(chart)));
}

// `ShowControls` may just have disabled Undo or Apply, the very button that was pressed, so the
// focus goes to the button of the current mode.
void FocusModeButton() {
  ShowControls();
  FocusItem(ItemFor(Key::Mode, Chart().GetMode()));
}

// Runs after the focus event, when the page may have closed or the focus moved on, so everything
// is tested again.
ui::CDelegate gFocusKnob{[] {
  if (gPage.root && IsInFront(*gPage.root) && FocusedItem() && FocusedItem()->record.key == Key::Mode)
    FocusModeButton();
}};
ui::CDelegate gEndFocusMove{[] { gPage.leftMode = false; }};

/// The bar takes the focus where its knob is, whichever way the focus comes to it; along the bar it moves freely.
void OnModeFocus(ITEM_NODE&, ui::ControlEvent& event) {
  // From Standard to Silent, leaving sets `leftMode` and entering finds it set, so the focus stays
  // on Silent. Coming from Apply, the flag is clear and the focus is sent to the knob's button.
  // That move is itself one along the bar, so it does not post again. `gEndFocusMove` clears the
  // flag when the focus went elsewhere.
  if (!IsEntering(event)) {
    gPage.leftMode = true;
    gEndFocusMove.Post();
  } else if (!std::exchange(gPage.leftMode, false)) {
    gFocusKnob.Post();
  }
}

void SelectFan(const BOARD_FAN& chosen) {
  // Set first, as `FocusModeButton` looks at the chart of this channel.
  gPage.channel = chosen.Channel;
  // The charts of the other fans are only hidden, not loaded again, so edits not yet applied are
  // still there on return.
  for (const BOARD_FAN& fan : gPage.fans) ChartOf(fan.Channel).GetView().SetVisible(fan.Channel == chosen.Channel);
  SetItemValue(ItemAt(*gPage.root, Key::FanName), FanName(chosen));
  FocusModeButton();
}

// Takes everything from the current chart, so mode, points and type must be final before the call.
// The chart's points are turned back into degrees and duty on the way.
void ApplyFanPageSettings() {
  const ui::CFanCurveChart& chart = Chart();
  const FanChannel channel = gPage.channel;
  ApplyFanMode(channel, chart.GetMode(), ConvertChartToFanCurve(chart.GetPoints()), ChartType(), chart.zeroStart);
  UpdateDashboardFanGraph();
  FocusModeButton();
}

void OnFanListItem(ITEM_NODE& button) { SelectFan(gPage.fans[button.Parameter()]); }

void OnFanModeButton(ITEM_NODE& button) {
  const auto mode = button.Parameter<FanMode>();
  const FanChannel channel = gPage.channel;
  // Choosing Manual starts from a preset for the chart's type. `LoadChart` reads the settings
  // again and so has to follow the copy.
  if (mode == FanMode::Manual) {
    CopyFanCurvePreset(channel, ChartType());
    LoadChart(channel);
  }
  // After `LoadChart`, which sets the mode from the record. The choice is then applied at once,
  // without the Apply button.
  Chart().SetMode(mode);
  ApplyFanPageSettings();
}

/// The curve starts again from the preset of the other type, which takes effect at once.
void OnFanTypeSwitch(ITEM_NODE&, ui::ControlEvent& event) {
  const uint32_t type = ui::NumberOf(event.value) != 0 ? FanType::Pwm : FanType::Dc;
  const FanChannel channel = gPage.channel;
  // Kept from before `LoadChart`, which would put the stored mode in its place.
  const FanMode mode = Chart().GetMode();
  CopyFanCurvePreset(channel, type);
  // The new type is passed on, as the record may still name the old one and `ChartType` reads it
  // from the chart when the settings are applied.
  LoadChart(channel, type);
  Chart().SetMode(mode);
  // Switching to the four-wire type always clears the choice to let the fan stand still; switching
  // to the other leaves it as loaded.
  if (type == FanType::Pwm) Chart().zeroStart = false;
  Chart().RestorePoints();
  Chart().GetView().Invalidate();
  ApplyFanPageSettings();
}

// Stores nothing yet. `ShowControls` sees the difference from the record and enables Undo and
// Apply.
void OnFanOffToggle() {
  Chart().zeroStart = !Chart().zeroStart;
  Chart().GetView().Invalidate();
  ShowControls();
}

void OnFanApply() {
  // Before applying, so that the points on the chart are the ones that a later `RestorePoints`
  // returns to.
  Chart().SavePoints();
  ApplyFanPageSettings();
}

void OnFanUndo() {
  // `RestorePoints` is about the curve, so the switch is put back separately, from the record that
  // the chart was loaded with.
  Chart().zeroStart = Chart().settings.fanOffEnabled;
  Chart().RestorePoints();
  FocusModeButton();
}

void OnOptimizeAll() {
  CalibrateFans();
  UpdateDashboardFanGraph();
  // Every chart is loaded again, not just the visible one, so edits that were not applied are
  // dropped for all fans.
  for (const BOARD_FAN& fan : gPage.fans) LoadChart(fan.Channel);
  FocusModeButton();
}

// The mode is the button's parameter: `ItemFor` finds the button by it and `PlaceOf` places it.
constexpr auto ModeButton(FanMode mode, SetupString name) {
  return Button(Key::Mode, name).In(Key::Modes).For(mode).OnActivate(OnFanModeButton).OnFocus(OnModeFocus);
}

// The buttons for the fans, the charts and their handles are not here, as their number depends on
// the board. `BuildFanControlPage` adds them to `Fans` and `ChartArea`.
constexpr PAGE_WIDGET_RECORD kFanPage[] = {
    Page(Key::Root).OnDismiss(ReturnToPreviousPage),
    Image(Key::Ground),
    Image(Key::Logo).OnlyIf(ShowsBrandLogo),
    Label(Key::Title, Str::FanControl),
    Label(Key::Hint, Str::FanControlHint),

    Page(Key::SideBar),
    Button(Key::Optimize, Str::OptimizeAllFans).In(Key::SideBar).OnActivate(OnOptimizeAll),
    Image(Key::Rule).In(Key::SideBar),
    VerticalList(Key::Fans).In(Key::SideBar),

    Label(Key::FanName),
    Page(Key::TypeBar),
    Label(Key::TypeLabel, Str::FanPwmMode).In(Key::TypeBar),
    Switch(Key::Type).In(Key::TypeBar).OnActivate(OnFanTypeSwitch),
    Image(Key::Grid),
    Page(Key::ChartArea),

    Image(Key::Track),
    Image(Key::Knob),
    Page(Key::Modes),
    ModeButton(FanMode::Standard, Str::FanStandard),
    ModeButton(FanMode::Silent, Str::FanSilent),
    ModeButton(FanMode::Turbo, Str::FanTurbo),
    ModeButton(FanMode::FullSpeed, Str::FanFullSpeed),
    ModeButton(FanMode::Manual, Str::FanManual),
    Widget(WidgetType::ImageButton, Key::FanOff).OnActivate(OnFanOffToggle),
    Label(Key::FanOffLabel, Str::FanOff),

    Page(Key::Buttons),
    Button(Key::Undo, Str::FanUndo).In(Key::Buttons).OnActivate(OnFanUndo),
    Button(Key::Apply, Str::FanApply).In(Key::Buttons).OnActivate(OnFanApply),
    Button(Key::Exit, Str::ExitWithEscape).In(Key::Buttons).OnActivate(ReturnToPreviousPage),
};

constexpr int kSideWidth = 152, kButtonPitch = theme::kButtonWidth + theme::kGrid, kTypeBarWidth = 264;
// Larger than the curve's area by one handle, so that a handle centred on the edge still fits. The
// area starts 10 up and to the left and the chart's origin is 10, which puts point (0, 0) exactly
// at `kChartLeft`, `kChartTop`.
constexpr auto kChartSize = Size(ui::kFanChartWidth + kHandleSize, ui::kFanChartHeight + kHandleSize);
constexpr auto kGridBox = Box(kChartLeft - 41, kChartTop - 21, 556, 289);

constexpr auto kFanStyles = Styles(
    Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Wrap)),
    Style(Key::Ground, style::kFullScreen, Picture(Img::FanGround)), Style(Key::Logo, style::kLogo),
    Style(Key::Title, At(112, 88), Width(800), style::kTitle),
    Style(Key::Hint, At(112, 120), Width(800), style::kHelpText),

    Style(Key::SideBar, Box(108, 204, kSideWidth, 332)), Style(Key::Optimize, style::kButton, Width(kSideWidth)),
    Style(Key::Rule, Box(0, 51, kSideWidth, 1), Fill(theme::kRule)),
    Style(Key::Fans, Box(0, 68, kSideWidth, 264), Set(Prop::ItemSpacing, theme::kGrid), Set(Prop::PassAtEnds),
          Set(Prop::OneTabStop, false)),
    Style(Key::Fan, style::kButton, Width(kSideWidth)),

    Style(Key::FanName, At(kChartLeft, 204), Width(ui::kFanChartWidth - kTypeBarWidth), style::kHeading),
    Style(Key::TypeBar, Box(kChartLeft + ui::kFanChartWidth - kTypeBarWidth, 197, kTypeBarWidth, theme::kFieldHeight)),
    Style(Key::TypeLabel, At(0, 8), Width(kTypeBarWidth - theme::kSwitchWidth - theme::kGrid), style::kBodyText,
          style::kRightAligned),
    Style(Key::Type, At(kTypeBarWidth - theme::kSwitchWidth, 0), style::kSwitch),
    Style(Key::Grid, kGridBox, Picture(Img::FanChart)),
    Style(Key::ChartArea, At(kChartLeft - kHandleMiddle, kChartTop - kHandleMiddle), kChartSize),
    Style(Key::Chart, kChartSize, Set(Prop::OriginX, kHandleMiddle), Set(Prop::OriginY, kHandleMiddle)),
    Style(Key::Handle, Size(kHandleSize, kHandleSize),
          Pictures(Img::FanHandle, Img::FanHandleActive, Img::FanHandleActive), style::kKeepShape),

    Style(Key::Track, Box(kChartLeft, kModeTop, ui::kFanChartWidth, kHandleSize), Picture(Img::FanModeTrack)),
    Style(Key::Knob, Box(kChartLeft, kModeTop, kHandleSize, kHandleSize), Picture(Img::FanHandleActive),
          style::kKeepShape),
    Style(Key::Modes, Box(kChartLeft, kModeTop, ui::kFanChartWidth, 48), Set(Prop::OneTabStop)),
    Style(Key::Mode, Size(kModeWidth, 47), style::kControlText, style::kCentered,
          Set(Prop::TextAlignY, ui::Placement::End)),
    Style(Key::FanOff, Box(kChartLeft, 592, theme::kIconSize, theme::kIconSize), Picture(Img::FanOffUnticked),
          style::kKeepShape, Set(Prop::ImageIndexFocused, Img::FanOffUntickedActive),
          Set(Prop::ImageIndexHover, Img::FanOffTicked), Set(Prop::ImageIndexHoverFocused, Img::FanOffTickedActive)),
    Style(Key::FanOffLabel, At(kChartLeft + 26, 592), Width(400), style::kBodyText),

    Style(Key::Buttons, Box(920 - 3 * kButtonPitch, 642, 3 * kButtonPitch, theme::kButtonHeight)),
    Style(Key::Undo, style::kButton), Style(Key::Apply, At(kButtonPitch, 0), style::kButton),
    Style(Key::Exit, At(2 * kButtonPitch, 0), style::kButton));

ControlValue FanButtonName(ITEM_NODE& button) { return FanName(gPage.fans[button.Parameter()]); }

// `gPage.fans` has to be filled before, as the buttons and charts are made from it.
ItemRef BuildFanControlPage() {
  const ItemRef page = BuildItemTree(kFanPage, kFanStyles);
  // The places come from `kModeOrder`, the same source as the knob's, so knob and buttons agree.
  for (const ItemRef& button : ItemAt(*page, Key::Modes).children)
    button->properties.emplace_back(Prop::X, ui::ScaleX(PlaceOf(button->Parameter<FanMode>())));
  for (size_t index = 0; index < gPage.fans.size(); ++index) {
    const auto button = Button(Key::Fan).For(index).Shows(FanButtonName);
    AppendChildItem(ItemAt(*page, Key::Fans), button.OnActivate(OnFanListItem), kFanStyles);
    // Found by channel, while the buttons are found by index. A change on the chart calls
    // `ShowControls`, which enables Undo and Apply.
    const auto row =
        Widget(WidgetType::FanCurveChart, Key::Chart).For(gPage.fans[index].Channel).OnActivate(ShowControls);
    ITEM_NODE& chart = AppendChildItem(ItemAt(*page, Key::ChartArea), row, kFanStyles);
    // One handle for each point of the curve.
    for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) AppendChildItem(chart, Button(Key::Handle).Passive(), kFanStyles);
  }
  return page;
}

}  // namespace

void ShowFanControlPage() { ShowFanControlPageOn(FanChannel::None); }

void ShowFanControlPageOn(FanChannel channel) {
  std::vector<BOARD_FAN> fans = ControlledFans();
  // Without a controlled fan the page does not open, so the code below can count on at least one.
  if (fans.empty()) return;
  // The settings are loaded; only their protocol for other drivers may be missing.
  (void)LoadFanSettings();
  // Replaces the whole state, so no fan, channel or focus flag is left from an earlier visit.
  gPage = {.fans = std::move(fans)};
  const ItemRef page = BuildFanControlPage();
  // Set before the charts are loaded, as `ItemFor` searches from the root.
  gPage.root = page.get();
  ShowItemPage(*page);
  // After the page is shown, as `LoadChart` works on the charts' widgets.
  for (const BOARD_FAN& fan : gPage.fans) LoadChart(fan.Channel);
  const auto chosen =
      std::find_if(gPage.fans.begin(), gPage.fans.end(), [&](const BOARD_FAN& fan) { return fan.Channel == channel; });
  // A channel that is not in the list, such as that of a fan without control, leads to the first
  // fan.
  SelectFan(chosen == gPage.fans.end() ? gPage.fans.front() : *chosen);
}

}  // namespace frontend
