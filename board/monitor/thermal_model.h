#pragma once

#include "platform/contracts/fan_variables.h"

namespace board {

struct FanModel {
  uint32_t type;
  int fullRpm;
  /// It does not turn below this.
  int leastPercent;
};

/// The fans that are plugged in.
inline constexpr FanModel kFanModels[kFanCount] = {{FanType::Pwm, 2400, 28}, {FanType::Dc, 1500, 42}};

/// A processor whose load comes and goes, in a case that its fans cool.
class ThermalModel {
 public:
  /// Lets one second pass.
  void Step();

  // Tenths of a degree.
  int CpuTemperature() const { return cpu_; }
  int BoardTemperature() const { return board_; }
  int FanSpeed(FanChannel channel) const { return rpm_[FanIndex(channel)]; }
  /// In percent.
  int Load() const { return load_; }

 private:
  int SpinUp(FanChannel channel);
  int Noise(int amplitude);

  int cpu_ = 450, board_ = 330, load_ = 40;
  int rpm_[kFanCount] = {};
  uint32_t seconds_ = 0, random_ = 1;
};

}  // namespace board
