#include "frontend/pages/advanced/advanced_mode.h"
#include "platform/load_option.h"
#include "tests/bench/figure.h"
#include "tests/support/engine/form_driver.h"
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

FIGURE(callback_page) {
  host::SetupRig setup;
  host::FormDriver many(1), few(2), blank(3);
  const auto publish = [](host::FormDriver& driver, uint16_t questions) {
    driver.PublishForm([&](ifr::Builder& f) {
      for (uint16_t id = 1; id <= questions; ++id)
        f.Checkbox(host::FormDriver::At(id, id % 64, 1, EFI_IFR_FLAG_CALLBACK));
    });
  };
  publish(many, 200);
  publish(few, 20);
  publish(blank, 0);
  setup.Enter().OpenTab(u"Advanced");
  // Each visit tells the drivers of the form that is left and of the one that is opened, and draws it.
  ui::CScreen& screen = ui::CScreen::GetInstance();
  const auto visits = [&](host::FormDriver& driver) {
    return TimeOf([&] {
      for (const host::FormDriver* shown : {&driver, &blank}) {
        frontend::SwitchAdvancedPage(shown->Page()->index);
        screen.Compose();
      }
    });
  };
  visits(many);
  visits(few);
  Report("Advanced Mode: opening a page of 200 callback questions, against 20", visits(many), visits(few), "ms", 11);
}

namespace {

/// Some of the options are copies that an operating system made, and some point at nothing.
double TimeToOpenTheBootTab(uint16_t options) {
  host::SetupRig setup;
  for (uint16_t number = 0; number < options; ++number) {
    if (number % 3 == 1) {
      setup.AddBootOption(number, u"Copied loader");
      Require(WriteOptionVariable(kBootPrefix, number + 0x100, ReadOptionVariable(kBootPrefix, number)));
    } else if (number % 3 == 2) {
      const LoadOption gone{.description = u"Gone loader", .path = DevicePath::File(u"\\EFI\\gone.efi")};
      Require(WriteOptionVariable(kBootPrefix, number, gone.Serialize()));
    } else {
      setup.AddBootOption(number, u"Loader");
    }
  }
  setup.Enter();
  return TimeOf([&] { setup.OpenTab(u"Tool").OpenTab(u"Boot").Press(host::kDown); }, 5);
}

}  // namespace

FIGURE(BootTab) {
  Report("Boot tab: opening it and a move, with 30 options against 2", TimeToOpenTheBootTab(30),
         TimeToOpenTheBootTab(2), "ms", 1.5);
}
