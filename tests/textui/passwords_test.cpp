/*
 * Checks which access level a typed password gives and in what form passwords are stored.
 * `InstallPasswords` puts them into the settings variable in the older form; the start or the way
 * into setup then asks for one, and a `TextUser` types it. Cases that must not see each other's
 * variables run in a `PowerCycle` with `Nvram::Dropped`, while tests of what is kept let the
 * variables live on into the next cycle. The hash and the older encoding are also called directly
 * and compared with fixed results.
 */
#include "engine/core/passwords.h"

#include <gmock/gmock.h>

#include "board/device_models.h"
#include "engine/core/boot/boot_flow.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/password_hash.h"
#include "engine/core/settings/save.h"
#include "engine/core/setup_entry.h"
#include "platform/algorithm.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_manager.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

// An empty text is encoded as zeros, which stands for no password. `Quiet` is set to a known value
// so that a test can see whether the other settings survive when a password is stored again.
void InstallPasswords(std::u16string_view user, std::u16string_view administrator) {
  ENGINE_SETUP stored{.Quiet = QuietBoot::Logo};
  CopyBytes(stored.UserPassword, EncodePassword(user, sizeof stored.UserPassword).FieldBytes());
  CopyBytes(stored.AdministratorPassword,
            EncodePassword(administrator, sizeof stored.AdministratorPassword).FieldBytes());
  ASSERT_EQ(kEngineSetup.WriteAs(stored), EFI_SUCCESS);
}

// The question may come in either call, depending on the settings. A user who runs both meets it
// wherever it comes.
void StartAndEnterSetup() {
  StartEngine();
  LeaveGraphicalSetup();
}

// A typed text is compared without regard to case, first as the administrator's. The user's
// password gives the lower level only while an administrator's is installed too. In the backspace
// case the first `\b` finds an empty field and the last one removes the "c", which leaves "ab". A
// wrong attempt needs a second Enter to close the refusal.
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
          // Without a level the prompt is still waiting, so the call has not returned.
          EXPECT_EQ(user.Ended(), c.level != AccessLevel::None);
          // The variable holds 1 for the user and 0 for the administrator. It is compared only
          // once a level has been given.
          if (c.level != AccessLevel::None) EXPECT_EQ(kSystemAccess.ReadAs<uint8_t>(), c.level == AccessLevel::User);
        },
        Nvram::Dropped));
  }
}

TEST(Passwords, ThreeWrongOnesLockTheMachineAndEscapeCostsNothing) {
  InstallPasswords(u"guest", u"");
  int refusals = 0;
  // Counts how often the engine announces a refused password by installing this protocol.
  const Event refused = Event::OnProtocol(
      milestone::kPasswordRefused, [&] { ++refusals; }, TPL_NOTIFY);
  TextUser user(StartAndEnterSetup);
  EXPECT_TRUE(Shows(u"Enter Password"));
  // The settings ask for the logo, but the prompt takes its place.
  EXPECT_NE(gBoot.state, BootFlowState::Logo);

  user.Type(u"one");
  EXPECT_TRUE(Shows(u" *** ") && !Shows(u"one")) << ScreenText();
  // The first Escape drops the text "one". Had the five cost attempts, the machine would be locked
  // before "two", which is the first attempt that counts.
  user.Press(kEscape, 5).Type(u"two\n");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  user.Type(u"\nthree\n\n");
  EXPECT_EQ(refusals, 0);
  // "four" is the third wrong one. The right password after it no longer helps, and a minute later
  // the prompt has still not ended.
  user.Type(u"four\n").Type(u"\nguest\n").RunFor(60'000);

  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(Shows(u"Invalid Password"));
  EXPECT_FALSE(user.Ended());
  EXPECT_THAT(gRecords.statusCodes, testing::IsSupersetOf({0x03051006, 0x03051001}));
}

TEST(Passwords, WithThePostPromptSkippedTheUserEntersSetupRestricted) {
  InstallPasswords(u"guest", u"boss");
  EXPECT_EQ(board::kSkipPostPassword.WriteAs<uint8_t>(1), EFI_SUCCESS);
  // Nothing is typed during the start, which therefore must not ask; the question comes on the way
  // into setup instead.
  EXPECT_TRUE(PowerCycle([] {
    EXPECT_TRUE(TextUser(StartEngine).Ended());
    EXPECT_TRUE(TextUser(LeaveGraphicalSetup).Type(u"guest\n").Ended());
    EXPECT_EQ(kSystemAccess.ReadAs<uint8_t>(), 1);
  }));
  // The passwords and the skip setting outlast the cycle, so it is this variable that makes the
  // start ask again.
  EXPECT_EQ(kCheckUserPassword.WriteAs<uint8_t>(1), EFI_SUCCESS);
  EXPECT_FALSE(TextUser(StartEngine).Ended());
}

// One round is a single HMAC, two are the first that have to be combined, and 4096 exercise the
// loop. The key is as long as one SHA-256 result, so just one block is derived.
TEST(Passwords, TheHashIsPbkdf2WithHmacSha256) {
  const struct {
    uint32_t rounds;
    std::string_view key;
  } cases[] = {
      {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 32> key{};
    DerivePasswordKey(BytesIn(std::string_view("password")), BytesIn(std::string_view("salt")), c.rounds, key);
    std::string hex;
    // The high half of the byte comes first: 0x1F becomes "1f".
    for (const uint8_t byte : key) hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    EXPECT_EQ(hex, c.key) << c.rounds;
  }
}

TEST(Passwords, AreStoredSaltedAndOnlyTheirOwnTextOpensThem) {
  StartEngine();
  // The same text hashed twice gives two different fields, so fields cannot be compared with each
  // other; `IsStoredPassword` has to be asked with the text.
  const SecretText first = HashPassword(u"Secret1", 40), second = HashPassword(u"Secret1", 40);
  EXPECT_FALSE(SameBytes(first.FieldBytes(), second.FieldBytes())) << "each has a salt of its own";
  for (const SecretText* field : {&first, &second}) {
    EXPECT_EQ(ReadAt<PASSWORD_HASH>(field->FieldBytes())->Form, PASSWORD_HASH::kForm);
    EXPECT_TRUE(IsStoredPassword(field->FieldBytes(), u"sECRET1"));
    for (const std::u16string_view wrong : {u"Secret", u"Secret12", u""})
      EXPECT_FALSE(IsStoredPassword(field->FieldBytes(), wrong)) << wrong.size();
    EXPECT_FALSE(IsInOlderForm(field->FieldBytes()));
  }
  // No password is stored as zeros and not as the hash of an empty text, so that an empty field
  // can be told from a set one.
  EXPECT_THAT(ToVector(HashPassword(u"", 40).FieldBytes()), testing::Each(0));
  const SecretText wide = HashPassword(u"abc", 64);
  EXPECT_TRUE(IsStoredPassword(wide.FieldBytes(), u"ABC"));
  // The hash takes the same room in a wider field, and what is left over is zero.
  EXPECT_THAT(ToVector(wide.FieldBytes().subspan(sizeof(PASSWORD_HASH))), testing::Each(0));
}

TEST(Passwords, AFieldInTheOlderFormAdmitsItsPasswordOnceAndIsThenStoredHashed) {
  InstallPasswords(u"guest", u"boss");
  // The first entry finds the older form and replaces it with a hash; the second shows that the
  // same text also opens the hash. Both cycles keep their variables.
  for (int entry = 0; entry < 2; ++entry) {
    EXPECT_TRUE(PowerCycle([] {
      TextUser user(StartAndEnterSetup);
      user.Type(u"boss\n");
      EXPECT_EQ(GetAccessLevel(), AccessLevel::Administrator);
    })) << entry;
    const auto stored = kEngineSetup.ReadAs<ENGINE_SETUP>();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(IsInOlderForm(stored->AdministratorPassword));
    EXPECT_TRUE(IsStoredPassword(stored->AdministratorPassword, u"BOSS"));
    EXPECT_TRUE(IsInOlderForm(stored->UserPassword)) << "only the password that was typed";
    // The variable is written again as a whole, so the settings beside the password have to come
    // through unchanged.
    EXPECT_EQ(stored->Quiet, QuietBoot::Logo);
  }
}

TEST(Passwords, AVariableOfAnotherSizeKeepsThePasswordsThatItHoldsWholeAndIsSavedWhole) {
  // The user's field comes before the administrator's. 80 bytes hold both whole, 60 cut the second
  // and 10 cut the first. A field that is cut counts as no password, so with 60 bytes "guest" is
  // the only one left and gives full access, as a user password alone does.
  const struct {
    const char* what;
    size_t size;
    std::u16string user, typed;
    AccessLevel level;
    bool userKept, administratorKept;
  } cases[] = {
      {"longer", 100, u"", u"boss\n", AccessLevel::Administrator, false, true},
      {"without its last setting", 80, u"guest", u"guest\n", AccessLevel::User, true, true},
      {"cut in the administrator's field", 60, u"", u"", AccessLevel::Administrator, false, false},
      {"cut in it, with the user's whole", 60, u"guest", u"guest\n", AccessLevel::Administrator, true, false},
      {"cut in the user's", 10, u"", u"", AccessLevel::Administrator, false, false},
      {"cut in the user's that was set", 10, u"guest", u"", AccessLevel::Administrator, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(PowerCycle(
        [&] {
          InstallPasswords(c.user, u"boss");
          // Changes the length of the stored variable and leaves the bytes that still fit as they
          // were.
          Buffer stored = kEngineSetup.Read();
          ASSERT_TRUE(stored.Resize(c.size));
          ASSERT_EQ(kEngineSetup.Write(stored), EFI_SUCCESS);
          TextUser user(StartAndEnterSetup);
          EXPECT_EQ(GetInstalledPasswords().user, c.userKept);
          EXPECT_EQ(GetInstalledPasswords().administrator, c.administratorKept);
          user.Type(c.typed);
          EXPECT_EQ(GetAccessLevel(), c.level);
          EXPECT_TRUE(user.Ended()) << "a prompt that some text opens, or none";

          host::OpenForms();
          EXPECT_EQ(SaveChanges(nullptr), SaveResult::Saved);
          const Buffer saved = kEngineSetup.Read();
          // Saving fills a short variable up to the whole structure and never shortens a longer
          // one: 60 grows to the structure's size and 100 stays 100.
          EXPECT_EQ(saved.size(), std::max(c.size, sizeof(ENGINE_SETUP)));
          const ENGINE_SETUP whole = CompletePasswordVariable(saved);
          // A field is set when it has a byte other than zero.
          const auto set = [](const auto& field) { return std::ranges::any_of(field, std::identity()); };
          EXPECT_EQ(set(whole.UserPassword), c.userKept) << "a field cut off is stored empty";
          EXPECT_EQ(set(whole.AdministratorPassword), c.administratorKept);
          // Where no user password was installed, this also shows that an empty text does not open
          // an empty field.
          EXPECT_EQ(IsStoredPassword(whole.UserPassword, c.user), c.userKept);
          EXPECT_EQ(IsStoredPassword(whole.AdministratorPassword, u"boss"), c.administratorKept);
        },
        Nvram::Dropped));
  }
}

TEST(Passwords, ABoardsPromptGrantsOnlyTheLevelsThatThereAre) {
  // Static because the board's function is a plain pointer: its lambda cannot capture, but it can
  // read a static variable.
  static uint32_t answer = 0;
  const struct {
    uint32_t answer;
    AccessLevel level;
  } cases[] = {{0, AccessLevel::None}, {1, AccessLevel::User}, {2, AccessLevel::Administrator}, {7, AccessLevel::None}};
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_TRUE(PowerCycle(
        [&] {
          InstallPasswords(u"", u"boss");
          // Only an administrator password is installed, for which the start does not stop. The
          // question comes with `CheckSetupPassword` below, when the board's protocol is in place.
          StartEngine();
          POST_MANAGER_OVERRIDE_PROTOCOL board{};
          board.SetData = [](POST_MANAGER_OVERRIDE_PROTOCOL::Data, bool, void*, void*) EFIAPI { return EFI_SUCCESS; };
          board.InitializeOverride = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) EFIAPI { return EFI_SUCCESS; };
          board.PromptPassword = [](POST_MANAGER_OVERRIDE_PROTOCOL::Prompt, size_t*, size_t) EFIAPI { return answer; };
          InstalledProtocol installed;
          ASSERT_EQ(installed.Install(board), EFI_SUCCESS);
          // The user types nothing, so the level can come only from the board's answer. Answers
          // other than 1 and 2 give none, and the call does not return.
          const TextUser user(CheckSetupPassword);
          EXPECT_EQ(GetAccessLevel(), c.level);
          EXPECT_EQ(user.Ended(), c.level != AccessLevel::None);
        },
        Nvram::Dropped))
        << c.answer;
  }
}

// Fields already stored in this form are recognized only while the same text gives the same bytes,
// so the expected values must not be adapted to a changed encoding. Two characters fill the whole
// field of six bytes, and an empty text leaves zeros.
TEST(Passwords, TheOlderFormNeverChanges) {
  const SecretText field = EncodePassword(u"aB", 6);
  EXPECT_THAT(ToVector(field.FieldBytes()), testing::ElementsAre(0xE2, 0xB5, 0x04, 0x6B, 0xE9, 0x20));
  EXPECT_THAT(ToVector(EncodePassword(u"", 4).FieldBytes()), testing::ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace engine
