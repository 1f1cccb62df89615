#include "board/monitor/thermal_model.h"

#include <cstdlib>

#include "board/monitor/chip.h"
#include "platform/fans/fan_records.h"

namespace board {
namespace {

constexpr int kRoom = 240;

/// Covers that part of the way.
void Approach(int& value, int target, int part) { value += (target - value) / part; }

/// Up and down between 20 % and 80 %, once in two minutes.
int WantedLoad(uint32_t seconds) {
  constexpr int kIdle = 20, kHalfPeriod = 60;
  return kIdle + std::abs(static_cast<int>(seconds % (2 * kHalfPeriod)) - kHalfPeriod);
}

}  // namespace

int ThermalModel::Noise(int amplitude) {
  random_ = random_ * 1664525 + 1013904223;
  return static_cast<int>((random_ >> 16) % (2 * amplitude + 1)) - amplitude;
}

/// Both fans follow the processor. Gives the air that this one moves, in percent.
int ThermalModel::SpinUp(FanChannel channel) {
  constexpr int kWobble = 6;
  const FanModel& fan = kFanModels[FanIndex(channel)];
  const int percent = PercentOfDuty(ProgrammedDuty(channel, cpu_ / 10));
  int& rpm = rpm_[FanIndex(channel)];
  const int target = fan.fullRpm * percent / 100;
  rpm = percent < fan.leastPercent ? 0 : (rpm == 0 ? target : (rpm + target) / 2) + Noise(kWobble);
  return 100 * rpm / fan.fullRpm;
}

void ThermalModel::Step() {
  // Tenths of a degree above the air around, with the fan standing.
  constexpr int kIdleHeat = 120, kHeatPerPercent = 3, kCaseHeat = 160;
  constexpr int kLoadNoise = 15, kCpuInertia = 6, kCaseInertia = 12;
  const auto cooled = [](int heat, int airflow) { return heat * 100 / (100 + 3 * airflow / 2); };

  load_ = WantedLoad(seconds_++) + Noise(kLoadNoise);
  Approach(board_, kRoom + cooled(kCaseHeat, SpinUp(FanChannel::Chassis)), kCaseInertia);
  Approach(cpu_, board_ + cooled(kIdleHeat + kHeatPerPercent * load_, SpinUp(FanChannel::Cpu)), kCpuInertia);
}

}  // namespace board
