// Passwords, drives and driver health, from the graphical setup through to the next POST.

#include "board/device_models.h"
#include "engine/core/drive_security.h"
#include "engine/core/passwords.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/on_screen_keyboard.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/host/hii.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

// Sets passwords by pressing keys in a simulated setup, then checks the screen, the stored
// variables and the drive for what they allow. Tests that span a restart make the first visit
// inside PowerCycle and look at the outcome with a new SetupRig. SetPassword expects the caller to
// have opened the prompt and types the text twice, once as the new password and once to confirm
// it; EnterWith answers the prompt that comes up at the next start.
SetupRig& SetPassword(SetupRig& setup, std::u16string_view password) {
  return setup.Type(password).Press(kEnter).Type(password).Press(kEnter, 2);
}

/// Whether the button with this title, in sight, is greyed.
bool IsGreyedButton(std::u16string_view title) {
  const ui::CTextView* text = FindShownText(title);
  if (!text) ADD_FAILURE() << "no such button";
  // The title is a text inside the button, so the walk goes up through the parents to the nearest
  // control. A title that was not found has already recorded a failure, and the null view then
  // skips the loop.
  for (const ui::CView* view = text ? &text->GetView() : nullptr; view; view = view->GetParent()) {
    if (const ui::CControl* button = ui::ControlOf(view)) return !button->IsEnabled();
  }
  return false;
}

/// Presses DEL, answers the prompt and goes to the security page.
SetupRig& EnterWith(SetupRig& setup, std::u16string_view password) {
  setup.Start().Wait(300).Press(kDelete);
  EXPECT_TRUE(setup.RunUntil([] { return gConsole.Shows(u"Enter Password"); }));
  for (const char16_t character : password) PressKey(CharKey(character));
  PressKey(kEnter);
  // F7 leaves the dashboard for the forms, where the security page is.
  return setup.Wait(3000).Press(kF7).Open(u"Security");
}

TEST(Security, PasswordsSetInSetupDecideWhatTheNextEntryMayDo) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().Open(u"Security").Choose(u"Password Check", u"Setup Only");
    // Up from Password Check lands on the user password and Up again on the administrator's, so
    // the order of these two lines decides which password is which.
    SetPassword(setup.Press(kUp).Press(kEnter), u"Guest1");
    SetPassword(setup.Press(kUp).Press(kEnter), u"Secret1");
    // The typed text must not be left behind among the form strings, in whatever case.
    for (const std::u16string& text : AllHiiStrings()) EXPECT_FALSE(EqualIgnoringCase(text, u"Secret1"));
    setup.Press(kF10).Press(kEnter);
  }));
  EXPECT_FALSE(EqualIgnoringCase(TextIn(kEngineSetup.ReadAs<ENGINE_SETUP>()->AdministratorPassword), u"Secret1"));

  for (const bool user : {true, false}) {
    EXPECT_TRUE(PowerCycle([user] {
      SetupRig setup;
      // Typed in small letters although set as Guest1 and Secret1: the entry must not depend on
      // case.
      EnterWith(setup, user ? u"guest1" : u"secret1");
      // The variable holds 1 for the user and 0 for the administrator, so it compares directly
      // with the flag.
      EXPECT_EQ(kSystemAccess.ReadAs<uint8_t>(), user);
      EXPECT_EQ(setup.IsGreyed(u"Password Check"), user);
    })) << user;
  }
}

TEST(Security, AtEveryStartTheUserPasswordStartsTheMachineButOpensNoSetup) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().Open(u"Security");
    SetPassword(setup.FocusRow(u"User Password").Press(kEnter), u"Guest1");
    SetPassword(setup.FocusRow(u"Administrator Password").Press(kEnter), u"Secret1");
    EXPECT_EQ(setup.ValueOf(u"Password Check"), u"At Every Start");
    setup.Press(kF10).Press(kEnter);
  }));
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.Start();
  ASSERT_TRUE(setup.RunUntil([] { return gConsole.Shows(u"Enter Password"); }));
  for (const char16_t character : std::u16string_view(u"guest1\r")) PressKey(CharKey(character));
  // DEL asks for setup after the user password was accepted; the start must still go on to boot
  // option 0.
  setup.Press(kDelete).RunUntil([&] { return !setup.booted.empty(); });
  EXPECT_EQ(setup.booted, std::vector<uint16_t>{0});
  EXPECT_FALSE(setup.InSetup());
}

TEST(Security, WhatEscapeTakesOffAFieldWithTheOnScreenKeyboardIsNotStored) {
  SetupRig setup;
  setup.Enter().Open(u"Security").Open(u"Administrator Password");
  const ui::CView& prompt = FindShownText(u"Create New Password")->GetView();
  // The field has no text to look up, so the click goes 100 pixels to the right of its label, at
  // the label's mid-height.
  setup.Click({prompt.GetAbsoluteX() + prompt.GetWidth() + 100, MiddleOf(prompt).y});
  ASSERT_TRUE(Locate<ON_SCREEN_KEYBOARD_PROTOCOL>()->Visible);
  setup.Type(u"abc").Press(kEscape);
  EXPECT_FALSE(Locate<ON_SCREEN_KEYBOARD_PROTOCOL>()->Visible);
  EXPECT_TRUE(setup.Shows(u"Create New Password"));
  // Were "abc" still in the field, the first entry would read "abcxyz1" and its confirmation
  // "xyz1" would not match.
  SetPassword(setup, u"xyz1");
  EXPECT_TRUE(setup.Shows(u"Installed"));
  const auto stored = engine::ReadPasswordVariable();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(engine::IsStoredPassword(stored->AdministratorPassword, u"xyz1"));
}

TEST(Security, NeitherAHotKeyNorTheDashboardChangesWhatIsGreyedForTheUser) {
  constexpr ui::kit::PixelPoint kNextMode{988, 292}, kTuningDial{796, 230}, kMemoryProfile{90, 389};
  // Looks the text up afresh at each call, so a position taken after the drag is the current one.
  const auto where = [](std::u16string_view text) { return MiddleOf(FindShownText(text)->GetView()); };
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.AddBootOption(1, u"Rescue");
  setup.EnterStartPage();
  ASSERT_FALSE(IsGreyedButton(u"Boot Menu(F8)")) << "for the administrator";
  engine::SetSystemAccess(engine::AccessLevel::User);
  // The level changes while the dashboard is up; F7 twice goes to the forms and back before
  // anything is checked.
  setup.Press(kF7, 2);

  EXPECT_TRUE(setup.Click(kNextMode).Shows(u"Normal"));
  EXPECT_TRUE(setup.Click(kTuningDial).Shows(u"Normal"));
  EXPECT_FALSE(setup.Click(kMemoryProfile).Shows(u"Profile#1"));
  // Dropping Rescue 8 pixels above the middle of Debian would put it first if the user were
  // allowed to reorder.
  setup.Drag(where(u"Rescue"), {where(u"Debian").x, where(u"Debian").y - 8}).Screenshot("dashboard_as_user");
  EXPECT_LT(where(u"Debian").y, where(u"Rescue").y);
  EXPECT_FALSE(setup.Press(kF5).Shows(u"Load Optimized Defaults"));
  EXPECT_FALSE(setup.Press(kF8).Shows(u"Cancel")) << "the forms grey the boot override";
  EXPECT_TRUE(IsGreyedButton(u"Default(F5)"));
  EXPECT_TRUE(IsGreyedButton(u"Boot Menu(F8)"));
  EXPECT_FALSE(setup.Press(kF6).Click(u"Airon Control").Shows(u"Turbo"));
  setup.Press(kF7);
  EXPECT_TRUE(IsGreyedButton(u"Airon Control(F6)"));
  // Also covers the clicks, keys and drag above: had one of them changed a setting, F10 would
  // offer to save it.
  EXPECT_TRUE(setup.Press(kF10).Shows(u"You have not made any changes"));
}

TEST(Security, ADrivePasswordSetInSetupIsAskedForAtTheNextPost) {
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().Open(u"Security").Screenshot("security").Open(u"NORV Vault SSD 512GB");
    EXPECT_EQ(setup.ValueOf(u"Security Enabled"), u"No");
    // There is no F10 afterwards: a drive password takes effect once confirmed, without saving the
    // setup.
    SetPassword(setup.Press(kEnd).Press(kEnter), u"abc").Screenshot("drive_security");
    EXPECT_EQ(setup.ValueOf(u"Security Enabled"), u"Yes");
  }));
  SetupRig setup;
  setup.Start().Wait(300);
  EXPECT_TRUE(gConsole.Shows(u"Enter User password:"));
  for (const char16_t character : std::u16string_view(u"abc\r")) PressKey(CharKey(character));
  setup.Wait(300);
  EXPECT_FALSE(engine::GetDriveEntry(0)->Status() & DRIVE_SECURITY_PROTOCOL::kLocked);
}

TEST(Security, AChangeOnAFrozenDriveShowsAnError) {
  SetupRig setup;
  setup.Enter().Open(u"Security").Open(u"NORV Vault SSD 512GB").Press(kEnd).Press(kEnter);
  // Called with the prompt already open, so the drive is frozen between opening the row and
  // confirming the change.
  engine::QueryDriveSecurity();
  EXPECT_TRUE(SetPassword(setup, u"abc").Shows(u"The password could not be changed."));
}

TEST(DriverHealthPage, EnterRepairsTheController) {
  // Written before the rig starts, so that the driver already reports a repair when the page is
  // first opened.
  EXPECT_EQ(board::kRaidHealth.WriteAs<uint8_t>(2), EFI_SUCCESS);
  SetupRig setup;
  setup.Enter().OpenTab(u"Advanced").Open(u"Driver Health").Open(u"NORV RAID Driver     Repair Required");
  EXPECT_TRUE(
      setup.Open(u"RAID 1 Array     Repair Required").Screenshot("driver_health").Shows(u"The array was rebuilt."));
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"RAID 1 Array     Healthy"));
}

}  // namespace
}  // namespace host
