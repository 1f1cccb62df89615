// The board's identity and live readings, as the dashboard and the monitor column show them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/contracts/hardware_monitor.h"
#include "platform/uefi/base.h"

namespace frontend {

enum class Reading : uint32_t {
  Board = 0,  ///< The model and the firmware's version.
  CpuName = 1,
  CpuSpeed = 2,
  ReferenceClock = 3,
  CpuRatio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  Memory = 8,  ///< Size and speed.
  MemorySpeed = 9,
  MemoryVoltage = 10,
  SpareVoltage = 11,
  MemorySize = 12,
  Rail3V3 = 13,
  Rail5V = 14,
  Rail12V = 15,
};

inline constexpr std::u16string_view kNotAvailable = u"N/A";

/// In whole degrees, millivolts, revolutions per minute, or the unit of `CPU_INFO_PROTOCOL`. Nothing when the platform
/// has no such sensor.
std::optional<int64_t> ReadSensorValue(Reading reading);
/// The same for the `VOLTAGE_PROTOCOL` of that GUID.
std::optional<int64_t> ReadRegulator(const EFI_GUID& guid);

/// With its unit, and in the warning colour when it is out of range; `value` gets the number behind the text. Nothing
/// when the platform has no such sensor, or the board's settings cannot be had.
std::optional<std::u16string> GetDashboardText(Reading reading, int64_t* value = nullptr);

/// The same for a fan's speed, which warns at the fan's own limit.
std::optional<std::u16string> GetFanSpeedText(const BOARD_FAN& fan, int64_t* rpm = nullptr);

/// A grey name and a white value.
std::u16string NamedValueText(std::u16string_view name, std::u16string_view value);

/// A line for each of the board's memory slots, with the module in it.
std::vector<std::u16string> BuildDimmTexts();

}  // namespace frontend
