// Between the stored fan settings and the curves that they stand for.
#pragma once

#include "platform/contracts/fan_variables.h"

inline constexpr int32_t kFullDuty = 255;

/// The points of the manual curve that the user sets.
inline constexpr size_t kLowerPoint = 1, kMiddlePoint = 2, kUpperPoint = 3;

constexpr int32_t DutyOfPercent(int32_t percent) { return (percent * kFullDuty + 50) / 100; }
constexpr int32_t PercentOfDuty(int32_t duty) { return (2 * 100 * duty + kFullDuty) / (2 * kFullDuty); }

/// A fan's curves, for each type that it may be of.
struct FanRecords {
  FAN_SETTINGS byType[kFanTypeCount];
  /// The type that the settings choose, or that was detected.
  uint32_t type = FanType::Pwm;
};

/// Reads the results of detection and calibration from NVRAM.
FanRecords BuildFanRecords(FanChannel channel, const AIRON& settings, const AIRON_CONFIG& factory);

/// Moves a manual curve's temperatures apart, and below the one from which every fan runs at full speed.
void ClampFanLimits(FAN_CURVE& curve, int32_t lowestTemperature);

/// Keeps the three points that the user sets.
void StoreManualCurve(AIRON_FAN& stored, uint32_t type, const FAN_CURVE& curve, int32_t minimumDuty);
