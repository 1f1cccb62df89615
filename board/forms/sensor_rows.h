// The rows of the Monitor tab whose first option is a live reading.
#pragma once

#include "board/forms/form_writer.h"
#include "platform/vendor/board_variables.h"
#include "platform/vendor/hardware_monitor.h"

namespace board {

struct SensorRow {
  enum class Unit { Celsius, Rpm, Volts };

  EFI_STRING_ID prompt;  ///< Also the sensor's id.
  EFI_STRING_ID reading;
  Unit unit;

  /// The byte that says whether the sensor is ignored.
  constexpr Place Ignored() const { return InSetup(IgnoredSensorByte(SensorId{prompt})); }
};

inline constexpr SensorRow kSensorRows[] = {
    {S::CpuTemperature, S::CpuTemperatureValue, SensorRow::Unit::Celsius},
    {S::BoardTemperature, S::BoardTemperatureValue, SensorRow::Unit::Celsius},
    {S::CpuFanSpeed, S::CpuFanSpeedValue, SensorRow::Unit::Rpm},
    {S::ChassisFanSpeed, S::ChassisFanSpeedValue, SensorRow::Unit::Rpm},
    {S::CoreRail, S::CoreRailValue, SensorRow::Unit::Volts},
    {S::Rail3V3, S::Rail3V3Value, SensorRow::Unit::Volts},
    {S::Rail5V, S::Rail5VValue, SensorRow::Unit::Volts},
    {S::Rail12V, S::Rail12VValue, SensorRow::Unit::Volts},
};

}  // namespace board
