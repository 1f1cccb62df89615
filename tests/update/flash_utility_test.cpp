#include "board/flash/flash_service.h"
#include "generated/settings.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/firmware_flash.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "tests/host/volume.h"
#include "tests/support/board/firmware_images.h"
#include "tests/support/frontend/setup_rig.h"

namespace {

using namespace host;

class FlashUtility : public testing::Test {
 protected:
  FlashUtility() {
    EXPECT_EQ(board::InstallFlashService(chip), EFI_SUCCESS);
    AddProgram({}, [this](EFI_HANDLE) {
      ++moduleStarts;
      return board::InstallFlashService(chip);
    });
  }

  static Blob Release() {
    const Blob code = Section(EFI_SECTION_PE32, Blob(40 * board::kFlashBlockSize, 1));
    const Blob inner = FirmwareVolume({FfsFile(kFlashModuleFile, EFI_FV_FILETYPE_DRIVER, {code})});
    const Blob packed = LzmaSection(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner));
    return FirmwareVolume({FfsFile({}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, {packed})});
  }

  /// Leaves the focus on the first file.
  void OpenFileList() {
    setup.Enter().OpenTab(u"Tool").Open(u"BIOS Update Utility");
    setup.Click(u"via Storage Devices(s)").Click(u"Next").Press(kEnter);
  }

  SetupRig& ReadFile() {
    EXPECT_TRUE(setup.Press(kEnter).Shows(u"Do you want to read this file?"));
    return setup.Click(u"Yes");
  }

  SetupRig setup;
  Volume& stick = AddUsbStick();
  const Blob running = Blob(16, 7);
  const Blob release = Release();
  FakeFlashChip chip{running};
  int moduleStarts = 0;
};

TEST_F(FlashUtility, AGoodFileStillFlashesAfterBadFilesAndAFailedWrite) {
  Blob tampered = SignedCapsule(release);
  tampered.back() ^= 1;
  stick.files = {
      {u"\\1.cap", {}}, {u"\\2.cap", Blob(5000, 3)}, {u"\\3.CAP", tampered}, {u"\\4.CAP", SignedCapsule(release)}};
  OpenFileList();
  EXPECT_TRUE(setup.Shows(Format(u"Date: %a", settings::kDate)));
  for (const char16_t* complaint :
       {u"Reading failed!", u"Selected file is not a UEFI BIOS!", u"Selected file is not a proper BIOS!"}) {
    EXPECT_TRUE(ReadFile().Shows(complaint));
    setup.Press(kEnter).Press(kDown);
  }
  EXPECT_EQ(moduleStarts, 0);

  EXPECT_TRUE(ReadFile().Shows(u"Ver. 5221"));
  EXPECT_TRUE(setup.Click(u"No").Shows(u"Version: 5221"));
  EXPECT_TRUE(ReadFile().Press(kEnter).Shows(u"Version: 5221")) << "the question opens on its safe answer";

  chip.readOnly = true;
  EXPECT_TRUE(ReadFile().Click(u"Yes").Shows(u"BIOS update failed!"));
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"[Enter] Select or Load"));
  EXPECT_EQ(chip.BootVolume(), running);

  chip.readOnly = false;
  EXPECT_TRUE(ReadFile().Click(u"Yes").Wait(600).Shows(u"Update successfully! System will be reset!"));
  EXPECT_FALSE(setup.WasReset());
  EXPECT_TRUE(setup.RunUntil([&] { return setup.WasReset(); }, 5000));
  EXPECT_EQ(chip.BootVolume(), release);
}

TEST_F(FlashUtility, WithAFirmwareTpmTheDriveKeyNoticeComesFirst) {
  Buffer settings = kSetupVariable.Read();
  settings[SetupByte::FirmwareTpm] = 1;
  EXPECT_EQ(kSetupVariable.Write(settings), EFI_SUCCESS);
  stick.files[u"\\a.CAP"] = {1};
  OpenFileList();
  EXPECT_TRUE(setup.Press(kEnter).Shows(u"Important Notice!!!"));
  EXPECT_TRUE(setup.Click(u"No").Shows(u"a.CAP"));
  EXPECT_TRUE(setup.Press(kEnter).Click(u"Yes").Shows(u"Do you want to read this file?"));
}

TEST_F(FlashUtility, ARequestCountsOnceAndLeavingLeadsToSetup) {
  EXPECT_EQ((Variable{kEnterJyUpdate.name, kEnterJyUpdate.guid, kStoredVariable}.WriteAs(uint8_t{1})), EFI_SUCCESS);
  setup.Start().RunUntil([&] { return setup.Shows(u"Please select the BIOS update method."); });
  EXPECT_EQ(kEnterJyUpdate.ReadAs<uint8_t>(), 0);

  setup.Click(u"via Storage Devices(s)").Click(u"Next");
  EXPECT_TRUE(setup.Press(kF10).Shows(u"NORV JY Flash 3 Utility"));
  EXPECT_TRUE(setup.Press(kEscape).Shows(u"Do you want to leave JY Flash 3?"));
  EXPECT_FALSE(setup.Click(u"Yes").Shows(u"NORV JY Flash 3 Utility"));
  EXPECT_TRUE(setup.InSetup());
}

TEST(FlashUtilityWays, EscapeOrCancelOnTheChoiceOfTheWayCallsTheUpdateOff) {
  const std::function<void(SetupRig&)> ways[] = {[](SetupRig& setup) { setup.Press(kEscape); },
                                                 [](SetupRig& setup) { setup.Click(u"Cancel"); }};
  for (const auto& leave : ways) {
    EXPECT_TRUE(PowerCycle([&] {
      SetupRig setup;
      setup.Enter().OpenTab(u"Tool").Open(u"BIOS Update Utility").Screenshot("update_method");
      EXPECT_TRUE(setup.Shows(u"Please select the BIOS update method."));
      leave(setup);
      EXPECT_FALSE(setup.Shows(u"NORV JY Flash 3 Utility"));
      EXPECT_EQ(setup.Focused(), u"BIOS Update Utility");
    }));
  }
}

}  // namespace
