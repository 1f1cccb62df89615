#pragma once

#include "platform/fans/fan_chip.h"

namespace board {

/// The registers of the monitor chip.
extern FAN_CHIP_REGISTER_PROTOCOL gFanChip;

/// The duty, 0 to 255, that the registers give a fan at a temperature.
int ProgrammedDuty(FanChannel channel, int degrees);

}  // namespace board
