#include "tests/bench/figure.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/screen.h"

FIGURE(AdvancedMode) {
  host::SetupRig setup;
  setup.Enter().OpenTab(u"Advanced");
  // The monitor column redraws now and then, so the least of several moves counts.
  size_t flushed = SIZE_MAX;
  for (int move = 0; move < 4; ++move) {
    host::gDisplay.pixelsFlushed = 0;
    setup.Press(host::kDown);
    flushed = std::min(flushed, host::gDisplay.pixelsFlushed);
  }
  Report("Advanced Mode: a focus move, against the screen", flushed, host::gDisplay.pixels.size(), "pixels", 0.2);

  setup.OpenTab(u"Tuning");
  ui::CScreen& screen = ui::CScreen::GetInstance();
  const double recompose = TimeOf([&] {
    screen.InvalidateArea(screen.Bounds());
    screen.Compose();
  });
  std::vector<uint32_t> copy(host::gDisplay.pixels.size());
  const double plain = TimeOf(
      [&] { CopyBytes(MutableBytesAt(copy.data(), copy.size() * sizeof(uint32_t)), BytesIn(host::gDisplay.pixels)); });
  Report("Advanced Mode: a full recompose, against a copy of the frame", recompose, plain, "ms", 12);
}
