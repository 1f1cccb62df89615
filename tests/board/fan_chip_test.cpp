#include <gtest/gtest.h>

#include "board/monitor/chip.h"
#include "platform/fans/fan_records.h"

namespace {

/// What the chart draws at a temperature: level up to the first point that the user moves, then straight from point
/// to point, and full beyond the last.
int DrawnDuty(const FAN_CURVE& curve, int degrees) {
  if (degrees <= curve.x[kLowerPoint]) return curve.y[kLowerPoint];
  for (size_t i = kLowerPoint + 1; i < FAN_CURVE::kPoints; ++i) {
    if (degrees > curve.x[i]) continue;
    const int from = curve.x[i - 1], rise = curve.y[i] - curve.y[i - 1];
    return curve.y[i - 1] + rise * (degrees - from) / (curve.x[i] - from);
  }
  return kFullDuty;
}

TEST(FanChip, RunsAManualCurveNoSlowerThanItIsDrawn) {
  // Where the chip can follow the curve, it meets the two lower points within the eighths of its slopes; from the
  // upper one on it runs at full duty.
  constexpr int kSlack = DutyOfPercent(1);
  const struct {
    const char* what;
    FAN_CURVE curve;
    bool followed;
  } cases[] = {
      {"a shallower second piece", {{0, 25, 45, 70, 75}, {51, 77, 242, 255, 255}}, true},
      {"a steeper second piece", {{0, 25, 45, 70, 75}, {51, 77, 128, 255, 255}}, true},
      {"one straight line", {{0, 20, 40, 60, 75}, {51, 60, 120, 180, 255}}, true},
      {"level", {{0, 30, 50, 70, 75}, {51, 128, 128, 128, 255}}, true},
      {"a first piece too steep for the chip", {{0, 30, 35, 70, 75}, {51, 51, 230, 240, 255}}, false},
      {"a second piece too steep for the chip", {{0, 25, 60, 65, 75}, {51, 60, 80, 255, 255}}, false},
      {"too steep throughout", {{0, 30, 35, 40, 75}, {51, 51, 150, 255, 255}}, false},
      {"too steep from no degrees on", {{0, 0, 5, 10, 75}, {51, 51, 200, 255, 255}}, false},
  };
  for (const auto& c : cases) {
    FAN_SETTINGS fan;
    fan.channel = FanChannel::Cpu;
    fan.manual = c.curve;
    ProgramFanMode(board::gFanChip, fan, FanMode::Manual, false);
    for (int degrees = 0; degrees <= 100; ++degrees) {
      EXPECT_GE(board::ProgrammedDuty(fan.channel, degrees), DrawnDuty(c.curve, degrees))
          << c.what << " at " << degrees << " degrees";
    }
    for (const size_t point : {kLowerPoint, kMiddlePoint}) {
      if (c.followed)
        EXPECT_LE(board::ProgrammedDuty(fan.channel, c.curve.x[point]), c.curve.y[point] + kSlack) << c.what;
    }
  }
}

}  // namespace
