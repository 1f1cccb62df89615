// The variables that an operating system can write, and setup reads, hold whatever it wrote there.
#include <gmock/gmock.h>

#include "frontend/pages/change_log.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/fan_variables.h"
#include "platform/text.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::Not;

constexpr EFI_GUID kFavouritesGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
constexpr Variable kMyFav{u"MyFav", kFavouritesGuid};
constexpr Variable kAllDeleted{u"CheckFavDelAll", kFavouritesGuid, kPrivateVariable};
constexpr Variable kTileOrder{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};
constexpr Variable kUserDefaults{u"UserDefaults", "A3C81F56-7D20-4E9B-8B64-52E0D9F7C13A"_guid, kPrivateVariable};
constexpr Variable kResetRequest{u"ResetRequest", "A3C81F56-7D20-4E9B-8B64-52E0D9F7C13A"_guid, kBootTimeVariable};
constexpr Variable kDisabledDevs{u"DisabledDevs", BOOT_SETUP_VARIABLE_GUID, kPrivateVariable};
constexpr Variable kFanCalibrateData{u"FanCalibrateData", "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid};
constexpr size_t kLargestVariable = 33 << 10;
constexpr std::u16string_view kTpm = u"Firmware TPM";

const Variable kWritten[] = {frontend::kBiosEventLog,
                             kMyFav,
                             kAllDeleted,
                             kTileOrder,
                             kAiron,
                             kAironConfig,
                             kHwmFeatures,
                             kFanCalibrateFlag,
                             kFanCalibrateData,
                             kUserDefaults,
                             kResetRequest,
                             kDisabledDevs};

/// The attributes that the operating system gives a variable it makes: it can only make those it can reach.
constexpr uint32_t kFromTheSystem = kStoredVariable;

/// What the operating system writes into every one of them before setup runs.
struct Hostile {
  const char* what;
  std::vector<uint8_t> value;
  bool ownAttributes = true;
};

std::vector<uint8_t> Filled(size_t size, uint8_t byte) { return std::vector<uint8_t>(size, byte); }

void WriteAll(const Hostile& hostile) {
  for (const Variable& variable : kWritten) {
    const Variable as{variable.name, variable.guid, hostile.ownAttributes ? variable.attributes : kFromTheSystem};
    ASSERT_EQ(as.Write(hostile.value), EFI_SUCCESS) << hostile.what;
  }
}

/// Opens what reads them, adds a favourite and saves.
void VisitAndSave(const char* what) {
  SetupRig setup;
  setup.AddBootOption(0, u"Debian");
  setup.Enter();
  EXPECT_TRUE(setup.Click(u"Last Modified").Shows(u"Last modified")) << what;
  setup.Press(kEscape).Press(ScanKey(SCAN_F3)).Click(u"Security").Press(kEnter).Press(kEscape);
  EXPECT_THAT(frontend::FavouriteControls(), Not(testing::IsEmpty())) << what;
  setup.Press(ScanKey(SCAN_F6)).Press(kEscape).Press(ScanKey(SCAN_F7)).Press(ScanKey(SCAN_F7));
  EXPECT_FALSE(setup.Press(kF10).Press(kEnter).Shows(u"could not be saved")) << what;
  EXPECT_TRUE(setup.WasReset()) << what;
}

TEST(HostileVariables, NoneStopsSetupOrItsSave) {
  const Hostile cases[] = {
      {"one byte", {1}},
      {"an odd length", Filled(601, 0x5A)},
      {"empty lines to the largest size", Filled(kLargestVariable, 0)},
      {"0xFF to the largest size", Filled(kLargestVariable, 0xFF)},
      {"an odd length of 0xFF", Filled(kLargestVariable - 3, 0xFF)},
      {"foreign attributes", {1, 0, 0, 0, 0, 0}, false},
      {"foreign attributes and the largest size", Filled(kLargestVariable, 0x77), false},
  };
  // Twelve variables of the largest size take more than the reference store has: these rows try what setup reads,
  // on a platform with room for them, while a store too full for a save is refused with a box of its own.
  gVariableStore.size = 1 << 20;
  for (const Hostile& hostile : cases) {
    ASSERT_TRUE(PowerCycle([&] {
      WriteAll(hostile);
      VisitAndSave(hostile.what);
    })) << hostile.what;
  }
  gVariableStore = {};
}

TEST(HostileVariables, ALogIsReadToWhatOneSaveWrites) {
  EXPECT_EQ(frontend::kBiosEventLog.Write(Filled(kLargestVariable, 0)), EFI_SUCCESS);
  SetupRig setup;
  setup.Enter();
  const size_t lines = frontend::ReadChangeLog().size();
  EXPECT_GT(lines, 1u);
  EXPECT_LT(lines, kLargestVariable / 2 / 10) << "16,896 empty lines";
  const std::u16string endless(kLargestVariable / 2 - 1, u'x');
  EXPECT_EQ(frontend::kBiosEventLog.Write(BytesIn(std::u16string_view(endless.c_str(), endless.size() + 1))),
            EFI_SUCCESS);
  EXPECT_THAT(frontend::ReadChangeLog(), testing::ElementsAre(testing::SizeIs(99)));
}

TEST(HostileVariables, FavouritesThatNameNoSettingAreDroppedAndTheListStaysStorable) {
  // 5,632 entries that name no question fill the variable; adding one more would pass its largest size.
  const std::vector<uint8_t> nothing = Filled(kLargestVariable, 0x77);
  ASSERT_EQ(kMyFav.Write(nothing), EFI_SUCCESS);
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.AddBootOption(0, u"Debian");
    setup.Enter().Press(ScanKey(SCAN_F3)).Click(u"Security").Press(kEnter).Press(kEscape);
    EXPECT_FALSE(setup.Press(kF10).Press(kEnter).Shows(u"could not be saved"));
    EXPECT_TRUE(setup.WasReset());
  }));
  EXPECT_EQ(kMyFav.Read().size(), 6u) << "only the one that names a setting";
}

TEST(HostileVariables, SetupReplacesACopyThatTheSystemMadeWithOtherAttributes) {
  // User defaults with the TPM on, which the operating system then puts where setup keeps its own.
  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.Enter().OpenTab(u"Advanced").Choose(kTpm, u"Enabled").OpenTab(u"Exit").Open(u"Save as User Defaults");
    setup.Press(kEnter).OpenTab(u"Advanced").Choose(kTpm, u"Disabled").Press(kF10).Press(kEnter);
  }));
  const Buffer chosen = kUserDefaults.Read();
  ASSERT_FALSE(chosen.empty());
  ASSERT_EQ(kUserDefaults.Delete(), EFI_SUCCESS);
  ASSERT_EQ((Variable{kUserDefaults.name, kUserDefaults.guid, kFromTheSystem}.Write(chosen)), EFI_SUCCESS);
  // And "Delete All", as the operating system would have it.
  ASSERT_EQ((Variable{kAllDeleted.name, kAllDeleted.guid, kFromTheSystem}.WriteAs<uint8_t>(1)), EFI_SUCCESS);

  ASSERT_TRUE(PowerCycle([] {
    SetupRig setup;
    setup.AddBootOption(0, u"Debian");
    setup.Enter();
    EXPECT_THAT(frontend::FavouriteControls(), Not(testing::IsEmpty())) << "the defaults, as nobody deleted them";
    setup.OpenTab(u"Exit").Open(u"Restore User Defaults").Press(kEnter);
    EXPECT_EQ(setup.OpenTab(u"Advanced").ValueOf(kTpm), u"Disabled") << "no value that the system chose";
    setup.Press(ScanKey(SCAN_F3)).Click(u"Security").Press(kEnter).Press(kEscape);
    setup.OpenTab(u"Exit").Open(u"Save as User Defaults").Press(kEnter);
    EXPECT_FALSE(setup.Press(kF10).Press(kEnter).Shows(u"could not be saved"));
    EXPECT_TRUE(setup.WasReset());
  }));
  for (const Variable& variable : {kAllDeleted, kUserDefaults}) {
    Buffer value;
    uint32_t attributes = 0;
    EXPECT_EQ(variable.Read(value, &attributes), EFI_SUCCESS) << Narrow(variable.name);
    EXPECT_EQ(attributes, variable.attributes) << Narrow(variable.name);
  }
}

}  // namespace
}  // namespace host
