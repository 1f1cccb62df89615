/*
 * Checks the list of drivers that report their health, the repair that selecting a line starts,
 * and the check of a boot device. `StartWithRaid` brings up the board's RAID driver in a given
 * state, while `BareDriver` is a driver whose state, messages and form a test changes as it goes.
 * `RebuildDriverHealthList` has to run for a driver before its lines are counted or selected. A
 * selection that opens a box runs as a `TextUser`, which presses the keys.
 */
#include "engine/core/driver_health.h"

#include <gmock/gmock.h>

#include "board/device_models.h"
#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "engine/forms/model.h"
#include "engine/forms/parser.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "tests/support/engine/started_engine.h"
#include "tests/support/engine/text_user.h"

namespace engine {
namespace {

using namespace host;

void StartWithRaid(DriverHealth health) {
  // The variable holds the status plus one, so that `Healthy`, which is 0, is stored as 1. It is
  // written before the start, so that the driver is there when the list is built.
  EXPECT_EQ(board::kRaidHealth.WriteAs<uint8_t>(static_cast<uint8_t>(health) + 1), EFI_SUCCESS);
  StartEngine();
  RebuildDriverHealthList(0);
}

void SelectFirstLine() {
  CONTROL_RECORD control;
  ProcessDriverHealthAction(control, 0);
}

TEST(DriverHealth, ANewMachineHasNoSuchDriver) {
  StartEngine();
  EXPECT_EQ(GetDriverHealthDriverText(0), std::nullopt);
  RebuildDriverHealthList(0);
  EXPECT_EQ(kDriverHealthControllerCount.ReadAs<uint64_t>(), 0u);
  // There is no user to press a key here, so with an empty list the call has to return without
  // opening a box.
  SelectFirstLine();
}

TEST(DriverHealth, SelectingAControllerRepairsItAndShowsItsMessage) {
  StartWithRaid(DriverHealth::RepairRequired);
  EXPECT_EQ(GetDriverHealthDriverText(0), u"NORV RAID Driver     Repair Required");
  EXPECT_EQ(GetDriverHealthChildText(0), u"RAID 1 Array     Repair Required");
  TextUser user(SelectFirstLine);
  EXPECT_TRUE(Shows(u"Driver Health") && Shows(u"The array was rebuilt.")) << ScreenText();
  EXPECT_TRUE(user.Press(kEnter).Ended());
  EXPECT_EQ(GetDriverHealthChildText(0), u"RAID 1 Array     Healthy");
}

TEST(DriverHealth, ARebootNeedsConsent) {
  StartWithRaid(DriverHealth::RebootRequired);
  // Consent is the preselected button: Right and then Enter declines, and Enter alone resets.
  TextUser(SelectFirstLine).Press(kRight).Press(kEnter);
  EXPECT_TRUE(Shows(u"Proceed with Sytem Reboot"));
  EXPECT_THAT(gRecords.resets, testing::IsEmpty());
  TextUser(SelectFirstLine).Press(kEnter);
  EXPECT_THAT(gRecords.resets, testing::ElementsAre(EfiResetCold));
}

/// A driver without names, on the handle of its controller, which has two children.
struct BareDriver : EFI_DRIVER_HEALTH_PROTOCOL {
  // The thunks lead the protocol's two function pointers to `Get` and `Mend` of this object. The
  // members are initialized before the body runs, so `handle` is already a device when the
  // protocol goes onto it.
  BareDriver() : EFI_DRIVER_HEALTH_PROTOCOL{Thunk<&BareDriver::Get>, Thunk<&BareDriver::Mend>} {
    EXPECT_EQ(InstallProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(*this, &handle), EFI_SUCCESS);
  }

  EFI_STATUS Get(EFI_HANDLE controller, EFI_HANDLE child, DriverHealth* out, EFI_DRIVER_HEALTH_HII_MESSAGE** list,
                 EFI_HII_HANDLE* formOut) {
    // A null controller asks about the driver as a whole. Otherwise the controller must be
    // `handle`, with no child or one of the two, which makes three lines in the list.
    if (controller && (controller != handle || (child && child != children[0] && child != children[1])))
      return EFI_UNSUPPORTED;
    *out = status;
    // The receiver frees the list, so it gets a pool copy and `messages` stays usable for the next
    // call.
    if (list) *list = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(AllocateCopyPool(BytesIn(messages)));
    if (formOut) *formOut = form;
    return EFI_SUCCESS;
  }
  EFI_STATUS Mend(EFI_HANDLE, EFI_HANDLE, RepairNotify) { return status = afterRepair, EFI_SUCCESS; }

  EFI_HANDLE handle = AddDevice(PciPath(7));
  EFI_HANDLE children[2] = {AddDevice(PciPath(8)), AddDevice(PciPath(9))};
  DriverHealth status = DriverHealth::RepairRequired, afterRepair = DriverHealth::Healthy;
  // The one empty entry ends the list; messages have to go in front of it.
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> messages{{}};
  EFI_HII_HANDLE form = nullptr;
};

TEST(DriverHealth, ARepairThatLeavesSomethingToConfigureLeadsToTheForm) {
  StartEngine();
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  BareDriver driver;
  const PAGE_RECORD& form = *FindPageByFormSetGuid(kMainFormSetGuid);
  driver.form = form.handle;
  driver.afterRepair = DriverHealth::ConfigurationRequired;
  // Counts down because each message goes to the front: the list then reads from note 01 to note
  // 20, with the empty entry still last.
  for (int i = 20; i > 0; --i)
    driver.messages.insert(driver.messages.begin(),
                           {gEngineStrings, NewStringAllLanguages(gEngineStrings, Format(u"note %02d", i))});
  RebuildDriverHealthList(0);
  EXPECT_EQ(kDriverHealthControllerCount.ReadAs<uint64_t>(), 3u);

  CONTROL_RECORD control{.page = 9};
  TextUser user([&] { ProcessDriverHealthAction(control, 2); });
  EXPECT_TRUE(Shows(u"note 15") && !Shows(u"note 16")) << ScreenText();
  user.Press(kEnter);
  // The state after the repair asks for configuration, so the control is sent to the driver's
  // form, and that form's parent becomes page 9, where the control stands.
  EXPECT_EQ(control.targetPage, form.index);
  EXPECT_EQ(form.parent, 9);

  // A status without a text of its own adds nothing after the names. The list is not rebuilt, so
  // the text is made from what the driver answers now.
  driver.status = DriverHealth{77};
  EXPECT_EQ(GetDriverHealthChildText(1), Format(u"Controller %x Child %x", driver.handle, driver.children[0]));
}

TEST(DriverHealth, EachDriverChosenGetsItsOwnCountOfControllers) {
  StartWithRaid(DriverHealth::Healthy);
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  BareDriver driver;
  // Reads the engine's cached copy, which has to follow the variable at each rebuild.
  const auto cached = [] {
    const auto& count = kDriverHealthControllerCount;
    return ReadAt<uint64_t>(CachedVariable(*FindVariableByName(count.name, count.guid)));
  };
  // Driver 0 is the RAID driver with one line and driver 1 the bare one with three, so the count
  // goes from 3 to 1 and back.
  for (const size_t chosen : {1, 0, 1}) {
    RebuildDriverHealthList(chosen);
    const auto stored = kDriverHealthControllerCount.ReadAs<uint64_t>();
    EXPECT_EQ(stored, chosen == 1 ? 3u : 1u);
    EXPECT_EQ(cached(), stored) << chosen;
  }
}

TEST(DriverHealth, ABootDeviceIsRepairedOnlyWhenItsDriverVouchesForIt) {
  StartEngine();
  BareDriver driver;
  const auto open = [](EFI_HANDLE handle, EFI_HANDLE agent, EFI_HANDLE controller) {
    void* path = nullptr;
    ASSERT_EQ(gBS->OpenProtocol(handle, &EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, agent, controller,
                                EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER),
              EFI_SUCCESS);
  };
  // The records form a cycle that does not reach the device.
  open(driver.handle, driver.children[0], driver.children[0]);
  // Child 0 leads to child 1 and the next record leads back, so a search that did not remember
  // where it had been would never end.
  open(driver.children[0], driver.children[1], driver.children[1]);
  open(driver.children[1], driver.children[0], driver.children[0]);
  EXPECT_EQ(CheckBootDeviceHealth(PciPath(7)), EFI_UNSUPPORTED);
  EXPECT_EQ(driver.status, DriverHealth::RepairRequired);

  // Now a record under child 1 names the device itself, so the search finds it and the repair
  // makes the driver healthy.
  open(driver.children[1], driver.children[0], driver.handle);
  EXPECT_EQ(CheckBootDeviceHealth(PciPath(7)), EFI_SUCCESS);
  // The device is still found, but a failed one is not accepted.
  driver.status = DriverHealth::Failed;
  EXPECT_EQ(CheckBootDeviceHealth(PciPath(7)), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace engine
