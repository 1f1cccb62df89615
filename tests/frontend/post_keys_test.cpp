// The graphical boot menu that F8 opens at POST.
#include <gmock/gmock.h>

#include "platform/contracts/platform_requests.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::ElementsAre;

// Option 0 is Debian and option 1 is Rescue, both added before a test calls Start, so a booted
// list of just 1 means that Rescue was started and nothing before it.
struct PostKeys : testing::Test {
  PostKeys() {
    setup.AddBootOption(0, u"Debian");
    setup.AddBootOption(1, u"Rescue");
  }

  SetupRig setup;
};

TEST_F(PostKeys, TheBootMenuEndsWithSetupAndBootsTheEntryChosen) {
  setup.Start().Press(kF8);
  ASSERT_TRUE(setup.RunUntil([&] { return setup.InSetup(); }));
  EXPECT_TRUE(setup.Wait(100).Shows(u"Please select boot device:"));
  EXPECT_THAT(setup.Texts(), testing::IsSupersetOf({u"Debian", u"Rescue", u"Enter Setup"}));
  setup.Press(kDown).Press(kEnter).RunUntil([&] { return !setup.booted.empty(); });
  EXPECT_THAT(setup.booted, ElementsAre(1));
  EXPECT_EQ(kBbsPopupCalled.ReadAs<uint32_t>(), 0x55AA55AAU);
}

TEST_F(PostKeys, PlusAndMinusOnlyMoveTheBootMenusHighlight) {
  setup.Start().Press(kF8);
  ASSERT_TRUE(setup.RunUntil([&] { return setup.InSetup(); }));
  // The highlight goes there, back and there again, so the three keys end one entry away from
  // Debian, on Rescue. Booted must still be empty afterwards, as it takes the Enter below to start
  // option 1.
  setup.Wait(100).Screenshot("boot_menu").Type(u"+-+");
  EXPECT_THAT(setup.booted, testing::IsEmpty());
  EXPECT_TRUE(setup.Shows(u"Please select boot device:"));
  setup.Press(kEnter).RunUntil([&] { return !setup.booted.empty(); });
  EXPECT_THAT(setup.booted, ElementsAre(1));
}

}  // namespace
}  // namespace host
