/*
 * Types keys into the boot menus over twelve stored options and checks which entry is chosen and
 * what is then started. The fixture writes the options and builds the lists from them; a test then
 * runs a menu as a `TextUser`. The text menu leaves its choice in `gChosenBootEntry`, while the
 * popup's is seen when `BootEachOption` runs the programs, which add their numbers to `started`.
 */
#include "engine/core/boot/boot_menu.h"

#include <gmock/gmock.h>

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_options.h"
#include "platform/print.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

/// Twelve options, of which the second is disabled and the third has a long name.
class BootMenu : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    for (uint16_t number = 0; number < 12; ++number) {
      LoadOption option;
      option.attributes = number == 1 ? 0 : LOAD_OPTION_ACTIVE;
      option.description = number == 2 ? u"A name of thirty characters..!" : Format(u"System %02d", number);
      option.path = PciPath(number + 1).Append(DevicePath::File(u"\\loader.efi"));
      EXPECT_EQ(WriteOptionVariable(kBootPrefix, number, option.Serialize()), EFI_SUCCESS);
      AddProgram(option.path, [this, number](EFI_HANDLE) { return started.push_back(number), EFI_SUCCESS; });
    }
    BuildBootOptionLists();
    gBoot.state = BootFlowState::BootMenu;
    ASSERT_EQ(InitializeBootMenu(), EFI_SUCCESS);
  }

  std::vector<int> started;
};

TEST_F(BootMenu, TextMenuScrollsAndStartsAtTheTopEachTime) {
  TextUser user(ShowTextBootMenu);
  EXPECT_TRUE(Shows(u"BBS MENU") && Shows(u"A name of thirty characte...") && Shows(u"▼") && !Shows(u"▲"))
      << ScreenText();
  user.Press(kDown, 8);
  EXPECT_TRUE(!Shows(u"System 00") && Shows(u"▲") && Shows(u"▼")) << ScreenText();
  EXPECT_EQ(AttributeOf(u"System 08"), EFI_WHITE);
  // From entry 8, nine steps more stop at the last entry, 11, where going round would give 5; one
  // step up makes 10.
  user.Press(kDown, 9).Press(kUp).Press(kEnter);
  EXPECT_EQ(gChosenBootEntry, 10);

  TextUser(ShowTextBootMenu).Press(kDown).Press(kEnter);
  EXPECT_EQ(gChosenBootEntry, 1);
  TextUser(ShowTextBootMenu).Press(kDown, 3).Press(kEscape);
  EXPECT_EQ(gChosenBootEntry, 0);

  // A menu that took this key too would end on entry 2.
  PressKey(kDown);
  TextUser(ShowTextBootMenu).Press(kDown).Press(kEnter);
  EXPECT_EQ(gChosenBootEntry, 1) << "a key typed before the menu was shown";
}

TEST_F(BootMenu, TheChosenEntryGoesFirstAndTheEnabledOnesFollow) {
  TextUser user(ShowBootPopupMenu);
  EXPECT_TRUE(Shows(u"Please select boot device:") && !Shows(u"System 01")) << ScreenText();
  // The popup leaves the disabled option out, so two steps from the first line lead to option 3,
  // not 2.
  user.Press(kDown, 2).Press(kEnter);
  TextUser(BootEachOption).RunFor(5000);
  EXPECT_THAT(started, testing::ElementsAre(3, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST_F(BootMenu, EnterSetupBootsNothing) {
  // One step up from the first line leads round to the entry for setup.
  TextUser(ShowBootPopupMenu).Press(kUp).Press(kEnter);
  EXPECT_TRUE(gBoot.setupRequested);
  BootEachOption();
  EXPECT_THAT(started, testing::IsEmpty());
}

}  // namespace
}  // namespace engine
