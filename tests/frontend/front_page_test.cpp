// The front page, the pages behind its tiles, and the dashboard's boot menu.
#include <gmock/gmock.h>

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_options.h"
#include "engine/core/settings/save.h"
#include "frontend/exit_actions.h"
#include "frontend/pages/boot/boot_entries.h"
#include "platform/load_option.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::ElementsAre;

// Drives the front page, its boot order page and the boot menus by clicks, drags and keys, then
// checks the variables written and the options booted. The fixture supplies three boot options,
// numbered 0 to 2, to a rig that each test starts itself, so variables can be changed before setup
// reads them. Orders are compared as the lists of numbers stored, and starts as the list of option
// numbers in `booted`. The test of the icons needs no setup and fills the list of boot options
// directly.
constexpr Variable kLayoutOrder{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

// The text must be on the screen at the moment of the call, as the result of the search is used
// without a check.
ui::kit::PixelPoint At(std::u16string_view text) { return MiddleOf(FindShownText(text)->GetView()); }

struct FrontPage : testing::Test {
  FrontPage() {
    // Lets a started loader return, so that a test can go on in setup after a boot.
    setup.loadersReturn = true;
    setup.AddBootOption(0, u"Debian");
    setup.AddBootOption(1, u"Rescue");
    setup.AddBootOption(2, u"Network");
  }

  SetupRig& Leave() { return setup.OpenTab(u"Exit").Open(u"Start Page").Press(kEnter); }
  // Saves from within the running setup without the box that F10 brings up, so setup stays open
  // and the test can go on.
  void Save() {
    setup.Call([] { frontend::SaveSettings(); });
  }

  SetupRig setup;
};

TEST(BootOrderPage, AnEntryShowsTheIconOfItsDevice) {
  using frontend::BootDeviceClass;
  // These paths differ in the device type alone. Type 6, network, has no icon of its own and is
  // expected to fall back to the hard disk.
  const auto legacy = [](uint16_t type) { return DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{.DeviceType = type}); };
  const auto onPci = [](DevicePath tail) { return PciPath(1).Append(tail); };
  const struct {
    const char* what;
    DevicePath path;
    BootDeviceClass shown;
  } cases[] = {
      {"legacy floppy", legacy(1), BootDeviceClass::Floppy},
      {"legacy hard disk", legacy(2), BootDeviceClass::HardDisk},
      {"legacy optical", legacy(3), BootDeviceClass::Optical},
      {"legacy USB", legacy(5), BootDeviceClass::Usb},
      {"legacy network", legacy(6), BootDeviceClass::HardDisk},
      {"CD-ROM", onPci(DevicePath().Append(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, std::vector<uint8_t>(20))),
       BootDeviceClass::Optical},
      {"USB stick", onPci(DevicePath().AppendNode(USB_DEVICE_PATH{}).Append(DevicePath::File(u"\\a.efi"))),
       BootDeviceClass::Usb},
      {"file on a disk", onPci(DevicePath::File(u"\\a.efi")), BootDeviceClass::HardDisk},
  };
  uint16_t number = 0x100;
  for (const auto& c : cases) {
    engine::BOOT_OPTION option;
    // Counts up before use, so the eight cases get 0x101 to 0x108, and 0x99 below is certain to be
    // missing from them.
    option.number = ++number;
    option.path = c.path;
    engine::BootOptionList.options.push_back(option);
    EXPECT_EQ(frontend::ClassifyBootOption(number), c.shown) << c.what;
  }
  EXPECT_EQ(frontend::ClassifyBootOption(0x99), BootDeviceClass::HardDisk) << "no such option";
}

TEST_F(FrontPage, ADraggedTileKeepsItsPlaceAndIsStoredWithTheSettings) {
  setup.Enter();
  Save();
  EXPECT_FALSE(kLayoutOrder.Exists()) << "before the page was shown";
  // `At` runs after `Leave()` although both stand in one expression: since C++17 the object of a
  // call is evaluated before its arguments. The tiles are therefore on the screen when their
  // places are looked up.
  Leave().Screenshot("front_page").Drag(At(u"UEFI Shell"), At(u"Enter Setup")).Click(u"Enter Setup");
  EXPECT_TRUE(setup.Press(kF7).Shows(u"BIOS Information"));
  // Dragging changes the page alone; the order reaches its variable with the next save.
  EXPECT_FALSE(kLayoutOrder.Exists());
  Save();
  // The dragged tile, 7, takes the place in front of 5, and the others keep their order.
  EXPECT_THAT(kLayoutOrder.ReadList<uint16_t>(), ElementsAre(7, 5, 6, 8, 9));
  Leave();
  EXPECT_LT(At(u"UEFI Shell").x, At(u"Enter Setup").x);
}

TEST_F(FrontPage, AStoredOrderThatNamesATileTwiceIsNotUsed) {
  // Has five entries as a valid order does, but 9 stands there twice and 8 is missing, so a check
  // of the length would not find it.
  const uint16_t twice[] = {9, 9, 7, 6, 5};
  EXPECT_EQ(kLayoutOrder.WriteAs(twice), EFI_SUCCESS);
  setup.loadersReturn = false;
  setup.Enter();
  Leave().Press(kRight).Press(kEnter);
  EXPECT_TRUE(setup.RunUntil([&] { return !setup.booted.empty(); }));
}

TEST_F(FrontPage, ADraggedBootOrderIsStoredOnLeavingAndOutlastsALaterSave) {
  setup.Enter();
  Leave().Click(u"Boot Order").Drag(At(u"Network"), At(u"Debian")).Screenshot("boot_order_page");
  setup.Press(kEscape).Click(u"Cancel");
  // Cancelling the box stores nothing: the variable still has the order in which the options were
  // added.
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(0, 1, 2));

  setup.Press(kEscape).Click(u"OK");
  EXPECT_TRUE(setup.Shows(u"Start"));
  Save();
  // Network, number 2, was dropped on Debian, number 0, and 0 and 1 moved back by one. The save in
  // between must not bring back the order that setup had read at its start.
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(2, 0, 1));

  // Enter takes the first entry, which shows that the menu follows the new order.
  setup.Click(u"BBS Menu").Screenshot("bbs_menu").Press(kEnter);
  EXPECT_THAT(setup.booted, ElementsAre(2));
  EXPECT_TRUE(setup.Press(kEscape).Click(u"OK").Shows(u"Start"));
}

TEST_F(FrontPage, TheBootMenuLeavesOutADisabledEntryAndBootsTheOneNamed) {
  auto first = LoadOption::Parse(ReadOptionVariable(kBootPrefix, 0));
  // Takes the active flag away and leaves the entry in the boot order; this has to happen before
  // setup starts.
  first->attributes &= ~LOAD_OPTION_ACTIVE;
  EXPECT_EQ(WriteOptionVariable(kBootPrefix, 0, first->Serialize()), EFI_SUCCESS);

  setup.EnterStartPage().Press(kF8).Screenshot("boot_menu_popup");
  EXPECT_FALSE(setup.Shows(u"Debian"));
  setup.Click(u"Network");
  EXPECT_THAT(setup.booted, ElementsAre(2));
  // The loader has returned, and the dashboard is in front again.
  EXPECT_TRUE(setup.Shows(u"Boot Priority"));

  setup.Press(kF7).Press(kF8);
  EXPECT_TRUE(setup.Shows(u"BIOS Information"));
}

TEST_F(FrontPage, NothingStartsFromSetupWhileSettingsWaitForAReset) {
  setup.EnterStartPage();
  // Set by hand, to have the state of a saved change that waits for a reset without making such a
  // change.
  engine::gSave.resetPending = true;
  setup.Press(kF8).Click(u"Network");
  EXPECT_TRUE(setup.Shows(u"Save configuration and reset?"));
  setup.Click(u"Cancel");
  engine::gSave.resetPending = false;
  // The second reason to refuse a start, tried alone after the first was withdrawn. The empty list
  // below covers both attempts.
  engine::gBoot.stayInSetup = true;
  setup.Press(kF8).Click(u"Network");
  EXPECT_THAT(setup.booted, testing::IsEmpty());

  engine::gBoot.stayInSetup = false;
  setup.Press(kF7);
  Leave().Click(u"UEFI Shell");
  EXPECT_TRUE(setup.Screenshot("shell_refused").Shows(u"WARNING"));
}

}  // namespace
}  // namespace host
