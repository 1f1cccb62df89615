/*
 * Converts fan curves between degrees and duty on one side and chart points on the other.
 */
#include "frontend/pages/fans/chart_scale.h"

#include "platform/fans/fan_records.h"
#include "ui/controls/fan_curve_chart.h"

namespace frontend {

FAN_CURVE ConvertFanCurveToChart(const FAN_CURVE& curve, int width, int height) {
  // Rounds to the nearest whole: 45 percent of 236 is 106.2 and gives 106.
  const auto share = [](int length, int percent) { return (length * percent + 50) / 100; };
  FAN_CURVE points;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    points.x[i] = share(width, curve.x[i]);
    // Points count from the top, so full duty is 0. At a height of 143, 75 percent duty gives 36.
    points.y[i] = share(height, 100 - PercentOfDuty(curve.y[i]));
  }
  return points;
}

// Takes the record by value: the caller's curves stay as they are.
FAN_SETTINGS ConvertRecordCurvesToChart(FAN_SETTINGS record, int width, int height) {
  for (FAN_CURVE* curve : {&record.standard, &record.turbo, &record.silent, &record.fullSpeed, &record.manual})
    *curve = ConvertFanCurveToChart(*curve, width, height);
  return record;
}

FAN_CURVE ConvertChartToFanCurve(const FAN_CURVE& points) {
  FAN_CURVE curve;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    curve.x[i] = ui::ChartTemperature(points.x[i]);
    curve.y[i] = DutyOfPercent(ui::ChartDuty(points.y[i]));
  }
  return curve;
}

}  // namespace frontend
