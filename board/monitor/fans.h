// The fans of the board, in the order in which setup lists them.
#pragma once

#include "platform/contracts/hardware_monitor.h"

namespace board {

inline constexpr BOARD_FAN kBoardFans[] = {
    {.Channel = FanChannel::Cpu,
     .Speed = SensorId::CpuFan,
     .Name = HiiId(BoardStr::CpuFanName),
     .LeastRpm = 0,
     .Shown = true},
    {.Channel = FanChannel::Chassis,
     .Speed = SensorId::ChassisFan,
     .Name = HiiId(BoardStr::ChassisFanName),
     .LeastRpm = 0,
     .Shown = true},
};

}  // namespace board
