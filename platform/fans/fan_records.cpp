#include "platform/fans/fan_records.h"

namespace {

constexpr int32_t kHottest = 75, kDegreesApart = 5, kPercent = 100;
constexpr int32_t kUncalibratedDuty[kFanTypeCount] = {DutyOfPercent(20), DutyOfPercent(60)};
constexpr FAN_CURVE kFullSpeedCurve{{0, 100, 100, 100, 100}, {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};

uint32_t TypeOf(FanChannel channel, FanControl control) {
  if (control == FanControl::Dc) return FanType::Dc;
  if (control > FanControl::Detected) return FanType::Pwm;
  const HWM_FEATURES detected = kHwmFeatures.ReadAs<HWM_FEATURES>().value_or(HWM_FEATURES{});
  return detected.Fans[FanIndex(channel)].DetectedType == FanType::Dc ? FanType::Dc : FanType::Pwm;
}

FanMode ModeOf(const AIRON_FAN& stored) {
  if (stored.Control == FanControl::Disabled) return FanMode::FullSpeed;
  const auto mode = static_cast<FanMode>(stored.Mode);
  return mode > FanMode::FullSpeed ? FanMode::Standard : mode;
}

/// A measurement of the other type of fan says nothing about this one.
std::optional<int32_t> CalibratedDuty(FanChannel channel, uint32_t type) {
  using Result = FAN_CALIBRATE_FLAG::Result;
  const auto data = kFanCalibrateData.ReadAs<FAN_CALIBRATE_DATA>();
  const auto flag = kFanCalibrateFlag.ReadAs<FAN_CALIBRATE_FLAG>();
  if (!data || !flag || flag->Fans[FanIndex(channel)] != (type == FanType::Dc ? Result::Dc : Result::Pwm))
    return std::nullopt;
  return DutyOfPercent(std::min<int32_t>(data->MinimumDuty[FanIndex(channel)], kPercent));
}

void FillPresetCurves(FAN_SETTINGS& record, uint32_t type, const AIRON_CONFIG& factory) {
  const AIRON_CONFIG::Curve& standard = factory.Standard[FanIndex(record.channel)][type];
  std::copy_n(standard.Temperatures, std::size(standard.Temperatures), record.standard.x.begin());
  std::copy_n(standard.Duties, std::size(standard.Duties), record.standard.y.begin());
  record.standard.y.back() = kFullDuty;

  record.turbo = record.silent = record.standard;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    record.turbo.x[i] = std::max(record.turbo.x[i] - factory.TurboOffsets[type][i], 0);
    record.silent.x[i] += factory.SilentOffsets[type][i];
  }
  record.fullSpeed = kFullSpeedCurve;
}

void FillManualCurve(FAN_SETTINGS& record, uint32_t type, const AIRON_FAN& stored) {
  const auto duty = [](int32_t percent) { return DutyOfPercent(std::min(percent, kPercent)); };
  record.manual.x = {0, stored.LowerTemperature[type], stored.MiddleTemperature[type], stored.UpperTemperature,
                     kHottest};
  record.manual.y = {static_cast<int32_t>(record.minimumDuty), duty(stored.LowerDuty[type]),
                     duty(stored.MiddleDuty[type]), duty(stored.UpperDuty), kFullDuty};
  ClampFanLimits(record.manual, static_cast<int32_t>(record.lowestTemperature));
}

}  // namespace

FanRecords BuildFanRecords(FanChannel channel, const AIRON& settings, const AIRON_CONFIG& factory) {
  const AIRON_FAN& stored = settings.Of(channel);
  FanRecords records;
  records.type = TypeOf(channel, stored.Control);
  for (const uint32_t type : {FanType::Pwm, FanType::Dc}) {
    FAN_SETTINGS& record = records.byType[type];
    record.channel = channel;
    record.mode = ModeOf(stored);
    record.typeSelector = FanType::NotChosen;
    record.fanOffAvailable = channel == FanChannel::Chassis && type == FanType::Dc;
    record.fanOffEnabled = record.fanOffAvailable ? stored.FanOff : 0;
    const auto calibrated = type == records.type ? CalibratedDuty(channel, type) : std::nullopt;
    record.minimumDuty = calibrated.value_or(kUncalibratedDuty[type]);
    FillPresetCurves(record, type, factory);
    FillManualCurve(record, type, stored);
  }
  return records;
}

void ClampFanLimits(FAN_CURVE& curve, int32_t lowestTemperature) {
  auto& x = curve.x;
  x.front() = lowestTemperature;
  for (int32_t i = 1; i < std::ssize(x); ++i) x[i] = std::max(x[i], lowestTemperature + kDegreesApart * (i - 1));
  x.back() = std::min(x.back(), kHottest);
  x[kUpperPoint] = std::min(x[kUpperPoint], x.back());
  x[kMiddlePoint] = std::min(x[kMiddlePoint], x[kUpperPoint] - kDegreesApart);
  x[kLowerPoint] = std::min(x[kLowerPoint], x[kMiddlePoint] - kDegreesApart);
}

void StoreManualCurve(AIRON_FAN& stored, uint32_t type, const FAN_CURVE& curve, int32_t minimumDuty) {
  stored.LowerTemperature[type] = curve.x[kLowerPoint];
  stored.MiddleTemperature[type] = curve.x[kMiddlePoint];
  stored.UpperTemperature = std::min(curve.x[kUpperPoint], kHottest);
  stored.LowerDuty[type] = PercentOfDuty(std::max(curve.y[kLowerPoint], minimumDuty));
  stored.MiddleDuty[type] = PercentOfDuty(curve.y[kMiddlePoint]);
  const int32_t upper = curve.y[kUpperPoint];
  stored.UpperDuty = upper < minimumDuty ? kPercent : std::min(PercentOfDuty(upper), kPercent);
}
