/*
 * Builds and refreshes the live part of the dashboard: temperatures, voltage, fan rows and the
 * curve of the CPU fan. `BuildMonitorPanels` has to run first, as it fills `gLive`, whose fans the
 * rows refer to by index. From then on each `OnDashboardTick` reads the one sensor that
 * `gLive.turn` points to. When the turn comes back to zero, it also updates the rotors and adds a
 * sample to the temperature history. `ShowFanGraph` stands apart from the round and draws from the
 * fan settings, not from a sensor.
 */
#include "frontend/access.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/dashboard/panels.h"
#include "frontend/pages/fans/chart_scale.h"
#include "frontend/pages/fans/fan_page.h"
#include "frontend/system/board_fans.h"
#include "frontend/system/fans.h"
#include "frontend/system/readings.h"
#include "generated/setup_strings.h"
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
    VerticalList(Key::Fans),
    Label(Key::GraphHeading, Str::CpuFan),
    Image(Key::Grid),
    Widget(WidgetType::FanCurveGraph, Key::Graph),
    Button(Key::FanControl, Str::FanControl)
        .Tooltip(Str::FanControlTip)
        .StateFrom(GreyedForUser)
        .OnActivate(ShowFanControlPage),
};

// `ShowFanGraph` scales the curve to this width and height, while the control is larger by a
// margin on each side: 236 + 2 * 17 = 270 across and 143 + 2 * 13 = 169 down. The origin in the
// style is that same margin, so these have to change together.
constexpr int kGraphWidth = 236, kGraphHeight = 143, kGraphMarginX = 17, kGraphMarginY = 13;
constexpr int kFanRowWidth = 324, kFanListHeight = 208;
constexpr auto kLargeValue = Join(style::kAutoHeight, Text(22, theme::kText));

constexpr auto kPanelStyles = Styles(
    Style(Key::CpuHeading, At(329, 92), Width(208), style::kHeading),
    Style(Key::History, Box(329, 118, 200, 64), Picture(Img::TemperatureHistory)),
    Style(Key::CpuTemperature, At(329, 184), Width(200), style::kTitle, style::kRightAligned),
    Style(Key::Gauges, Box(553, 96, 160, 118)), Style(Key::GaugeName, Width(160), style::kCaption),
    Style(Key::Gauge, Width(160), kLargeValue, Set(Prop::FixedHeight, 40)),

    Style(Key::FanHeading, At(24, 444), Width(328), style::kHeading),
    Style(Key::Fans, Box(24, 477, kFanRowWidth, kFanListHeight), Set(Prop::ItemSpacing, theme::kGrid),
          Set(Prop::PassAtEnds)),
    Style(Key::GraphHeading, At(381, 444), Width(328), style::kHeading),
    Style(Key::Grid, Box(384, 464, 310, 185), Picture(Img::SmallFanChart)),
    Style(Key::Graph, Box(408, 464, kGraphWidth + 2 * kGraphMarginX, kGraphHeight + 2 * kGraphMarginY),
          Set(Prop::OriginX, kGraphMarginX), Set(Prop::OriginY, kGraphMarginY), Set(Prop::CurveColor, theme::kAccent)),
    Style(Key::FanControl, At(410, 648), kWideButton));

constexpr uint16_t kHottest = 100;
// The items keep the addresses of these two records, so they must outlive the page and cannot
// become locals of `BuildMonitorPanels`.
constexpr ui::GRAPH_RECORD kHistoryGraph{.mode = ui::GRAPH_RECORD::Mode::Samples, .fullScale = kHottest};
constexpr ui::GRAPH_RECORD kCurveGraph{.mode = ui::GRAPH_RECORD::Mode::Curve, .fullScale = kHottest};

/// The readings that take turns after the fans. The processor's temperature comes once in each round.
constexpr Reading kGaugeRound[] = {Reading::CoreVoltage, Reading::BoardTemperature};

/// The fans in the order of their rows, with the speed that each last had.
struct {
  // Place in the round, below `RoundLength()`: first the fans by row, then `kGaugeRound`. With
  // three fans, 0 to 2 are fans, 3 is the core voltage and 4 the board temperature.
  size_t turn = 0;
  std::vector<BOARD_FAN> fans;
  // Runs parallel to `fans`. A fan that has not been read yet counts as 0, which
  // `UpdateFanSpinners` shows as standing still.
  std::vector<int64_t> fanSpeeds;
} gLive;

// At least two even on a board without fans, so the remainder in `OnDashboardTick` never divides
// by zero.
size_t RoundLength() { return gLive.fans.size() + std::size(kGaugeRound); }

/// In the label of that key and parameter, when it has changed.
void ShowText(ITEM_NODE& page, Key key, uint64_t parameter, const std::optional<std::u16string>& text) {
  // The key alone is not enough: both gauges share `Key::Gauge`, and the speeds of all rows share
  // `Key::FanSpeed`. The parameter, a reading or a row, tells them apart.
  ITEM_NODE* label =
      FindItem(page, [&](const ITEM_NODE& item) { return item.record.key == key && item.Parameter() == parameter; });
  const std::u16string shown = text.value_or(std::u16string(kNotAvailable));
  if (label && shown != ui::TextOf(label->descriptor.value)) SetItemValue(*label, shown);
}

/// Gives the number behind the text.
int64_t ShowReading(ITEM_NODE& page, Key key, Reading reading) {
  // Stays 0 if the reading leaves it untouched, so callers get a number even when the label says
  // that there is none.
  int64_t value = 0;
  ShowText(page, key, static_cast<uint64_t>(reading), GetDashboardText(reading, &value));
  return value;
}

// Keeps the speed as well as showing it, as the rotors are updated only at the end of the round.
void ShowFanSpeed(ITEM_NODE& page, size_t row) {
  int64_t rpm = 0;
  ShowText(page, Key::FanSpeed, row, GetFanSpeedText(gLive.fans[row], &rpm));
  gLive.fanSpeeds[row] = rpm;
}

void ShowTurn(ITEM_NODE& page, size_t turn) {
  // With three fans, turn 4 passes this line and becomes `kGaugeRound[1]`, the board temperature.
  if (turn < gLive.fans.size()) return ShowFanSpeed(page, turn);
  ShowReading(page, Key::Gauge, kGaugeRound[turn - gLive.fans.size()]);
}

/// The history starts level with the first sample.
void SampleCpuTemperature(ITEM_NODE& page) {
  // Clamped before the cast, as a negative number would wrap to a large one in 16 bits: -5 becomes
  // 0 and 117 becomes 100, the full scale of the graph.
  const auto sample = static_cast<uint16_t>(
      std::clamp<int64_t>(ShowReading(page, Key::CpuTemperature, Reading::CpuTemperature), 0, kHottest));
  auto* graph = ItemAt(page, Key::History).WidgetAs<ui::CFanCurveGraph>();
  const std::span<uint16_t> samples = graph->Samples();
  // `back()` below needs at least one element.
  if (samples.empty()) return;
  // Zero in the last place counts as no history yet. With a first sample of 45 the whole line is
  // set to 45, instead of climbing from zero at the right edge.
  if (samples.back() == 0) std::fill(samples.begin(), samples.end(), sample);
  // Drops the oldest sample and frees the last place, so the new one has to be written after the
  // shift.
  std::shift_left(samples.begin(), samples.end(), 1);
  samples.back() = sample;
  // The samples were written straight into the graph's own storage, so it has to be told to
  // repaint.
  graph->GetView().Invalidate();
}

/// A panel, outlined while the pointer or the focus is on it.
constexpr auto kFanRowFrame =
    Join(Fill(theme::kPanel), Set(Prop::DrawBorder), Set(Prop::DrawFill), Set(Prop::Padded, false),
         Set(Prop::FillColor, theme::kPanel), Set(Prop::FillColorHover, theme::kPanel),
         Set(Prop::FillColorFocused, theme::kPanel), Set(Prop::FillColorHoverFocused, theme::kPanel),
         Set(Prop::BorderColor, theme::kPanel), Set(Prop::BorderColorHover, theme::kSoftText),
         Set(Prop::BorderColorFocused, theme::kAccent), Set(Prop::BorderColorHoverFocused, theme::kAccent));

/// The rows share the list's height, and keep the design's own where it has room for them.
auto FanRowStyles(size_t rows) {
  // `rows` must not be zero, as the height is divided by it. A single row keeps the design's 99:
  // its middle is 49, so the name sits at 26, the speed at 43 and the rotor at 34. With more rows,
  // the gaps between them are taken off the 208 before it is shared out.
  constexpr int kDesignHeight = 99, kRotorSize = 31, kNameAbove = 23, kSpeedAbove = 6;
  const int height = std::min<int>(
      kDesignHeight, (kFanListHeight - theme::kGrid * static_cast<int>(rows - 1)) / static_cast<int>(rows));
  const int middle = height / 2;
  return Styles(Style(Key::FanRow, Size(kFanRowWidth, height), kFanRowFrame),
                Style(Key::Rotor, Box(24, (height - kRotorSize) / 2, kRotorSize, kRotorSize), style::kKeepShape),
                Style(Key::FanName, At(80, middle - kNameAbove), Width(240), style::kCaption),
                Style(Key::FanSpeed, At(80, middle - kSpeedAbove), Width(240), kLargeValue));
}

ControlValue FanNameOf(ITEM_NODE& label) { return FanName(gLive.fans[label.Parameter()]); }

/// The fan page opens on the fan of the row.
void OnFanRow(ITEM_NODE& row) { ShowFanControlPageOn(gLive.fans[row.Parameter()].Channel); }

// The row, its name and its speed all carry the same index into `gLive.fans`. `ShowFanSpeed`,
// `FanNameOf` and `OnFanRow` rely on it, so the list must not be reordered while the page stands.
void AppendFanRows(ITEM_NODE& list) {
  // Also keeps a count of zero away from the division in `FanRowStyles`.
  if (gLive.fans.empty()) return;
  const auto styles = FanRowStyles(gLive.fans.size());
  for (size_t index = 0; index < gLive.fans.size(); ++index) {
    const auto record = Button(Key::FanRow).For(index).StateFrom(GreyedForUser).OnActivate(OnFanRow);
    ITEM_NODE& row = AppendChildItem(list, record, styles);
    AppendChildItem(row, Widget(WidgetType::Image, Key::Rotor), styles);
    AppendChildItem(row, Label(Key::FanName).For(index).Shows(FanNameOf), styles);
    AppendChildItem(row, Label(Key::FanSpeed).For(index), styles);
  }
}

}  // namespace

void BuildMonitorPanels(ITEM_NODE& page) {
  // Starts the round again too; a turn left from a longer list of fans could lie beyond the new
  // round.
  gLive = {};
  gLive.fans = ShownFans();
  gLive.fanSpeeds.assign(gLive.fans.size(), 0);
  AppendItems(page, kPanels, kPanelStyles);
  ItemAt(page, Key::History).properties.emplace_back(Prop::GraphRecord, &kHistoryGraph);
  ItemAt(page, Key::Graph).properties.emplace_back(Prop::GraphRecord, &kCurveGraph);
  AppendFanRows(ItemAt(page, Key::Fans));
}

// One full round from wherever the turn stands. It passes zero exactly once, so the history gains
// a single sample.
void ShowAllReadings(ITEM_NODE& page) {
  for (size_t i = 0; i < RoundLength(); ++i) OnDashboardTick(page);
}

void OnDashboardTick(ITEM_NODE& page) {
  ShowTurn(page, gLive.turn);
  gLive.turn = (gLive.turn + 1) % RoundLength();
  // Past this point once per round: with three fans, every fifth tick takes a temperature sample.
  if (gLive.turn != 0) return;
  UpdateFanSpinners(page, true);
  SampleCpuTemperature(page);
}

// Works from the speeds kept in `gLive` and reads no sensor. With `spin` false every rotor stops,
// whatever its speed.
void UpdateFanSpinners(ITEM_NODE& page, bool spin) {
  constexpr int64_t kBriskRpm = 1000;
  for (const ItemRef& row : ItemAt(page, Key::Fans).children) {
    auto* rotor = ItemAt(*row, Key::Rotor).WidgetAs<ui::CImage>();
    const int64_t speed = gLive.fanSpeeds[row->Parameter()];
    rotor->SetFixedImage(speed == 0 ? ui::CImage::kStandingFan : 0);
    // 999 rpm still takes the ten-frame mode, 1000 the six-frame one. A fan at 0 gets the standing
    // picture and does not spin at all.
    rotor->SetSpinMode(speed < kBriskRpm ? ui::SpinMode::TenFrames : ui::SpinMode::SixFrames);
    rotor->EnableSpin(spin && speed != 0);
  }
}

void ShowFanGraph(ITEM_NODE& page) {
  // The conversion works on a copy, so the stored settings keep their degrees and duties. The
  // property below points at this local, which lives only until the function returns.
  const FAN_SETTINGS record =
      ConvertRecordCurvesToChart(CurrentFanSettings(FanChannel::Cpu), kGraphWidth, kGraphHeight);
  if (ui::CControl* graph = ItemAt(page, Key::Graph).Widget()) graph->ApplyProperties({{{Prop::FanSettings, &record}}});
}

}  // namespace frontend
