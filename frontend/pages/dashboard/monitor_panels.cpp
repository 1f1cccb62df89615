#include "frontend/access.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/dashboard/panels.h"
#include "frontend/pages/fans/chart_scale.h"
#include "frontend/pages/fans/fan_page.h"
#include "frontend/system/board_profile.h"
#include "frontend/system/fans.h"
#include "ui/controls/fan_curve_graph.h"
#include "ui/controls/image.h"

namespace frontend {
namespace {

enum class Key {
  CpuHeading,
  History,
  CpuTemperature,
  Gauges,
  GaugeName,
  Gauge,
  FanHeading,
  Fans,
  FanRow,
  Rotor,
  FanName,
  FanSpeed,
  GraphHeading,
  Grid,
  Graph,
  FanControl,
};

constexpr PAGE_WIDGET_RECORD kPanels[] = {
    Label(Key::CpuHeading, Str::CpuTemperatureTitle),
    Widget(WidgetType::FanCurveGraph, Key::History),
    Label(Key::CpuTemperature).For(Reading::CpuTemperature),

    Flow(Key::Gauges),
    Label(Key::GaugeName, Str::CpuVoltageTitle).In(Key::Gauges),
    Label(Key::Gauge).In(Key::Gauges).For(Reading::CoreVoltage),
    Label(Key::GaugeName, Str::BoardTemperatureTitle).In(Key::Gauges),
    Label(Key::Gauge).In(Key::Gauges).For(Reading::BoardTemperature),

    Label(Key::FanHeading, Str::FanProfile),
    Flow(Key::Fans),
    Label(Key::GraphHeading, Str::CpuFan),
    Image(Key::Grid),
    Widget(WidgetType::FanCurveGraph, Key::Graph),
    Button(Key::FanControl, Str::FanControl)
        .Tooltip(Str::FanControlTip)
        .StateFrom(GreyedForUser)
        .OnActivate(ShowFanControlPage),
};

constexpr int kGraphWidth = 236, kGraphHeight = 143, kGraphMarginX = 17, kGraphMarginY = 13;
constexpr auto kLargeValue = Join(style::kAutoHeight, Text(22, theme::kText));

constexpr auto kPanelStyles = Styles(
    Style(Key::CpuHeading, At(329, 92), Width(208), style::kHeading),
    Style(Key::History, Box(329, 118, 200, 64), Picture(Img::TemperatureHistory)),
    Style(Key::CpuTemperature, At(329, 184), Width(200), style::kTitle, style::kRightAligned),
    Style(Key::Gauges, Box(553, 96, 160, 118)), Style(Key::GaugeName, Width(160), style::kCaption),
    Style(Key::Gauge, Width(160), kLargeValue, Set(Prop::FixedHeight, 40)),

    Style(Key::FanHeading, At(24, 444), Width(328), style::kHeading),
    Style(Key::Fans, Box(24, 477, 324, 208), Spacing(0, theme::kGrid)),
    Style(Key::FanRow, Size(324, 99), Fill(theme::kPanel)), Style(Key::Rotor, Box(24, 34, 31, 31), style::kKeepShape),
    Style(Key::FanName, At(80, 26), Width(240), style::kCaption),
    Style(Key::FanSpeed, At(80, 43), Width(240), kLargeValue),
    Style(Key::GraphHeading, At(381, 444), Width(328), style::kHeading),
    Style(Key::Grid, Box(384, 464, 310, 185), Picture(Img::SmallFanChart)),
    Style(Key::Graph, Box(408, 464, kGraphWidth + 2 * kGraphMarginX, kGraphHeight + 2 * kGraphMarginY),
          Set(Prop::OriginX, kGraphMarginX), Set(Prop::OriginY, kGraphMarginY), Set(Prop::CurveColor, theme::kAccent)),
    Style(Key::FanControl, At(410, 648), kWideButton));

constexpr uint16_t kHottest = 100;
constexpr ui::GRAPH_RECORD kHistoryGraph{.mode = ui::GRAPH_RECORD::Mode::Samples, .fullScale = kHottest};
constexpr ui::GRAPH_RECORD kCurveGraph{.mode = ui::GRAPH_RECORD::Mode::Curve, .fullScale = kHottest};

/// The readings that take turns. The processor's temperature comes once in each round.
constexpr Reading kRound[] = {Reading::CpuFan, Reading::ChassisFan, Reading::CoreVoltage, Reading::BoardTemperature};

struct {
  size_t turn = 0;
  int64_t fanSpeeds[kFanCount] = {};
} gLive;

/// Gives the number behind the text.
int64_t ShowReading(ITEM_NODE& page, Reading reading) {
  ITEM_NODE* label = FindItem(page, [reading](const ITEM_NODE& item) {
    return item.record.type == WidgetType::Label && item.Parameter<Reading>() == reading;
  });
  int64_t value = 0;
  const std::u16string text = GetDashboardText(reading, &value).value_or(std::u16string(kNotAvailable));
  if (label && text != ui::TextOf(label->descriptor.value)) SetItemValue(*label, text);
  for (const FAN_CHANNEL_ENTRY& fan : kBoardProfile.fans) {
    if (fan.speed == reading) gLive.fanSpeeds[FanIndex(fan.channel)] = value;
  }
  return value;
}

/// The history starts level with the first sample.
void SampleCpuTemperature(ITEM_NODE& page) {
  const auto sample =
      static_cast<uint16_t>(std::clamp<int64_t>(ShowReading(page, Reading::CpuTemperature), 0, kHottest));
  auto* graph = ItemAt(page, Key::History).WidgetAs<ui::CFanCurveGraph>();
  const std::span<uint16_t> samples = graph->Samples();
  if (samples.empty()) return;
  if (samples.back() == 0) std::fill(samples.begin(), samples.end(), sample);
  std::shift_left(samples.begin(), samples.end(), 1);
  samples.back() = sample;
  graph->GetView().Invalidate();
}

void AppendFanRow(ITEM_NODE& list, const FAN_CHANNEL_ENTRY& fan) {
  ITEM_NODE& row = AppendChildItem(list, Page(Key::FanRow).For(fan.channel), kPanelStyles);
  AppendChildItem(row, Widget(WidgetType::Image, Key::Rotor), kPanelStyles);
  AppendChildItem(row, Label(Key::FanName, fan.name), kPanelStyles);
  AppendChildItem(row, Label(Key::FanSpeed).For(fan.speed), kPanelStyles);
}

}  // namespace

void BuildMonitorPanels(ITEM_NODE& page) {
  gLive = {};
  AppendItems(page, kPanels, kPanelStyles);
  ItemAt(page, Key::History).properties.emplace_back(Prop::GraphRecord, &kHistoryGraph);
  ItemAt(page, Key::Graph).properties.emplace_back(Prop::GraphRecord, &kCurveGraph);
  for (const FAN_CHANNEL_ENTRY& fan : kBoardProfile.fans) AppendFanRow(ItemAt(page, Key::Fans), fan);
}

void ShowAllReadings(ITEM_NODE& page) {
  for (size_t i = 0; i < std::size(kRound); ++i) OnDashboardTick(page);
}

void OnDashboardTick(ITEM_NODE& page) {
  ShowReading(page, kRound[gLive.turn]);
  gLive.turn = (gLive.turn + 1) % std::size(kRound);
  if (gLive.turn != 0) return;
  UpdateFanSpinners(page, true);
  SampleCpuTemperature(page);
}

void UpdateFanSpinners(ITEM_NODE& page, bool spin) {
  constexpr int64_t kBriskRpm = 1000;
  for (const ItemRef& row : ItemAt(page, Key::Fans).children) {
    auto* rotor = ItemAt(*row, Key::Rotor).WidgetAs<ui::CImage>();
    const int64_t speed = gLive.fanSpeeds[FanIndex(row->Parameter<FanChannel>())];
    rotor->SetFixedImage(speed == 0 ? ui::CImage::kStandingFan : 0);
    rotor->SetSpinMode(speed < kBriskRpm ? ui::SpinMode::TenFrames : ui::SpinMode::SixFrames);
    rotor->EnableSpin(spin && speed != 0);
  }
}

void ShowFanGraph(ITEM_NODE& page) {
  const FAN_SETTINGS record =
      ConvertRecordCurvesToChart(CurrentFanSettings(FanChannel::Cpu), kGraphWidth, kGraphHeight);
  if (ui::CControl* graph = ItemAt(page, Key::Graph).Widget()) graph->ApplyProperties({{{Prop::FanSettings, &record}}});
}

}  // namespace frontend
