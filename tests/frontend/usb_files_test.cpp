// Screenshots and settings profiles on a USB stick.
#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/host/volume.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

constexpr std::u16string_view kTpm = u"Firmware TPM";
constexpr KeyChord kControlF2 = ScanKey(SCAN_F2, EFI_LEFT_CONTROL_PRESSED);

class UsbFiles : public testing::Test {
 protected:
  SetupRig& OpenProfiles() { return setup.OpenTab(u"Tool").Open(u"Settings Profiles"); }
  SetupRig& LeaveProfiles() { return setup.Press(kEscape).Press(kEnter); }
  SetupRig& Save(std::u16string_view name, KeyChord key = kF2) { return setup.Press(key).Type(name).Press(kEnter); }
  SetupRig& LoadFirst() { return setup.Press(kHome).Press(kEnter).Press(kEnter); }

  SetupRig setup;
};

TEST_F(UsbFiles, WithoutAStickBothSaySo) {
  EXPECT_TRUE(setup.Enter().Press(kF12).Shows(u"Screen Capture Failed"));
  setup.Press(kEnter);
  EXPECT_TRUE(OpenProfiles().Shows(u"Unable to launch O.C. Profile"));
}

TEST_F(UsbFiles, AProfileBringsASettingBackUnlessItIsDamaged) {
  Volume& stick = AddUsbStick();
  setup.Enter().OpenTab(u"Advanced").Choose(kTpm, u"Enabled");
  OpenProfiles();
  EXPECT_TRUE(Save(u"mine").Screenshot("profile_saved").Shows(u"BIOS settings saved successfully!"));
  setup.Press(kEnter).Screenshot("profiles");
  LeaveProfiles().OpenTab(u"Advanced").Choose(kTpm, u"Disabled");

  std::vector<uint8_t>& profile = stick.files.at(u"\\mine.CMO");
  profile.back() ^= 1;
  OpenProfiles();
  EXPECT_TRUE(LoadFirst().Shows(u"(File has been damaged)"));
  setup.Press(kEnter);
  EXPECT_EQ(LeaveProfiles().OpenTab(u"Advanced").ValueOf(kTpm), u"Disabled");

  profile.back() ^= 1;
  OpenProfiles();
  EXPECT_TRUE(LoadFirst().Shows(u"BIOS settings loaded successfully!"));
  setup.Press(kEnter);
  EXPECT_EQ(LeaveProfiles().OpenTab(u"Advanced").ValueOf(kTpm), u"Enabled");
  EXPECT_EQ(stick.openFiles, 0u);
}

TEST_F(UsbFiles, TheSettingsListReplacesALongerOneAndANameCannotLeaveTheFolder) {
  Volume& stick = AddUsbStick();
  stick.files[u"\\list_setting.txt"].assign(1 << 20, '#');
  stick.files[u"\\sub\\other"] = {1};
  setup.Enter();
  OpenProfiles();
  EXPECT_TRUE(Save(u"sub\\x").Shows(u"O.C. Profile failed to save the profile."));
  setup.Press(kEnter);
  EXPECT_TRUE(Save(u"list", kControlF2).Shows(u"BIOS settings saved successfully!"));

  const std::vector<uint8_t>& bytes = stick.files.at(u"\\list_setting.txt");
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_THAT(Narrow(text), testing::HasSubstr("Firmware TPM [Disabled]"));
  EXPECT_LT(bytes.size(), 1u << 20);
  EXPECT_EQ(stick.files.size(), 2u);
}

TEST_F(UsbFiles, AStickThatTakesNothingIsNeverReportedAsWritten) {
  Volume& stick = AddUsbStick();
  setup.Enter();
  const auto expectFailures = [&](const char* why, const std::function<void()>& spoil) {
    SCOPED_TRACE(why);
    const auto heal = [&] { stick.capacity = 64 << 20, stick.readOnly = stick.pulled = false; };
    setup.Press(kF12);
    spoil();
    EXPECT_TRUE(setup.Press(kEnter).Shows(u"Screen Capture Failed"));
    heal();
    setup.Press(kEnter);

    OpenProfiles();
    spoil();
    EXPECT_FALSE(Save(u"mine").Shows(u"successfully"));
    heal();
    setup.Press(kEnter);
    LeaveProfiles();
    EXPECT_EQ(stick.openFiles, 0u);
  };
  expectFailures("full", [&] { stick.capacity = 100; });
  expectFailures("read-only", [&] { stick.readOnly = true; });
  expectFailures("pulled", [&] { stick.pulled = true; });
}

}  // namespace
}  // namespace host
