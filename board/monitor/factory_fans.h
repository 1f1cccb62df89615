// The fan settings with which the board leaves the factory.
#pragma once

#include "platform/contracts/fan_variables.h"

namespace board {

inline constexpr AIRON_FAN kFactoryFan{.Control = FanControl::Detected,
                                       .Mode = static_cast<uint8_t>(FanMode::Standard),
                                       .Reserved = {},
                                       .SpeedLimit = 1,
                                       .UpperTemperature = 70,
                                       .UpperDuty = 100,
                                       .MiddleTemperature = {45, 55},
                                       .MiddleDuty = {55, 75},
                                       .LowerTemperature = {25, 40},
                                       .LowerDuty = {30, 60},
                                       .FanOff = false};

inline constexpr AIRON kFactoryFans{kFactoryFan, {}, kFactoryFan};

// The chip reaches full duty at a four-wire fan's third point and at a three-wire fan's second.
inline constexpr AIRON_CONFIG kFactoryCurves{
    .Standard = {{{{25, 50, 70, 80, 90}, {77, 128, 255, 255}}, {{30, 70, 75, 80, 90}, {153, 255, 255, 255}}},
                 {{{30, 55, 70, 80, 90}, {77, 128, 255, 255}}, {{40, 70, 75, 80, 90}, {153, 255, 255, 255}}}},
    .TurboOffsets = {{10, 20, 15, 10, 5}, {15, 15, 10, 10, 5}},
    .SilentOffsets = {{15, 10, 5, 5, 5}, {10, 5, 5, 5, 5}},
};

}  // namespace board
