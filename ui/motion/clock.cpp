#include "ui/motion/clock.h"

#include <algorithm>

#include "platform/hardware.h"
#include "platform/uefi/services.h"

namespace ui {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;

}  // namespace

uint64_t GetTscFrequency() {
  constexpr size_t kOneMillisecond = 1000;
  static uint64_t frequency = 0;
  if (frequency == 0) {
    const uint64_t before = hardware::ReadTsc();
    gBS->Stall(kOneMillisecond);
    frequency = std::max<uint64_t>(hardware::ReadTsc() - before, 1) * kMillisecondsPerSecond;
  }
  return frequency;
}

uint64_t TscToMilliseconds(uint64_t ticks) { return ticks / (GetTscFrequency() / kMillisecondsPerSecond); }

uint64_t NowInMilliseconds() { return TscToMilliseconds(hardware::ReadTsc()); }

double NowInSeconds() { return static_cast<double>(hardware::ReadTsc()) / static_cast<double>(GetTscFrequency()); }

}  // namespace ui
