#include <gmock/gmock.h>

#include "board/legacy/legacy_bios.h"
#include "engine/core/boot/launch.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "tests/host/volume.h"
#include "tests/support/frontend/setup_rig.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Three disks, on a board with compatibility support switched on.
struct LegacyRig : host::SetupRig {
  LegacyRig() {
    for (uint16_t port = 0; port < 3; ++port) disks.push_back(DevicePath::Of(host::AddSataDisk(port).disk));
    Buffer setup = kSetupVariable.Read();
    setup[SetupByte::CsmChoice] = setup[SetupByte::CsmInEffect] = 1;
    EXPECT_EQ(kSetupVariable.Write(setup), EFI_SUCCESS);
    board::SyncLegacyBoot();
  }

  std::vector<DevicePath> disks;
};

std::vector<uint16_t> StoredEntries() { return ParseLegacyOrder(kLegacyDevOrder.Read())->at(0).entries; }

TEST(LegacyBoot, TheOrderEditedInSetupBecomesThePriorities) {
  ASSERT_TRUE(host::PowerCycle([] {
    LegacyRig setup;
    setup.Enter().OpenTab(u"Boot").Open(u"Hard Drive BBS Priorities");
    setup.Choose(u"Boot Option #1", GetBootEntryName(2).value())
        .Choose(u"Boot Option #2", u"Disabled")
        .Screenshot("legacy-order");
    setup.Press(host::kF10).Press(host::kEnter);
    EXPECT_TRUE(setup.RunUntil([&] { return setup.WasReset(); }));
    EXPECT_THAT(StoredEntries(), ElementsAre(2, 0, 0xFF01));
    EXPECT_TRUE(SameBytes(kDisabledDevs.Read(), setup.disks[1].View()));
  }));
  LegacyRig next;
  next.Start().RunUntil([] { return host::gRecords.log.find("legacy boot") != std::string::npos; });
  EXPECT_THAT(host::gRecords.log, HasSubstr("priorities 1 FFFC 0\n"));
}

TEST(LegacyBoot, ASavedOrderIsNoLongerAChangeThatTheBoxMustTellOf) {
  LegacyRig setup;
  setup.Enter().OpenTab(u"Boot").Open(u"Hard Drive BBS Priorities").Choose(u"Boot Option #2", u"Disabled");
  setup.Press(host::kEscape).OpenTab(u"Exit").Open(u"Save Changes").Press(host::kEnter);
  EXPECT_THAT(StoredEntries(), ElementsAre(0, 2, 0xFF01));
  EXPECT_FALSE(setup.Press(host::kF10).Shows(u"Other settings have changed."));
}

TEST(LegacyBoot, AFastBootStartsAGroupThatComesFirst) {
  const auto started = [] { return host::gRecords.log.find("legacy boot") != std::string::npos; };
  ASSERT_TRUE(host::PowerCycle([&] { EXPECT_TRUE(LegacyRig().Start().RunUntil(started)); }));
  EXPECT_EQ(kBootFlow.WriteAs(BootFlowValue::FastBoot), EFI_SUCCESS);
  LegacyRig next;
  EXPECT_TRUE(next.Start().RunUntil([&] { return started() || next.InSetup(); }));
  EXPECT_TRUE(started()) << host::gRecords.log;
}

TEST(LegacyBoot, AGroupWithoutEnabledDevicesSaysSoButEachCanStillBePicked) {
  LegacyRig setup;
  setup.Enter();
  SelectLegacyGroup(0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SetVarCacheValue(Var::LegacyOrder, LEGACY_ORDER_GROUP::kHeaderSize, BytesOf(FreeBootOptionNumber)),
              EFI_SUCCESS);
  EXPECT_EQ(GetBootOptionDisplayName(*CurrentLegacyGroup()), u"Disabled in BBS Order");
  EXPECT_TRUE(IsBootEntryDisabled(1, false, true));
  // The test reads what was started, not what the launch returns.
  setup.Call([] { (void)LaunchBootEntry(1); }).Wait(500);
  EXPECT_THAT(host::gRecords.log, HasSubstr("priorities 1 0 2\n"));
}

TEST(LegacyBoot, ADeviceComesBackUnlessItIsListedAsDisabled) {
  EXPECT_EQ(kLegacyDevOrder.Write(ByteWriter().U32(2).U16(8).U16(0xFF00).U16(0xFF01).U16(2).View()), EFI_SUCCESS);
  LegacyRig setup;
  EXPECT_EQ(kDisabledDevs.Write(setup.disks[0].View()), EFI_SUCCESS);
  setup.Enter();
  EXPECT_THAT(StoredEntries(), ElementsAre(1, 2, 0xFF00));
}

}  // namespace
}  // namespace engine
