// A user who presses and points at random, through as many boots as it takes. RANDOM_EVENTS and RANDOM_SEED make it a
// longer or another run.
#include <gmock/gmock.h>
#include <sys/mman.h>

#include <cstdlib>
#include <random>

#include "platform/contracts/engine_variables.h"
#include "platform/load_option.h"
#include "tests/host/volume.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

constexpr Display::Mode kModes[] = {{1024, 768}, {1024, 600}};
constexpr size_t kMostEventsInOneBoot = 1500;

// The keys that get somewhere come more than once.
constexpr KeyChord kKeys[] = {
    kDown,   kDown,     kDown, kDown, kDown, kUp, kUp, kLeft, kRight, kRight, kEnter, kEnter, kEnter, kEscape, kEscape,
    kPageUp, kPageDown, kHome, kEnd,  kF1,   kF2, kF3, kF5,   kF6,    kF7,    kF8,    kF10,   kF12,   kDelete,
};
constexpr std::u16string_view kCharacters = u"\t\t\t\b ++--0129.ay";

size_t Setting(const char* name, size_t otherwise) {
  const char* value = std::getenv(name);
  return value ? std::stoul(value) : otherwise;
}

class RandomUser {
 public:
  RandomUser(size_t seed, Display::Mode mode) : random_(seed), setup_(mode) {
    for (const uint16_t number : {0, 1, 2}) setup_.AddBootOption(number, u"Loader");
    AddUsbStick().files[u"\\folder\\junk.CAP"].assign(5000, 1);
    (void)kEngineSetup.Delete();  // There may be none. A password that was set by chance would never be guessed.
    setup_.EnterStartPage();
  }

  bool InSetup() const { return !setup_.WasReset() && setup_.booted.empty(); }

  void Act() {
    const size_t dice = Below(100);
    if (dice < 60) {
      PressKey(kKeys[Below(std::size(kKeys))]);
    } else if (dice < 72) {
      PressKey(CharKey(kCharacters[Below(kCharacters.size())]));
    } else if (dice < 80) {
      setup_.MoveTo(Anywhere());
    } else if (dice < 95) {
      setup_.Click(Anywhere());
    } else if (dice < 98) {
      setup_.Wheel(Below(2) ? 1 : -1);
    } else {
      const auto from = Anywhere();
      setup_.Drag(from, Anywhere());
    }
    setup_.Wait(10 + Below(100));  // Often in the middle of a movement.
  }

 private:
  size_t Below(size_t limit) { return random_() % limit; }
  ui::kit::PixelPoint Anywhere() {
    const int x = Below(gDisplay.current.width);
    return {x, static_cast<int>(Below(gDisplay.current.height))};
  }

  std::mt19937 random_;
  SetupRig setup_;
};

TEST(RandomUser, BreaksNothingAndLosesNoBootOption) {
  const size_t wanted = Setting("RANDOM_EVENTS", 1000);
  const size_t firstSeed = Setting("RANDOM_SEED", 1) << 20;
  size_t& events = *static_cast<size_t*>(
      mmap(nullptr, sizeof(size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));  // Across the boots.

  for (size_t boot = 0; events < wanted; ++boot) {
    ASSERT_TRUE(PowerCycle([&] {
      RandomUser user(firstSeed + boot, kModes[boot % std::size(kModes)]);
      for (const size_t last = std::min(wanted, events + kMostEventsInOneBoot); events < last && user.InSetup();
           ++events)
        user.Act();
    })) << "boot "
        << boot << ", event " << events;

    const auto order = kBootOrder.ReadList<uint16_t>();
    for (const uint16_t number : {0, 1, 2})
      ASSERT_EQ(std::ranges::count(order, number), !ReadOptionVariable(kBootPrefix, number).empty()) << "boot " << boot;
  }
}

}  // namespace
}  // namespace host
