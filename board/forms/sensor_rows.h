// The rows of the Monitor tab whose first option is a live reading.
#pragma once

#include "board/forms/form_writer.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/hardware_monitor.h"

namespace board {

struct SensorRow {
  enum class Unit { Celsius, Rpm, Volts };

  SensorId sensor;
  BoardString reading;
  Unit unit;

  /// A sensor is named by the prompt of its row.
  constexpr BoardString Prompt() const { return BoardString{static_cast<uint16_t>(sensor)}; }
  /// The byte that says whether the sensor is ignored.
  constexpr Place Ignored() const { return {Var::Setup, *IgnoredSensorByte(sensor)}; }
};

inline constexpr SensorRow kSensorRows[] = {
    {SensorId::CpuTemperature, S::CpuTemperatureValue, SensorRow::Unit::Celsius},
    {SensorId::BoardTemperature, S::BoardTemperatureValue, SensorRow::Unit::Celsius},
    {SensorId::CpuFan, S::CpuFanSpeedValue, SensorRow::Unit::Rpm},
    {SensorId::ChassisFan, S::ChassisFanSpeedValue, SensorRow::Unit::Rpm},
    {SensorId::CoreVoltage, S::CoreRailValue, SensorRow::Unit::Volts},
    {SensorId::Rail3V3, S::Rail3V3Value, SensorRow::Unit::Volts},
    {SensorId::Rail5V, S::Rail5VValue, SensorRow::Unit::Volts},
    {SensorId::Rail12V, S::Rail12VValue, SensorRow::Unit::Volts},
};
static_assert(std::all_of(std::begin(kSensorRows), std::end(kSensorRows),
                          [](const SensorRow& row) { return IgnoredSensorByte(row.sensor).has_value(); }),
              "each sensor of the Monitor tab has a byte of Setup that hides it");

}  // namespace board
