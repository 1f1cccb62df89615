/*
 * Tests how a stored copy of the Setup variable is brought up to a newer layout. Each field's
 * since value says which layout added it; AddNewSetupFields compares that with the version byte in
 * the stored copy, takes the factory bytes of the newer fields and returns whether it changed
 * anything. One test runs this over a made-up layout, the other guards the since values of the
 * real table.
 */
#include "board/forms/setup_fields.h"

#include <gtest/gtest.h>

#include "platform/algorithm.h"

namespace board {
namespace {

using Blob = std::vector<uint8_t>;

// A field is new when its since is above the stored version. With version 2 stored, Toggle (2)
// keeps the user's 7 and Word (3) takes its default. Old has a factory value too, but must keep
// its 7 in every case.
TEST(SetupFields, AFieldNewToTheStoredCopyTakesItsDefaultOnceAndNothingElseChanges) {
  // A layout of three versions: a field of the first, a default-on toggle that the second added, and a word that the
  // third did.
  const SetupField fields[] = {{"Old", 10, 1}, {"Toggle", 20, 1, 2}, {"Word", 30, 2, 3}, {"Version", 450, 1, 1}};
  Blob factory(kSetupVariableSize, 0);
  factory[10] = 1;
  factory[20] = 1;
  // The word 0x1234, low byte first; two different bytes show that both are copied in order.
  factory[30] = 0x34;
  factory[31] = 0x12;
  const auto storedBy = [](uint8_t version) {
    Blob stored(kSetupVariableSize, 7);  // Settings that the user made, and bytes that no field holds.
    stored[SetupByte::LayoutVersion] = version;
    return stored;
  };
  const struct {
    const char* what;
    uint8_t storedVersion;
    std::vector<std::pair<size_t, uint8_t>> changed;  // Past the version byte.
  } cases[] = {
      {"by the first layout, before any version was kept", 0, {{20, 1}, {30, 0x34}, {31, 0x12}}},
      {"by the second", 2, {{30, 0x34}, {31, 0x12}}},
      {"by this one", 3, {}},
      {"by a later one, whose fields this one does not know", 4, {}},
  };
  for (const auto& c : cases) {
    Blob stored = storedBy(c.storedVersion);
    Blob expected = stored;
    for (const auto& [offset, value] : c.changed) expected[offset] = value;
    // The version rises to 3, the highest since in fields; it cannot come from factory, where no
    // byte is 3. A copy of version 4 keeps its 4.
    if (c.storedVersion < 3) expected[SetupByte::LayoutVersion] = 3;
    EXPECT_EQ(AddNewSetupFields(stored, factory, fields), c.storedVersion < 3) << c.what;
    EXPECT_EQ(stored, expected) << c.what;
    // The first call has raised the version byte, so a second finds nothing new. Otherwise a
    // setting that the user changed in between would fall back to its default.
    EXPECT_FALSE(AddNewSetupFields(stored, factory, fields)) << c.what << ": once";
  }

  // This copy ends before the Version field at 450, so it is left whole, although Toggle and Word
  // would fit in it.
  Blob shorter(100, 7);
  EXPECT_FALSE(AddNewSetupFields(shorter, factory, fields));
  EXPECT_EQ(shorter, Blob(100, 7));
}

// AddNewSetupFields gives no default to a field whose since is 0, as that is above no stored
// version. A later field that lacked its version would keep whatever byte the stored copy had
// there, so it has to fail here by name.
TEST(SetupFields, EachFieldAfterTheFirstLayoutSaysWhichLayoutAddedIt) {
  // The fields of the first layout, which kept no version: any other must give the version that added it.
  const std::string_view first[] = {"FastBootCheck",
                                    "FastBootMode",
                                    "TpmInfo4",
                                    "TpmInfo9",
                                    "TpmInfo10",
                                    "TpmInfo11",
                                    "FirmwareTpm",
                                    "TpmInfo12",
                                    "TpmInfo13",
                                    "TpmInfo8",
                                    "TpmInfo3",
                                    "TpmPresence",
                                    "TpmInfo14",
                                    "TpmInfo19",
                                    "TpmInfo23",
                                    "TpmActiveBanks",
                                    "TpmSupportedBanks",
                                    "TpmProbed",
                                    "Virtualization",
                                    "Multithreading",
                                    "ExecuteDisable",
                                    "IdleStates",
                                    "Iommu",
                                    "SataController",
                                    "SmartSelfTest",
                                    "SataPorts",
                                    "LegacyUsb",
                                    "XhciHandOff",
                                    "UsbMassStorage",
                                    "Audio",
                                    "Lan",
                                    "LanOptionRom",
                                    "SerialPort",
                                    "PrimaryDisplay",
                                    "Above4G",
                                    "AfterPowerLoss",
                                    "ErpReady",
                                    "WakeByPcie",
                                    "WakeByKeyboard",
                                    "WakeByClock",
                                    "WakeHour",
                                    "WakeMinute",
                                    "CoreBoost",
                                    "LoadLine",
                                    "IgnoredSensors",
                                    "HideSataPorts",
                                    "PostFaultCode",
                                    "PostFaultPending",
                                    "CsmChoice",
                                    "CsmInEffect",
                                    "BootDeviceFilter",
                                    "NetworkRoms",
                                    "StorageRoms",
                                    "FurtherRoms",
                                    "StartInDashboard",
                                    "TuningMode",
                                    "NoTabTransition"};
  for (const SetupField& field : kEverySetupField)
    EXPECT_EQ(field.since == 0, Contains(first, std::string_view(field.name))) << field.name;
}

}  // namespace
}  // namespace board
