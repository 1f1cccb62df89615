#include "tests/bench/figure.h"
#include "tests/host/console.h"
#include "tests/support/frontend/setup_rig.h"

FIGURE(dashboard) {
  constexpr uint64_t kStepMs = 10, kRoundMs = 4000, kHourMs = 3'600'000;
  host::SetupRig setup;
  setup.EnterStartPage().Wait(2 * kRoundMs);

  // A tick is over within one step, together with whatever the fans' rotors and the clock draw in it.
  size_t most = 0;
  for (uint64_t passed = 0; passed < 4 * kRoundMs; passed += kStepMs) {
    const size_t before = host::gDisplay.pixelsFlushed;
    setup.Wait(kStepMs);
    most = std::max(most, host::gDisplay.pixelsFlushed - before);
  }
  Report("dashboard tick against the whole screen", most, host::gDisplay.pixels.size(), "pixels", 0.15);

  setup.Wait(kHourMs / 6);  // Until every digit is in the glyph caches.
  const size_t atStart = host::HeapInUse();
  setup.Wait(kHourMs);
  Report("memory after an hour on the dashboard against before", host::HeapInUse(), atStart, "bytes", 1.001);
}
