// The keys that choose at POST what is booted.
#include <gmock/gmock.h>

#include "engine/core/boot/boot_options.h"
#include "platform/algorithm.h"
#include "tests/support/frontend/setup_rig.h"

namespace host {
namespace {

using testing::ElementsAre;

struct PostKeys : testing::Test {
  PostKeys() {
    setup.AddBootOption(0, u"Debian");
    setup.AddBootOption(1, u"Rescue");
  }

  static void BindControlB(uint16_t option) {
    constexpr uint32_t kControl = 1 << 9, kOneKey = 1 << 30;
    const Buffer value = ReadOptionVariable(kBootPrefix, option);
    struct [[gnu::packed]] {
      uint32_t keyData, crc;
      uint16_t option, scanCode, character;
    } key{kControl | kOneKey, 0, option, SCAN_NULL, 'b'};
    uint32_t crc = 0;
    gBS->CalculateCrc32(value.data(), value.size(), &crc);
    key.crc = crc;
    Variable{u"Key0000"}.WriteAs(key);
  }

  std::vector<uint16_t> BootedAfterControlB() {
    setup.Start().Press(CharKey('b', EFI_LEFT_CONTROL_PRESSED)).RunUntil([&] { return !setup.booted.empty(); });
    return setup.booted;
  }

  SetupRig setup;
};

TEST_F(PostKeys, TheBootMenuEndsWithSetupAndBootsTheEntryChosen) {
  setup.Start().Press(kF8);
  ASSERT_TRUE(setup.RunUntil([&] { return setup.InSetup(); }));
  EXPECT_TRUE(setup.Wait(100).Shows(u"Please select boot device:"));
  EXPECT_THAT(setup.Texts(), testing::IsSupersetOf({u"Debian", u"Rescue", u"Enter Setup"}));
  setup.Press(kDown).Press(kEnter).RunUntil([&] { return !setup.booted.empty(); });
  EXPECT_THAT(setup.booted, ElementsAre(1));

  const auto variables = ListVariables();
  const VariableName* called = FindBy(variables, &VariableName::name, u"BbsPopupCalled");
  ASSERT_TRUE(called);
  EXPECT_EQ((Variable{called->name.c_str(), called->guid}.ReadAs<uint32_t>()), 0x55AA55AAU);
}

TEST_F(PostKeys, AKeyOptionBootsItsOption) {
  BindControlB(1);
  EXPECT_THAT(BootedAfterControlB(), ElementsAre(1));
}

TEST_F(PostKeys, AKeyOptionLapsesWhenItsOptionIsEdited) {
  BindControlB(1);
  auto edited = LoadOption::Parse(ReadOptionVariable(kBootPrefix, 1));
  edited->description = u"Other";
  WriteOptionVariable(kBootPrefix, 1, edited->Serialize());
  EXPECT_THAT(BootedAfterControlB(), ElementsAre(0));
}

}  // namespace
}  // namespace host
