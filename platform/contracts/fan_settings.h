// One fan's curves, as setup shows them and publishes them to other drivers.
#pragma once

#include <array>

#include "platform/uefi/base.h"

/// The settings by which setup drives a fan; `None` for a fan that is only watched.
enum class FanChannel : uint32_t { None = 0, Cpu = 14, Chassis = 15 };
enum class FanMode : uint32_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

/// Degrees Celsius and duties of 0 to 255; in a record that is given to a chart, its design pixels.
struct FAN_CURVE {
  static constexpr size_t kPoints = 5;

  std::array<int32_t, kPoints> x{}, y{};

  bool operator==(const FAN_CURVE&) const = default;
};

struct FAN_SETTINGS {
  FanChannel channel{};
  FanMode mode = FanMode::Standard;
  uint32_t typeSelector = 0;
  uint8_t fanOffAvailable = 0;
  uint8_t fanOffEnabled = 0;  ///< The fan stands still below the manual curve's first movable point.
  uint8_t reserved[2]{};
  FAN_CURVE standard, turbo, silent, fullSpeed, manual;
  uint32_t lowestTemperature = 0;
  uint32_t minimumDuty = 0;

  /// Null for a number that is no mode.
  constexpr const FAN_CURVE* CurveOf(FanMode wanted) const {
    switch (wanted) {
      case FanMode::Standard: return &standard;
      case FanMode::Silent: return &silent;
      case FanMode::Turbo: return &turbo;
      case FanMode::Manual: return &manual;
      case FanMode::FullSpeed: return &fullSpeed;
    }
    return nullptr;
  }
};
static_assert(sizeof(FAN_SETTINGS) == 224 && offsetof(FAN_SETTINGS, manual) == 176);
