// Screenshots and settings profiles on a USB stick.
#include "platform/text.h"
#include "tests/host/volume.h"
#include "tests/support/frontend/setup_rig.h"

namespace {

using namespace host;

// A second F12 over the failure box must not stack another one, so a single Enter has to clear the
// failure text.
TEST(Screenshot, NeverReportsAPictureThatWasNotSaved) {
  SetupRig setup;
  EXPECT_TRUE(setup.Enter().Press(kF12).Shows(u"Screen Capture Failed"));
  EXPECT_FALSE(setup.Press(kF12).Press(kEnter).Shows(u"Screen Capture Failed"));

  Volume& stick = AddUsbStick();
  // 1 MiB is too little for the picture. The stick can still be chosen, and it is the write that
  // fails.
  stick.capacity = 1 << 20;
  EXPECT_TRUE(setup.Press(kF12).Press(kEnter).Shows(u"USB flash drive is out of resources."));
  // The choice of drive must be open before the stick is pulled, so that the drive goes missing
  // between its listing and the write.
  setup.Press(kEnter).Press(kF12);
  stick.pulled = true;
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"Screen Capture Failed"));
  EXPECT_TRUE(stick.files.empty());
}

TEST(Screenshot, ABoxStillWaitsForItsAnswerAfterwards) {
  SetupRig setup;
  Volume& stick = AddUsbStick();
  // These texts are the reference for the end of the test, where the same box must stand there
  // unchanged.
  const auto box = setup.Enter().Press(kF5).Texts();
  EXPECT_TRUE(setup.Press(kF12).Press(kEnter).Shows(u"Screen Capture Successfully"));
  // This Enter closes the success box. If it also reached the box underneath, that box would be
  // answered and the texts would differ.
  EXPECT_EQ(setup.Press(kEnter).Texts(), box);
  EXPECT_EQ(stick.files.size(), 1u);
}

TEST(Screenshot, EscapeClosesTheChoiceOfDriveAndNothingElse) {
  SetupRig setup;
  AddUsbStick();
  // The texts are taken before F12, so that an Escape that also left the page or changed its tab
  // would show up below.
  const auto page = setup.Enter().OpenTab(u"Main").Texts();
  EXPECT_TRUE(setup.Press(kF12).Shows(u"Please select the USB flash drive"));
  EXPECT_EQ(setup.Press(kEscape).Texts(), page);
}

TEST(Screenshot, TwoSticksAreToldApartByTheirLabels) {
  SetupRig setup;
  AddUsbStick().label = u"HOLIDAY";
  AddUsbStick().label = u"WORK";
  EXPECT_TRUE(setup.Enter().Press(kF12).Screenshot("screenshot_drives").Shows(u"fs0:\\\\ HOLIDAY [USB 64 MB]"));
  EXPECT_TRUE(setup.Shows(u"fs1:\\\\ WORK [USB 64 MB]"));
}

// Drives the profile page through one shared rig. OpenPage and SaveAs return that rig, so keys and
// checks can be chained to them.
class Profiles : public testing::Test {
 protected:
  SetupRig& OpenPage() { return setup.OpenTab(u"Tool").Open(u"Settings Profiles"); }
  // Leaves the box with the result open. Callers check its text and press Enter before they go on.
  SetupRig& SaveAs(std::u16string_view name, KeyChord key = kF2) { return setup.Press(key).Type(name).Press(kEnter); }

  // Expects the profile page without a box on top, as Escape must reach the page itself and bring
  // up the question.
  void Leave() {
    EXPECT_TRUE(setup.Press(kEscape).Shows(u"Do you want to exit O.C. Profile?"));
    EXPECT_TRUE(setup.Click(u"Yes").Shows(u"Settings Profiles"));
  }

  SetupRig setup;
};

TEST_F(Profiles, BringASettingBack) {
  EXPECT_TRUE(setup.Enter().OpenTab(u"Tool").Open(u"Settings Profiles").Shows(u"Unable to launch O.C. Profile"));
  setup.Press(kEnter);
  Volume& stick = AddUsbStick();
  OpenPage();
  EXPECT_TRUE(SaveAs(u"good").Shows(u"BIOS settings saved: fs0:\\\\good.CMO"));
  setup.Press(kEnter);
  Leave();

  // Two settings on different tabs are changed after the save, so a load that did nothing, or
  // restored one tab, fails at the end.
  setup.OpenTab(u"Advanced").Choose(u"Firmware TPM", u"Enabled");
  setup.OpenTab(u"Tuning").Choose(u"Memory Profile", u"Profile 1");
  stick.files[u"\\bad.CMO"] = stick.files.at(u"\\good.CMO");
  // One flipped bit in the last byte is enough for the file to count as damaged. The copy is named
  // to stand before good.CMO, so one step down from it reaches the good file.
  stick.files[u"\\bad.CMO"].back() ^= 1;
  OpenPage().Press(kEnter).Screenshot("profiles");
  EXPECT_TRUE(setup.Press(kEnter).Click(u"Yes").Shows(u"(File has been damaged)"));
  EXPECT_TRUE(
      setup.Press(kEnter).Press(kDown).Press(kEnter).Click(u"Yes").Shows(u"BIOS settings loaded successfully!"));
  setup.Press(kEnter);
  Leave();
  EXPECT_EQ(setup.OpenTab(u"Advanced").ValueOf(u"Firmware TPM"), u"Disabled");
  EXPECT_EQ(setup.OpenTab(u"Tuning").ValueOf(u"Memory Profile"), u"Disabled");
}

TEST_F(Profiles, TheListOfSettingsReplacesALongerFileAndANameCannotLeaveTheFolder) {
  Volume& stick = AddUsbStick();
  // The old file is longer than the new text, so a write that did not cut it would leave x's
  // behind the last bracket. The second file makes the folder EFI exist, so a missing folder is
  // not what stops the later save.
  stick.files = {{u"\\a_setting.txt", std::vector<uint8_t>(100'000, 'x')}, {u"\\EFI\\b", {1}}};
  setup.Enter();
  OpenPage();
  EXPECT_TRUE(SaveAs(u"a", ScanKey(SCAN_F2, EFI_LEFT_CONTROL_PRESSED)).Shows(u"BIOS settings saved successfully!"));
  const std::u16string text = TextIn(stick.files[u"\\a_setting.txt"]);
  EXPECT_TRUE(text.starts_with(u"\uFEFF[") && text.ends_with(u"]\r\n"));
  EXPECT_NE(text.find(u"\r\nFirmware TPM [Disabled]\r\n"), text.npos);

  setup.Press(kEnter);
  EXPECT_TRUE(SaveAs(u"EFI\\c").Shows(u"O.C. Profile failed to save the profile."));
  // The two files from the start are still the whole content: the list replaced one, and the
  // refused name added none.
  EXPECT_EQ(stick.files.size(), 2u);
}

TEST_F(Profiles, AStickPulledAsAProfileIsReplacedIsToldWhatItHoldsAndTheNextListGivesTheName) {
  Volume& stick = AddUsbStick();
  setup.Enter();
  OpenPage();
  // The first save succeeds and gives the bytes that a second save of the same settings must
  // produce again.
  SaveAs(u"mine").Press(kEnter);
  const std::vector<uint8_t> first = stick.files.at(u"\\mine.CMO");
  stick.files.at(u"\\mine.CMO").back() ^= 1;  // So that the new file tells itself apart.
  stick.pulledOnDelete = true;
  EXPECT_TRUE(
      SaveAs(u"mine").Screenshot("profile_unnamed").Shows(u"whole on the USB flash drive as fs0:\\\\mine.CMO.new"));
  // Both flags are cleared, as the stick has to answer again and the next delete must not pull it
  // once more.
  stick.pulled = stick.pulledOnDelete = false;
  setup.Press(kEnter);
  Leave();
  OpenPage();
  EXPECT_TRUE(setup.Shows(u"mine.CMO"));
  EXPECT_FALSE(setup.Shows(u"mine.CMO.new"));
  // Equality with the first save shows that the new file took the name, since the old one had its
  // last byte changed.
  EXPECT_EQ(stick.files.at(u"\\mine.CMO"), first);
  EXPECT_FALSE(stick.files.contains(u"\\mine.CMO.new"));
}

TEST_F(Profiles, AStickThatTakesNothingIsNeverReportedAsWrittenAndTheCauseIsTold) {
  constexpr std::u16string_view kProtected = u"USB flash drive is write-protected.";
  Volume& stick = AddUsbStick();
  setup.Enter();
  // Pairs a way to spoil the stick with the text that each of the two features must show. A full
  // stick is told apart by the screenshot, while the profile page gives its general failure.
  const struct {
    const char* why;
    std::function<void()> spoil;
    std::u16string_view screenshotSays, profileSays;
  } cases[] = {
      {"full", [&] { stick.capacity = 100; }, u"USB flash drive is out of resources.",
       u"O.C. Profile failed to save the profile."},
      {"read-only", [&] { stick.readOnly = true; }, kProtected, kProtected},
      {"pulled", [&] { stick.pulled = true; }, u"did not answer", u"did not answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes all three kinds of damage whichever case ran, so that a round starts with a working
    // stick of 64 MiB.
    const auto heal = [&] { stick.capacity = 64 << 20, stick.readOnly = stick.pulled = false; };
    setup.Press(kF12);
    // The stick is spoiled after F12 has listed it. Spoiled earlier, it might not be offered, and
    // the write would not be tried.
    c.spoil();
    EXPECT_TRUE(setup.Press(kEnter).Screenshot(std::string("screenshot_failed_") + c.why).Shows(c.screenshotSays));
    EXPECT_TRUE(setup.Shows(u"Screen Capture Failed"));
    heal();
    setup.Press(kEnter);

    OpenPage();
    c.spoil();
    EXPECT_TRUE(SaveAs(u"mine").Shows(c.profileSays));
    EXPECT_FALSE(setup.Shows(u"successfully"));
    heal();
    setup.Press(kEnter);
    Leave();
    // Checked within the loop, so that a handle left open is blamed on the case that leaked it.
    EXPECT_EQ(stick.openFiles, 0u);
  }
  EXPECT_TRUE(stick.files.empty());
}

}  // namespace
