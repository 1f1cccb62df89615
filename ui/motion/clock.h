// The toolkit's time, from the time-stamp counter.
#pragma once

#include <cstdint>

namespace ui {

/// Ticks per second, measured once; never 0.
uint64_t GetTscFrequency();
uint64_t TscToMilliseconds(uint64_t ticks);

uint64_t NowInMilliseconds();
double NowInSeconds();

}  // namespace ui
