/*
 * Checks the fan curve editor, the graph of samples and the dial gauge. Rules for moving a curve
 * point are tested on plain data through MoveFanPoint, then once more through a real drag on a
 * chart with button handles. The graph is checked by reading its pixels, and the gauge by its
 * needle angle and its text.
 */
#include <gmock/gmock.h>

#include "tests/support/ui/ui_harness.h"
#include "ui/controls/button.h"
#include "ui/controls/dial_gauge.h"
#include "ui/controls/fan_curve_chart.h"
#include "ui/controls/fan_curve_graph.h"
#include "ui/scale.h"

namespace ui {
namespace {

using host::Box;
using testing::ElementsAre;

// A smaller y is higher on the chart and means a higher duty, so a duty that never falls is a y
// that never grows from left to right.
constexpr FAN_CURVE kCurve{{0, ChartX(20), ChartX(50), ChartX(70), ChartX(90)}, {200, 180, 120, 60, 0}};

// Inner points keep 5 degrees apart: point 2 between 20 and 70 can reach 25 to 65. The two end
// points need no such gap and do not move themselves. A point moved past the height of others
// takes them along, as when point 1 at y 30 lifts points 2 and 3 to 30. In the crowded curve the
// gaps leave no valid place, so the point stays at 65.
TEST(FanChart, APointStaysInOrderAndTheDutyNeverFalls) {
  constexpr FAN_CURVE kCrowded{{0, ChartX(60), ChartX(65), ChartX(65), ChartX(90)}, kCurve.y};
  const struct {
    const char* what;
    FAN_CURVE curve;
    size_t index;
    kit::PixelPoint to;
    int temperature;
    std::array<int32_t, 5> y;
  } cases[] = {
      {"onto the left neighbour", kCurve, 2, {ChartX(20), 120}, 25, kCurve.y},
      {"past the right neighbour", kCurve, 2, {900, 120}, 65, kCurve.y},
      {"past the last point", kCurve, 3, {900, 60}, 90, kCurve.y},
      {"below the first duty", kCurve, 1, {-50, 240}, 0, {200, 200, 120, 60, 0}},
      {"above the others", kCurve, 1, {ChartX(20), 30}, 20, {200, 30, 30, 30, 0}},
      {"below the others", kCurve, 3, {ChartX(70), 190}, 70, {200, 190, 190, 190, 0}},
      {"no room either way", kCrowded, 2, {ChartX(30), 120}, 65, kCurve.y},
      {"an end point", kCurve, 4, {0, 100}, 90, kCurve.y},
  };
  // Copied, because the move changes the curve in place.
  for (auto c : cases) {
    MoveFanPoint(c.curve, c.index, c.to);
    EXPECT_EQ(ChartTemperature(c.curve.x[c.index]), c.temperature) << c.what;
    EXPECT_EQ(c.curve.y, c.y) << c.what;
  }
}

TEST(FanChart, ADragReadsTheSameOnAScaledScreenAndCanBeUndone) {
  host::UiHarness ui({1920, 1080});
  const FAN_SETTINGS settings{.manual = kCurve};
  auto& chart = ui.Add<CFanCurveChart>(
      ui.Root(), Box(0, 0, ScaleX(515), ScaleY(266)) + host::Properties{{Prop::FanSettings, &settings}});
  std::vector<CView*> handles;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i)
    handles.push_back(&ui.Add<CButton>(*chart.GetContentView(), Box(0, 0, 21, 21)).GetView());
  EXPECT_FALSE(handles[0]->GetVisible());

  // A click without movement must not shift the point, not even by rounding on the scaled screen.
  ui.Click(*handles[1]);
  EXPECT_EQ(chart.GetPoints(), kCurve);

  const kit::PixelPoint grip = host::MiddleOf(*handles[2]);
  ui.Report({grip.x, grip.y, true});
  // Moves the point from 50 to 60 degrees and from y 120 to 49. That is above point 3 at 60, so
  // point 3 is lifted to the same height.
  ui.Report({grip.x + ScaleX(ChartX(10)), grip.y - ScaleY(71), true});
  EXPECT_TRUE(host::FindShownText(u"Temperature: 60°C\nFan Power Duty: 80%"));
  // The same place with the button released ends the drag and removes the text.
  ui.Report({grip.x + ScaleX(ChartX(10)), grip.y - ScaleY(71)});
  EXPECT_THAT(host::ShownTexts(), ElementsAre());
  EXPECT_TRUE(chart.modified);
  EXPECT_EQ(handles[3]->GetY(), handles[2]->GetY());

  chart.SetMode(FanMode::Silent);
  chart.RestorePoints();
  EXPECT_FALSE(handles[2]->GetVisible());
  EXPECT_NE(chart.GetPoints(), kCurve);
  chart.SetMode(FanMode::Manual);
  // The settings still hold the manual curve, since the drag changed only the chart's own points.
  chart.RestorePoints();
  EXPECT_EQ(chart.GetPoints(), kCurve);
  EXPECT_EQ(host::MiddleOf(*handles[2]), grip);
}

TEST(FanGraph, FillsTheAreaUnderItsSamples) {
  host::UiHarness ui;
  const GRAPH_RECORD record{.fullScale = 100};
  auto& graph = ui.Add<CFanCurveGraph>(ui.Root(), Box(0, 0, 40, 80) + host::Properties{{Prop::GraphRecord, &record}});
  // Half of full scale fills the lower 40 of 80 rows, so row 35 stays empty and row 45 is filled.
  // The 60000 is far above full scale and fills its columns up to the top.
  std::fill_n(graph.Samples().begin(), 20, 50);
  std::fill_n(graph.Samples().begin() + 20, 20, 60000);
  ui.Turn();

  const kit::Bitmap& pixels = graph.GetView().GetCacheSurface();
  EXPECT_EQ(pixels.Row(35)[10], 0U);
  EXPECT_NE(pixels.Row(45)[10], 0U);
  EXPECT_NE(pixels.Row(5)[30], 0U);
}

TEST(DialGauge, TurnsItsNeedlesOverTheSweepAndDrawsWithoutOne) {
  host::UiHarness ui;
  const struct {
    int end;
    ValueKind kind;
    uint64_t value;
    int angle;
    std::u16string text;
  } cases[] = {{300, ValueKind::Uint16, 900, 390, u"900"},
               {300, ValueKind::Uint8, 0x164, 150, u"100"},
               {30, ValueKind::Uint16, 450, 120, u"450"}};
  for (const auto& c : cases) {
    auto& gauge = ui.Add<CDialGauge>(
        ui.Root(), Box(0, 0, 200, 200) + host::Properties{{Prop::StartAngle, 30}, {Prop::EndAngle, c.end}});
    ui.Bind(gauge, c.kind, c.value);
    ui.Turn();
    EXPECT_EQ(gauge.NeedleAngle(), c.angle);
    EXPECT_TRUE(host::FindShownText(c.text));
  }
}

}  // namespace
}  // namespace ui
