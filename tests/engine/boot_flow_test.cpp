#include "engine/core/boot/boot_flow.h"

#include <gmock/gmock.h>

#include "engine/core/boot/device_path_text.h"
#include "engine/core/boot/launch.h"
#include "engine/core/maker/drive_names.h"
#include "engine/core/passwords.h"
#include "engine/core/post_manager.h"
#include "engine/core/var_cache.h"
#include "engine/forms/form_browser.h"
#include "platform/contracts/post_services.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/protocol.h"
#include "platform/uefi/hii_popup.h"
#include "platform/uefi/image.h"
#include "tests/host/console.h"
#include "tests/host/volume.h"
#include "tests/support/engine/bare_front_end.h"
#include "tests/support/engine/form_driver.h"
#include "tests/support/engine/started_engine.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BootFlowTest : public testing::Test {
 protected:
  BootFlowTest() {
    host::StartEngine();
    frontEnd.onStart = [this] { return Run(gBoot.state == BootFlowState::BootMenu ? "menu" : "setup"); };
  }

  /// Whatever is started runs for a minute.
  EFI_STATUS Run(const std::string& what) {
    started.push_back(what);
    return gBS->Stall(60'000'000);
  }

  void AddOption(uint16_t number, const std::string& name, EFI_STATUS loadStatus = EFI_SUCCESS) {
    const DevicePath path = host::PciPath(9).Append(DevicePath::File(Format(u"%a", name)));
    host::AddProgram(
        path, [=, this](EFI_HANDLE) { return Run(name); }, loadStatus);
    EXPECT_EQ(WriteOptionVariable(kBootPrefix, number, LoadOption{.description = u"option", .path = path}.Serialize()),
              EFI_SUCCESS);
  }

  void BindKey(uint16_t option, uint32_t modifiers, std::initializer_list<char16_t> keys) {
    const Buffer value = ReadOptionVariable(kBootPrefix, option);
    uint32_t crc = 0;
    gBS->CalculateCrc32(value.data(), value.size(), &crc);
    ByteWriter binding;
    binding.U32(modifiers << 8 | keys.size() << 30).U32(crc).U16(option);
    for (const char16_t key : keys) binding.U16(0).U16(key);
    EXPECT_EQ(WriteOptionVariable(u"Key", option, binding.View()), EFI_SUCCESS);
  }

  /// What has been started, in a boot of its own, by the time that a key pressed during POST has had its effect.
  void ExpectAfter(KeyChord key, const std::vector<std::string>& expected) {
    EXPECT_TRUE(host::PowerCycle(
        [&] {
          host::Firmware boot(RunBootFlow);
          boot.RunFor(1000);
          host::PressKey(key);
          boot.RunFor(100);
          EXPECT_EQ(started, expected) << key.scanCode << ' ' << +key.character;
        },
        host::Nvram::Dropped));
  }

  host::BareFrontEnd frontEnd;
  host::Firmware firmware{RunBootFlow};
  std::vector<std::string> started;
};

TEST_F(BootFlowTest, OnlyTheRightKeysEndTheWait) {
  constexpr uint32_t kControl = 2;
  AddOption(1, "first");
  AddOption(2, "hot");
  AddOption(3, "chord");
  BindKey(2, kControl, {u'b'});
  BindKey(3, 0, {u'a', u'b'});
  for (const KeyChord key : {ScanKey(SCAN_DELETE), ScanKey(SCAN_F2), CharKey(u'.')}) ExpectAfter(key, {"setup"});
  ExpectAfter(ScanKey(SCAN_F8), {"menu"});
  ExpectAfter(CharKey(u'b', EFI_RIGHT_CONTROL_PRESSED), {"hot"});
  for (const KeyChord key : {ScanKey(SCAN_F2, EFI_LEFT_SHIFT_PRESSED), CharKey(u'b'), CharKey(u'a' | u'b')})
    ExpectAfter(key, {});
  AddOption(2, "edited");
  ExpectAfter(CharKey(u'b', EFI_RIGHT_CONTROL_PRESSED), {});
}

TEST_F(BootFlowTest, AFormSentDuringPostKeepsItsKeys) {
  host::FormDriver driver(1);
  driver.PublishForm([](auto&) {});
  host::Firmware sender(
      [&] { return FormBrowser().SendForm(&FormBrowser(), &driver.handle, 1, nullptr, 0, nullptr, nullptr); });
  sender.RunFor(100);
  ASSERT_THAT(started, ElementsAre("setup"));
  host::PressKey(ScanKey(SCAN_DELETE));
  sender.RunFor(1000);
  EXPECT_FALSE(gBoot.setupRequested);
}

TEST_F(BootFlowTest, AMissingTimeOutBecomesTenSeconds) {
  AddOption(1, "first");
  EXPECT_EQ(kTimeout.Delete(), EFI_SUCCESS);
  firmware.RunFor(9'900);
  EXPECT_THAT(started, IsEmpty());
  firmware.RunFor(200);
  EXPECT_THAT(started, ElementsAre("first"));
  EXPECT_EQ(kTimeout.ReadAs<uint16_t>(), 10);
}

TEST_F(BootFlowTest, AnEndlessTimeOutOutlastsTheLongestFiniteOne) {
  AddOption(1, "first");
  EXPECT_EQ(kTimeout.WriteAs<uint16_t>(0xFFFF), EFI_SUCCESS);
  firmware.RunFor(1000);
  host::AdvanceMs(7'000'000);
  firmware.RunFor(1000);
  EXPECT_THAT(started, IsEmpty());
}

TEST_F(BootFlowTest, BootNextComesFirstAndSetupLast) {
  AddOption(1, "A");
  AddOption(2, "B");
  AddOption(3, "broken", EFI_LOAD_ERROR);
  EXPECT_EQ((Variable{u"Boot0001", EFI_GUID{7}}.WriteAs(1)), EFI_SUCCESS);
  EXPECT_EQ((kBootOrder.WriteAs<std::array<uint16_t, 2>>({3, 1})), EFI_SUCCESS);
  EXPECT_EQ(kBootNext.WriteAs<uint16_t>(2), EFI_SUCCESS);
  firmware.RunFor(4'000);
  EXPECT_EQ(kBootCurrent.ReadAs<uint16_t>(), 2);
  EXPECT_FALSE(kBootNext.Exists());
  firmware.RunFor(180'000);
  EXPECT_THAT(started, ElementsAre("B", "A", "B", "setup"));
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(3, 1, 2));
  EXPECT_THAT(host::gRecords.statusCodes, testing::Contains(0x03051002));
}

TEST_F(BootFlowTest, ThePlatformCanHaveTheBootOrderTriedAgain) {
  EXPECT_EQ(kBootFlow.WriteAs(BootFlowValue::RetryBootOrder), EFI_SUCCESS);
  firmware.RunFor(500);
  EXPECT_TRUE(host::gConsole.Shows(u"No option to boot to."));
  EXPECT_THAT(started, IsEmpty());
  host::PressKey(ScanKey(SCAN_DELETE));
  firmware.RunFor(100);
  EXPECT_THAT(started, ElementsAre("setup"));
}

TEST_F(BootFlowTest, ARefusedImageIsAnnouncedAndUnloaded) {
  AddOption(1, "unsigned", EFI_SECURITY_VIOLATION);
  AddOption(2, "signed");
  const size_t images = HandlesWith(EFI_LOADED_IMAGE_PROTOCOL::kGuid).size();
  firmware.RunFor(4'000);
  EXPECT_TRUE(host::gConsole.Shows(u"Secure Boot Violation"));
  EXPECT_EQ(HandlesWith(EFI_LOADED_IMAGE_PROTOCOL::kGuid).size(), images);
  host::PressKey(CharKey(CHAR_CARRIAGE_RETURN));
  firmware.RunFor(500);
  EXPECT_THAT(started, ElementsAre("signed"));
}

TEST_F(BootFlowTest, AUserIsNotHeldInASetupThatIsClosedToThem) {
  AddOption(1, "first");
  SetSystemAccess(AccessLevel::User);
  EXPECT_EQ(kBootFlow.WriteAs(BootFlowValue::ErrorPage), EFI_SUCCESS);
  firmware.RunFor(100);
  host::PressKey(ScanKey(SCAN_DELETE));
  firmware.RunFor(100);
  EXPECT_THAT(started, ElementsAre("first"));
}

TEST_F(BootFlowTest, AFastBootGoesThroughThePlatformAndLeavesTheOrderAlone) {
  AddOption(1, "first");
  AddOption(2, "second");
  EXPECT_EQ((kBootOrder.WriteAs<std::array<uint16_t, 3>>({2, 9, 1})), EFI_SUCCESS);
  RefreshVarCacheEntry(Var::BootOrder);
  static std::optional<uint16_t> current;
  static const PLATFORM_BOOT_PROTOCOL platform{
      []() EFIAPI { return current = kBootCurrent.ReadAs<uint16_t>(), EFI_LOAD_ERROR; }};
  EXPECT_EQ(InstallProtocol(platform), EFI_SUCCESS);
  EXPECT_EQ(kBootFlow.WriteAs(BootFlowValue::FastBoot), EFI_SUCCESS);
  firmware.RunFor(100);
  EXPECT_TRUE(firmware.Ended());
  EXPECT_EQ(current, 2);
  EXPECT_THAT(kBootOrder.ReadList<uint16_t>(), ElementsAre(2, 9, 1));
  EXPECT_EQ(ReadBootFlowVariable(), BootFlowValue::None);
}

TEST_F(BootFlowTest, ANewMachineKeepsItsPostScreenUntilItBoots) {
  EXPECT_EQ(kEngineSetup.Delete(), EFI_SUCCESS);
  RefreshVarCacheEntry(Var::Passwords);
  std::optional<bool> shownAtStart;
  const DevicePath path = host::PciPath(9).Append(DevicePath::File(u"first"));
  host::AddProgram(path,
                   [&](EFI_HANDLE) { return shownAtStart = host::gConsole.Shows(u"Memory tested"), EFI_SUCCESS; });
  EXPECT_EQ(WriteOptionVariable(kBootPrefix, 1, LoadOption{.description = u"option", .path = path}.Serialize()),
            EFI_SUCCESS);
  EXPECT_EQ(kBootOrder.WriteAs<uint16_t>(1), EFI_SUCCESS);
  firmware.RunFor(100);
  host::PressKey(CharKey(CHAR_TAB));
  firmware.RunFor(600);
  gPostManager.PrintPostMessage(u"Memory tested");
  firmware.RunFor(30'000);
  ASSERT_TRUE(shownAtStart.has_value()) << "nothing was booted";
  EXPECT_GE(ReadSetupVariable(Var::Passwords).size(), sizeof(ENGINE_SETUP)) << "the first run did not happen";
  EXPECT_TRUE(*shownAtStart) << "the first run wiped the POST screen";
}

TEST(DriveNames, TellThePortOrThatTheFileSystemIsMissing) {
  host::StartEngine();
  host::Volume& sata = host::AddSataDisk(2);
  static const EFI_DISK_INFO_PROTOCOL info{.WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t*)
                                                           EFIAPI { return *channel = 2, EFI_SUCCESS; }};
  EXPECT_EQ(InstallProtocol(info, &sata.disk), EFI_SUCCESS);
  const DevicePath shortForm = sata.path.Part(3).Append(DevicePath::File(u"\\a.efi"));
  EXPECT_EQ(BuildDriveOptionName(shortForm, u"OS"), u"OS (SATA6G_3: )");
  EXPECT_EQ(BuildDriveOptionName(sata.path, u"OS"), std::nullopt);
  EXPECT_EQ(GetBootDeviceSizeText(sata.path), u" (64MB) ");
  EXPECT_EQ(DevicePathToDisplayText(*ExpandHardDriveShortPath(shortForm)),
            u"PCI(11|0)\\DevicePath(Type 3, SubType 12)HD(Part1,Sig00000001)\\a.efi");
  const EFI_GUID board = SATA_CONNECTOR_PROTOCOL::kGuid;
  gBS->UninstallProtocolInterface(HandlesWith(board)[0], &board, Locate<void>(board));
  EXPECT_EQ(BuildDriveOptionName(shortForm, u"OS"), u"OS") << "without the board's ports";
  gBS->UninstallProtocolInterface(sata.handle, &host::Volume::kGuid, &sata);
  EXPECT_EQ(BuildDriveOptionName(shortForm, u"OS"), u"OS (Drive not present)");
}

// A driver that started before the engine keeps the table that it found, such as the platform's file browser does.
TEST(FormBrowser, TheBrowserThatTheEngineReplacesLeadsToItsOwn) {
  static EFI_FORM_BROWSER2_PROTOCOL earlier{};
  ASSERT_EQ(InstallProtocol(earlier), EFI_SUCCESS);
  host::StartEngine();
  EXPECT_EQ(Locate<EFI_FORM_BROWSER2_PROTOCOL>(), &FormBrowser());
  EXPECT_EQ(earlier.SendForm, FormBrowser().SendForm);
  EXPECT_EQ(earlier.BrowserCallback, FormBrowser().BrowserCallback);
}

TEST(HiiPopup, ThePlatformsBoxLeadsToSetupsAndStillAnswersWhileSetupIsNotShown) {
  static int asked = 0;
  static EFI_HII_POPUP_PROTOCOL platform{EFI_HII_POPUP_PROTOCOL::kRevision,
                                         [](EFI_HII_POPUP_PROTOCOL*, EFI_HII_POPUP_STYLE, EFI_HII_POPUP_TYPE,
                                            EFI_HII_HANDLE, EFI_STRING_ID, EFI_HII_POPUP_SELECTION* selection) EFIAPI {
                                           ++asked;
                                           *selection = EfiHiiPopupSelectionYes;
                                           return EFI_SUCCESS;
                                         }};
  const auto original = platform.CreatePopup;
  ASSERT_EQ(InstallProtocol(platform), EFI_SUCCESS);
  host::StartEngine();
  host::FormDriver driver;
  driver.PublishForm([](ifr::Builder&) {});
  const EFI_STRING_ID question = driver.AddString(u"Sure?");
  EXPECT_NE(platform.CreatePopup, original);
  EFI_HII_POPUP_SELECTION answer = EfiHiiPopupSelectionNo;
  EXPECT_EQ(
      platform.CreatePopup(&platform, EfiHiiPopupStyleInfo, EfiHiiPopupTypeYesNo, driver.handle, question, &answer),
      EFI_SUCCESS);
  EXPECT_EQ(std::pair(asked, answer), std::pair(1, EfiHiiPopupSelectionYes));
  EXPECT_EQ(platform.CreatePopup(&platform, EfiHiiPopupStyleInfo,
                                 static_cast<EFI_HII_POPUP_TYPE>(EfiHiiPopupTypeYesNoCancel + 1), driver.handle,
                                 question, &answer),
            EFI_INVALID_PARAMETER);
}

}  // namespace
}  // namespace engine
