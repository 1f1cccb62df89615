// Fan curves on a chart: 100 degrees across, and whole percents of duty from the bottom up.
#pragma once

#include "platform/contracts/fan_settings.h"

namespace frontend {

FAN_CURVE ConvertFanCurveToChart(const FAN_CURVE& curve, int width, int height);
FAN_SETTINGS ConvertRecordCurvesToChart(FAN_SETTINGS record, int width, int height);

/// From the fan page's chart.
FAN_CURVE ConvertChartToFanCurve(const FAN_CURVE& points);

}  // namespace frontend
