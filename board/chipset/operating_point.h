#pragma once

#include <span>

#include "platform/contracts/tuning_settings.h"

namespace board {

struct MemoryProfile {
  uint16_t speedMhz, millivolts;
  uint8_t casLatency, rasToCas, rasActive;
};

/// What the memory modules offer: their standard timings, then their two overclocking profiles.
inline constexpr MemoryProfile kMemoryProfiles[] = {
    {2400, 1200, 17, 17, 39}, {3200, 1350, 16, 18, 36}, {2933, 1350, 15, 17, 35}};

/// The clocks, timings and voltages of this boot: the stored settings, with the board's choice for each one left to it.
const OC_SETTINGS& OperatingPoint();

}  // namespace board
