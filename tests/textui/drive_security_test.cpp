/*
 * Checks how a drive's passwords are asked for while the engine starts, and what the drive's
 * record says afterwards. The `LockedDrive` tests begin after a power cycle that set both
 * passwords, and run `StartEngine` as a `TextUser`, since it does not return before the question
 * is settled. The other tests start with no question asked, then freeze the drive through the
 * ready-to-boot event group or add more drives to the running engine.
 */
#include "engine/core/drive_security.h"

#include <gmock/gmock.h>

#include "board/device_models.h"
#include "board/drive_security/secure_drive.h"
#include "engine/core/strings.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

// Fills a new record at each call, so that an expectation sees the drive as it is now and not as
// it was at the start.
DRIVE_SECURITY_RECORD RecordOf(size_t drive) {
  DRIVE_SECURITY_RECORD record{};
  FillDriveSecurityRecord(record, drive);
  return record;
}

/// The board's drive has the user password "abc" and the master password "key", and was powered off since.
class LockedDrive : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PowerCycle([] {
      StartEngine();
      EXPECT_EQ(SetDrivePasswordOnDrive(0, u"key", DrivePassword::Master), EFI_SUCCESS);
      EXPECT_EQ(SetDrivePasswordOnDrive(0, u"abc", DrivePassword::User), EFI_SUCCESS);
    }));
  }
};

TEST_F(LockedDrive, OpensWithItsUserPasswordWhichCanThenBeCleared) {
  ASSERT_TRUE(PowerCycle([] {
    TextUser user(StartEngine);
    EXPECT_TRUE(Shows(u"NORV Vault SSD 512GB") && Shows(u"Enter User password:") &&
                Shows(u"Press ESC To Enter Master Password"))
        << ScreenText();
    EXPECT_FALSE(IsInstalled(kDriveUnlockingDone));
    EXPECT_TRUE(user.Type(u"abc\n").Ended());
    EXPECT_TRUE(IsInstalled(kDriveUnlockingDone));
    EXPECT_FALSE(RecordOf(0).Locked || RecordOf(0).ShowMaster);
    // Cleared while the drive is open, so the start after this cycle asks nothing and the record
    // no longer says `Enabled`.
    EXPECT_EQ(SetDrivePasswordOnDrive(0, u"", DrivePassword::User), EFI_SUCCESS);
  }));
  EXPECT_TRUE(TextUser(StartEngine).Ended());
  EXPECT_FALSE(RecordOf(0).Enabled);
}

TEST_F(LockedDrive, EscapeLeadsToTheMasterPassword) {
  TextUser user(StartEngine);
  user.Press(kEscape);
  EXPECT_TRUE(Shows(u"Enter Master password:") && !Shows(u"User")) << ScreenText();
  // The user password is refused here. The second Enter closes the refusal, and only then does the
  // prompt take "key".
  EXPECT_TRUE(user.Type(u"abc\n\nkey\n").Ended());
  EXPECT_TRUE(RecordOf(0).ShowMaster && !RecordOf(0).Locked);
  // Having opened the drive with the master password is enough to clear the user password.
  EXPECT_EQ(SetDrivePasswordOnDrive(0, u"", DrivePassword::User), EFI_SUCCESS);
}

TEST_F(LockedDrive, StaysLockedAfterFiveRefusals) {
  TextUser user(StartEngine);
  // A guess takes two Enters, one to submit it and one to close the refusal. The third refusal is
  // left open here, which is why the next text begins with an Enter.
  user.Type(u"1\n\n2\n\n3\n");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  user.Type(u"\n4\n\n5\n");
  EXPECT_TRUE(Shows(u"Invalid Password. HDD is Locked"));
  EXPECT_TRUE(user.Press(kEnter).Ended());
  EXPECT_THAT(gRecords.statusCodes, testing::Contains(0x03051004));
  EXPECT_TRUE(RecordOf(0).Locked);
  EXPECT_EQ(SetDrivePasswordOnDrive(0, u"new", DrivePassword::User), EFI_ACCESS_DENIED);
}

TEST_F(LockedDrive, IsNotAskedForOnceItsAttemptsAreUsedUp) {
  // The prompt is already open when the four guesses go straight to the drive, so it has itself
  // counted only the typed one. The message about the power therefore follows from the drive's
  // state, not from the prompt's count.
  TextUser user(StartEngine);
  // Wrong guesses fail; the test counts them by what the drive does.
  for (int i = 0; i < 4; ++i) (void)UnlockDrive(u"guess", *GetDriveEntry(0), DrivePassword::User);
  user.Type(u"wrong\n\n");
  EXPECT_TRUE(Shows(u"Power-off the system and then power it on to unlock the drive"));
  EXPECT_TRUE(user.Press(kEnter).Ended());
}

TEST(DriveSecurity, ADriveIsFrozenBeforeABootAndThenRefusesChanges) {
  StartEngine();
  EXPECT_EQ(SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT), EFI_SUCCESS);
  EXPECT_TRUE(RecordOf(0).Frozen);
  EXPECT_EQ(SetDrivePasswordOnDrive(0, u"abc", DrivePassword::User), EFI_ACCESS_DENIED);
}

TEST(DriveSecurity, DrivesThatComeLaterAreListedAndNamedByTheirBus) {
  StartEngine();
  const Variable store{u"Unused", board::kDeviceModelGuid};
  board::SecureDrive onPort("Ported", DriveBusKind::NumberedPort, store),
      offBus("No PCI node", DriveBusKind::Other, store), other("Plain", DriveBusKind::Other, store);
  EFI_DISK_INFO_PROTOCOL disk{.WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* port, uint32_t*)
                                              EFIAPI { return *port = 3, EFI_SUCCESS; }};
  {
    // Notify functions at `TPL_CALLBACK` wait until this block ends. By then the drive on the port
    // has its disk information, which its name needs.
    const TplGuard allAtOnce(TPL_CALLBACK);
    EXPECT_EQ(onPort.Install(PciPath(4)), EFI_SUCCESS);
    EFI_HANDLE handle = onPort.Handle();
    EXPECT_EQ(InstallProtocol(disk, &handle), EFI_SUCCESS);
    EXPECT_EQ(offBus.Install(DevicePath::File(u"elsewhere")), EFI_SUCCESS);
    EXPECT_EQ(other.Install(PciPath(5)), EFI_SUCCESS);
  }
  // The board's own drive, "Ported" and "Plain"; the drive whose path has no PCI node is left out.
  EXPECT_EQ(kIdeSecDev.ReadAs<DRIVE_SECURITY_RECORD>()->DriveCount, 3);
  // The 3 is the port that `WhichIde` reports. "Plain" has no such port and is named with a 2,
  // which is also its index.
  EXPECT_EQ(Text(kOwnStrings, UpdateIdeSecDev(1)), u"P3:Ported");
  EXPECT_EQ(Text(kOwnStrings, UpdateIdeSecDev(2)), u"HDD2:Plain");
  EXPECT_EQ(UpdateIdeSecDev(3), 0);
  EXPECT_TRUE(IsInstalledOn(other.Handle(), kDriveSecurityHandled));
}

}  // namespace
}  // namespace engine
