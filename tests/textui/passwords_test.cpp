#include "engine/core/passwords.h"

#include <gmock/gmock.h>

#include "board/device_models.h"
#include "engine/core/boot/boot_flow.h"
#include "engine/core/setup_entry.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/vendor/milestones.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

void InstallPasswords(std::u16string_view user, std::u16string_view administrator) {
  ENGINE_SETUP stored{.Quiet = QuietBoot::Logo};
  CopyBytes(stored.UserPassword, EncodePassword(user, sizeof stored.UserPassword).FieldBytes());
  CopyBytes(stored.AdministratorPassword,
            EncodePassword(administrator, sizeof stored.AdministratorPassword).FieldBytes());
  ASSERT_EQ(kEngineSetup.WriteAs(stored), EFI_SUCCESS);
}

void StartAndEnterSetup() {
  StartEngine();
  LeaveGraphicalSetup();
}

TEST(Passwords, TheTypedPasswordDecidesTheLevel) {
  const std::u16string longest(20, u'x');
  const struct {
    const char* what;
    std::u16string user, administrator, typed;
    AccessLevel level;
  } cases[] = {
      {"none installed", u"", u"", u"", AccessLevel::Administrator},
      {"case does not matter", u"", u"Secret1", u"secret1\n", AccessLevel::Administrator},
      {"a user password alone gives full access", u"guest", u"", u"GUEST\n", AccessLevel::Administrator},
      {"the user", u"guest", u"boss", u"guest\n", AccessLevel::User},
      {"the administrator wins", u"same", u"same", u"same\n", AccessLevel::Administrator},
      {"a 21st character is ignored", u"", longest, longest + u"y\n", AccessLevel::Administrator},
      {"backspace", u"", u"ab", u"\babc\b\n", AccessLevel::Administrator},
      {"the third attempt", u"", u"boss", u"bos\n\nbosss\n\nboss\n", AccessLevel::Administrator},
      {"an empty text is not the missing user password", u"", u"boss", u"\n\n", AccessLevel::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(PowerCycle(
        [&] {
          InstallPasswords(c.user, c.administrator);
          TextUser user(StartAndEnterSetup);
          user.Type(c.typed);
          EXPECT_EQ(GetAccessLevel(), c.level);
          EXPECT_EQ(user.Ended(), c.level != AccessLevel::None);
          if (c.level != AccessLevel::None) EXPECT_EQ(kSystemAccess.ReadAs<uint8_t>(), c.level == AccessLevel::User);
        },
        Nvram::Dropped));
  }
}

TEST(Passwords, ThreeWrongOnesLockTheMachineAndEscapeCostsNothing) {
  InstallPasswords(u"guest", u"");
  int refusals = 0;
  const Event refused = Event::OnProtocol(
      milestone::kPasswordRefused, [&] { ++refusals; }, TPL_NOTIFY);
  TextUser user(StartAndEnterSetup);
  EXPECT_TRUE(Shows(u"Enter Password"));
  EXPECT_NE(gBoot.state, BootFlowState::Logo);

  user.Type(u"one");
  EXPECT_TRUE(Shows(u" *** ") && !Shows(u"one")) << ScreenText();
  user.Press(kEscape, 5).Type(u"two\n");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  user.Type(u"\nthree\n\n");
  EXPECT_EQ(refusals, 0);
  user.Type(u"four\n").Type(u"\nguest\n").RunFor(60'000);

  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(Shows(u"Invalid Password"));
  EXPECT_FALSE(user.Ended());
  EXPECT_THAT(gRecords.statusCodes, testing::IsSupersetOf({0x03051006, 0x03051001}));
}

TEST(Passwords, WithThePostPromptSkippedTheUserEntersSetupRestricted) {
  InstallPasswords(u"guest", u"boss");
  board::kSkipPostPassword.WriteAs<uint8_t>(1);
  EXPECT_TRUE(PowerCycle([] {
    EXPECT_TRUE(TextUser(StartEngine).Ended());
    EXPECT_TRUE(TextUser(LeaveGraphicalSetup).Type(u"guest\n").Ended());
    EXPECT_EQ(kSystemAccess.ReadAs<uint8_t>(), 1);
  }));
  kCheckUserPassword.WriteAs<uint8_t>(1);
  EXPECT_FALSE(TextUser(StartEngine).Ended());
}

TEST(Passwords, TheStoredFormNeverChanges) {
  const SecretText field = EncodePassword(u"aB", 6);
  EXPECT_THAT(ToVector(field.FieldBytes()), testing::ElementsAre(0xE2, 0xB5, 0x04, 0x6B, 0xE9, 0x20));
  EXPECT_THAT(ToVector(EncodePassword(u"", 4).FieldBytes()), testing::ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace engine
