// The texts made of sensors, drives and the memory controller's registers.
#include <gmock/gmock.h>

#include <deque>
#include <map>

#include "board/chipset/chipset.h"
#include "board/chipset/memory_controller.h"
#include "frontend/system/cached_settings.h"
#include "frontend/system/live_values.h"
#include "frontend/system/readings.h"
#include "frontend/system/sata_ports.h"
#include "frontend/system/tuning.h"
#include "generated/board_ids.h"
#include "platform/chipset.h"
#include "platform/contracts/chipset_access.h"
#include "platform/contracts/fan_variables.h"
#include "platform/contracts/hardware_monitor.h"
#include "platform/contracts/memory_timing.h"
#include "platform/contracts/platform_register.h"
#include "platform/contracts/sata_connectors.h"
#include "platform/contracts/system_info.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "tests/support/frontend/setup_rig.h"
#include "ui/text/text_layout.h"

namespace host {
namespace {

using frontend::LiveValue;
using frontend::Reading;

// Replaces the protocols and registers beneath the frontend with fakes and compares the texts that
// come out, colour escapes included where a warning matters. The tests on SetupRig start a whole
// setup and then overwrite single protocols; those on Registers have just register maps, under
// which the board's own timing, connector and processor code runs. The fakes are plain function
// pointers and cannot capture, so the values they return pass through globals and statics such as
// gSensor. A test sets those first and then asks for the text.
int32_t gSensor = 0;

/// As the dashboard's lines read.
std::vector<std::string> Plain(const std::vector<std::u16string>& texts) {
  // Parsing takes the colour escapes out, so lists can be compared by their words alone.
  std::vector<std::string> lines;
  for (const std::u16string& text : texts) lines.push_back(Narrow(ui::ColoredText::Parse(text).plain));
  return lines;
}

TEST(Readings, AreFormattedAndWarnOutsideTheirRange) {
  SetupRig setup;
  setup.Enter();
  // One reader fills all three slots of the protocol, so a reading gets gSensor whichever kind of
  // sensor it asks for.
  constexpr HW_MONITOR_PROTOCOL::Reader kRead = [](SensorId) EFIAPI { return gSensor; };
  *Locate<HW_MONITOR_PROTOCOL>() = {kRead, kRead, kRead};

  const std::u16string warn = u"\x1B[;42;m";
  // Voltages are in thousandths and temperatures in tenths: 1630 is still in range and 1631 warns.
  // Temperatures are cut, not rounded, towards zero, so 849 gives 84 and -52 gives -5. Ratios are
  // in thousandths too but lose their trailing zeros: 36050 becomes 36.05x.
  const struct {
    Reading reading;
    int32_t value;
    std::u16string text;
  } cases[] = {
      {Reading::CoreVoltage, 1630, u"1.630 V"},
      {Reading::CoreVoltage, 1631, warn + u"1.631 V"},
      {Reading::Rail12V, 13200, u"13.200 V"},
      {Reading::Rail12V, 10799, warn + u"10.799 V"},
      {Reading::CpuTemperature, 849, u"84°C"},
      {Reading::CpuTemperature, -52, u"-5°C"},
      {Reading::BoardTemperature, 600, warn + u"60°C"},
      {Reading::CpuRatio, 40000, u"40x"},
      {Reading::CpuRatio, 36050, u"36.05x"},
      {Reading::CpuRatio, 36125, u"36.125x"},
  };
  for (const auto& c : cases) {
    // The ratio comes from the processor protocol and the other readings from the sensors, so both
    // sources get the value.
    Locate<CPU_INFO_PROTOCOL>()->Ratio = gSensor = c.value;
    EXPECT_EQ(frontend::GetDashboardText(c.reading), c.text) << c.value;
  }

  // Static, because the function below cannot capture it and hands out its address.
  static constexpr CPU_NAME_PROTOCOL::Record kLong{{}, "A Processor With A Very Long Name And Graphics"};
  Locate<CPU_NAME_PROTOCOL>()->GetProcessor = [](CPU_NAME_PROTOCOL*, size_t, const CPU_NAME_PROTOCOL::Record** record)
                                                  EFIAPI {
                                                    *record = &kLong;
                                                    return EFI_SUCCESS;
                                                  };
  // The name has 46 characters; it breaks at the space after the first 37, and the line break
  // takes the place of that space.
  EXPECT_EQ(frontend::GetDashboardText(Reading::CpuName), u"A Processor With A Very Long Name And\nGraphics");
}

TEST(Readings, AFanWarnsAtTheLimitOfItsOwnSettingsOrElseAtTheBoardsLimit) {
  SetupRig setup;
  setup.Enter();
  constexpr HW_MONITOR_PROTOCOL::Reader kRead = [](SensorId) EFIAPI { return gSensor; };
  *Locate<HW_MONITOR_PROTOCOL>() = {kRead, kRead, kRead};
  // The setting is a step, not a speed: 5 means 600 RPM, as the first two cases show, and 0 means
  // no limit. A speed equal to the limit already warns.
  frontend::CachedSettings<AIRON>(kAiron)->Cpu.SpeedLimit = 5;
  frontend::CachedSettings<AIRON>(kAiron)->Chassis.SpeedLimit = 0;
  // The fourth value is the board's own limit in RPM, which counts for a fan that the settings do
  // not drive. The watched fan has no channel and falls back to 800.
  const BOARD_FAN cpu = {FanChannel::Cpu, SensorId::CpuFan, HiiId(BoardStr::CpuFanName), 0, true};
  const BOARD_FAN chassis = {FanChannel::Chassis, SensorId::ChassisFan, HiiId(BoardStr::ChassisFanName), 0, true};
  const BOARD_FAN watched = {FanChannel::None, SensorId::ChassisFan, HiiId(BoardStr::ChassisFan), 800, true};
  // Only the first fan of a channel is driven by it.
  const BOARD_FAN second = {FanChannel::Cpu, SensorId::ChassisFan, HiiId(BoardStr::ChassisFan), 300, true};
  // The order matters: the CPU fan has to come before the second fan of its channel to be the one
  // that the settings apply to. At 600 RPM the first warns by the setting, while the second is
  // well above its own 300.
  const BOARD_FAN fans[] = {cpu, chassis, watched, second};
  *Locate<BOARD_FANS_PROTOCOL>() = {static_cast<uint32_t>(std::size(fans)), fans};

  const std::u16string warn = u"\x1B[;42;m";
  const struct {
    const char* what;
    BOARD_FAN fan;
    int32_t rpm;
    std::u16string text;
  } cases[] = {
      {"at the CPU fan's limit", cpu, 600, warn + u"600 RPM"},
      {"above it", cpu, 601, u"601 RPM"},
      {"a chassis fan without a limit", chassis, 50, u"50 RPM"},
      {"a stopped fan", chassis, 0, u"\x1B[;37;mN/A"},
      {"a watched fan at its own limit", watched, 800, warn + u"800 RPM"},
      {"above it", watched, 801, u"801 RPM"},
      {"a second fan of a channel, at its own limit", second, 300, warn + u"300 RPM"},
      {"above it, at the channel's", second, 600, u"600 RPM"},
  };
  for (const auto& c : cases) {
    gSensor = c.rpm;
    EXPECT_EQ(frontend::GetFanSpeedText(c.fan), c.text) << c.what;
  }
}

TEST(Readings, OneThatTheMonitorTabIgnoresIsNeitherShownNorWarnedOf) {
  SetupRig setup;
  setup.Enter().OpenTab(u"Monitor").Choose(u"CPU Temperature", u"Ignore").Screenshot("monitor_ignored");
  constexpr HW_MONITOR_PROTOCOL::Reader kRead = [](SensorId) EFIAPI { return gSensor; };
  *Locate<HW_MONITOR_PROTOCOL>() = {kRead, kRead, kRead};
  // At 90°C both temperatures are out of range, so the missing warning for the processor can come
  // just from the ignored setting, and the board's shows that the others still warn.
  gSensor = 900;
  const std::u16string warn = u"\x1B[;42;m", none = u"\x1B[;37;mN/A";
  EXPECT_EQ(frontend::GetDashboardText(Reading::CpuTemperature), none);
  EXPECT_EQ(frontend::GetDashboardText(Reading::BoardTemperature), warn + u"90°C");
  setup.Press(kF7).Screenshot("dashboard_ignored");
}

TEST(Memory, EachSlotThatTheBoardNamesHasALine) {
  SetupRig setup;
  // The protocol keeps a pointer to this array, so it must outlive the assignment.
  static constexpr const char16_t* kNames[] = {u"A0", u"A1", u"B0"};
  auto& slots = *Locate<DIMM_SLOTS_PROTOCOL>();
  slots = {std::size(kNames), kNames};
  // The third slot is named but holds no memory, and still gets a line.
  EXPECT_THAT(Plain(frontend::BuildDimmTexts()),
              testing::ElementsAre("A0: NORV 8192MB 2400MHz", "A1: NORV 8192MB 2400MHz", "B0: N/A"));
  const EFI_GUID guid = DIMM_SLOTS_PROTOCOL::kGuid;
  // Uninstalling needs the very interface that was installed, which is why slots is a reference
  // and not a copy. Without the protocol there are no lines at all, rather than lines with N/A.
  ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, &slots), EFI_SUCCESS);
  EXPECT_THAT(frontend::BuildDimmTexts(), testing::IsEmpty());
}

TEST(LiveValues, AreWhatTheBoardReportsAndOnlyTheVoltagesWithoutIt) {
  SetupRig setup;
  constexpr EFI_STRING_ID kCasLatency = HiiId(BoardStr::CasLatency), kTermination = HiiId(PlatformPrompt::Termination1),
                          kMemoryVoltage = HiiId(BoardStr::MemoryVoltage);
  EXPECT_EQ(frontend::GetMemoryTimingText(kTermination, LiveValue::ChannelB), u"   60") << "the reference board's";

  // Static, so that the function below can read it without a capture.
  static uint32_t reported = 0;
  auto& timings = *Locate<MEMORY_TIMING_PROTOCOL>();
  timings.ReadChannel = [](EFI_STRING_ID, uint8_t channel, uint32_t* tenths) EFIAPI {
    *tenths = reported;
    return channel == 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
  };
  // The board reports tenths. 533 gives 53.3, while 1200 drops its zero fraction and gives 120;
  // the text is padded on the left to five characters.
  for (const auto& [tenths, text] : {std::pair(533u, u" 53.3"), {1200u, u"  120"}, {0u, u"    0"}}) {
    reported = tenths;
    EXPECT_EQ(frontend::GetMemoryTimingText(kCasLatency, LiveValue::ChannelA), text);
    EXPECT_EQ(frontend::GetMemoryTimingText(kCasLatency, LiveValue::ChannelB), u"") << "a channel without memory";
  }

  const EFI_GUID guid = MEMORY_TIMING_PROTOCOL::kGuid;
  ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, &timings), EFI_SUCCESS);
  // Without the timing protocol an item offers no live values, but the memory voltage does not
  // depend on it and keeps its own.
  EXPECT_THAT(frontend::ProbeMemoryTimingItem(kCasLatency), testing::IsEmpty());
  EXPECT_EQ(frontend::GetMemoryTimingText(kCasLatency, LiveValue::ChannelA), u"");
  EXPECT_THAT(frontend::ProbeMemoryTimingItem(kMemoryVoltage), testing::ElementsAre(LiveValue::Voltage));
}

/// A platform made of nothing but registers.
class Registers : public testing::Test {
 protected:
  // An index and data pair: the number written to the first selects the management register that a
  // read of the second returns.
  static constexpr uint32_t kWindowIndex = 0xB8, kWindowData = 0xBC;

  // The fake registers and platform type go in first, so they are in place when the board's
  // installers run.
  Registers() {
    EXPECT_EQ(InstallProtocol(access_), EFI_SUCCESS);
    EXPECT_EQ(InstallProtocol(type_), EFI_SUCCESS);
    EXPECT_EQ(board::InstallMemoryTimings(), EFI_SUCCESS);
    EXPECT_EQ(board::InstallSataConnectors(), EFI_SUCCESS);
    EXPECT_EQ(board::InstallProcessorFamily(), EFI_SUCCESS);
  }

  // Derives from the protocol, so a callback can cast its self pointer back to the drive and reach
  // the numbers and the 512 bytes of identify data.
  struct Drive : EFI_DISK_INFO_PROTOCOL {
    uint32_t channel, device;
    std::array<uint16_t, 256> words;
  };

  /// `model` has the bytes of each word swapped, as a drive sends it.
  Drive& AddDrive(DevicePath controller, uint32_t channel, uint32_t device, std::string_view model) {
    // A deque does not move its elements when it grows at the end, so the installed interfaces and
    // the references returned to the tests stay valid.
    Drive& drive = drives_.emplace_back(Drive{{}, channel, device, {}});
    // The model starts at word 27 of the identify data. With the bytes of each word swapped,
    // "iDks" reads as Disk, so the text needs an even length.
    CopyBytes(MutableBytesAt(&drive.words[27], model.size()), BytesIn(model));
    drive.Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) EFIAPI {
      CopyBytes(MutableBytesAt(data, *size), BytesOf(static_cast<Drive*>(self)->words));
      return EFI_SUCCESS;
    };
    drive.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* first, uint32_t* second) EFIAPI {
      *first = static_cast<Drive*>(self)->channel;
      *second = static_cast<Drive*>(self)->device;
      return EFI_SUCCESS;
    };
    // The number in the path node just counts the drives, to keep their device paths apart. The
    // channel that decides the connector comes from WhichIde.
    EFI_HANDLE handle = AddDevice(controller.Append(MESSAGING_DEVICE_PATH, MSG_SATA_DP,
                                                    BytesOf(std::array<uint16_t, 3>{uint16_t(drives_.size())})));
    EXPECT_EQ(InstallProtocol(EFI_DISK_INFO_PROTOCOL::kGuid, &drive, &handle), EFI_SUCCESS);
    return drive;
  }

  static std::vector<std::string> Ports() { return Plain(frontend::BuildSataPortTexts()); }

  // Static because the callbacks below cannot capture. A register that a test has not set reads as
  // 0, since looking it up in the map creates it.
  static inline std::map<uint32_t, uint32_t> configuration, management;
  static inline uint32_t signature = 0x660F51;
  static inline uint8_t type = 1;

 private:
  std::deque<Drive> drives_;
  // With 0x150200 written to kWindowIndex, a read of kWindowData returns management[0x150200];
  // other addresses go straight to configuration. The processor query ignores the leaf and gives
  // the signature each time.
  CHIPSET_ACCESS_PROTOCOL access_{
      [](uint32_t address)
          EFIAPI { return address == kWindowData ? management[configuration[kWindowIndex]] : configuration[address]; },
      [](uint32_t address, uint32_t value) EFIAPI { configuration[address] = value; },
      [](uint32_t, hardware::CpuidResult* result) EFIAPI {
        *result = {signature, 2U << 28, 0, 0};
      }};
  PLATFORM_REGISTER_PROTOCOL type_{nullptr, [](PLATFORM_REGISTER_PROTOCOL*, uint16_t, uint8_t* value) EFIAPI {
                                     *value = type;
                                     return EFI_SUCCESS;
                                   }};
};

TEST_F(Registers, DrivesAreListedByConnector) {
  Drive& large = AddDrive(PciPath(0x11), 0, 0, "iB g  ");
  // Bit 10 of word 83 announces 48-bit addressing, which makes the sector count at word 100, byte
  // 200, the valid one. 976773168 sectors of 512 bytes are 500.1GB.
  large.words[83] = 0x0400;
  WriteAt<uint64_t>(MutableBytesOf(large.words), 200, 976'773'168);
  // Bit 15 of word 0 marks a packet device, which is listed as ATAPI in place of a size.
  AddDrive(PciPath(0x11), 0, 1, "VD D").words[0] = 0x8000;
  // Neither this drive, on a channel without a connector, nor the next, on another controller, may
  // appear in the list.
  AddDrive(PciPath(0x11), 5, 0, "aF r");
  AddDrive(PciPath(0x1F, 2), 1, 0, "tOeh");

  // The class code at offset 8 says mass storage, IDE. In this mode a channel carries two devices,
  // and the second one of channel 0 belongs to the third connector.
  configuration[chipset::PciFunction{0, 0x11, 0}.Address(0x08)] = 0x01010000;
  EXPECT_THAT(Ports(),
              testing::ElementsAre("SATA6G_1: Big (500.1GB)", "SATA6G_2: N/A", "SATA6G_3: DVD ATAPI", "SATA6G_4: N/A"));
  // A processor that is not known keeps the four lines but has no drive placed on them.
  signature = 0x123456;
  EXPECT_THAT(Ports(), testing::Each(testing::EndsWith("N/A")));
}

TEST_F(Registers, ADrivesSizeIsInTheUnitThatItReaches) {
  Drive& drive = AddDrive(PciPath(0x11), 0, 0, "iDks");
  drive.words[83] = 0x0400;
  // Units are decimal and the digits are cut, not rounded: 1953124 sectors are 999999488 bytes and
  // stay at 999.9MB, and one sector more makes exactly 1.0GB.
  const struct {
    uint64_t sectors;
    const char* text;
  } cases[] = {
      {131'072, "Disk (67.1MB)"},        {1'953'124, "Disk (999.9MB)"},
      {1'953'125, "Disk (1.0GB)"},       {976'773'168, "Disk (500.1GB)"},
      {1'953'124'999, "Disk (999.9GB)"}, {3'907'029'168, "Disk (2.0TB)"},
      {35'156'656'128, "Disk (18.0TB)"}, {0, "Disk (0.0MB)"},
  };
  for (const auto& c : cases) {
    WriteAt<uint64_t>(MutableBytesOf(drive.words), 200, c.sectors);
    EXPECT_EQ(Ports()[0], std::string("SATA6G_1: ") + c.text) << c.sectors;
  }
}

TEST_F(Registers, TheChipsetsPortsAreRenumbered) {
  signature = 0x870F10;
  FCH_INFO_PROTOCOL::Record record{{}, 7};
  FCH_INFO_PROTOCOL info{{}, &record};
  EXPECT_EQ(InstallProtocol(info), EFI_SUCCESS);
  // Word 83 stays 0, so the size comes from words 60 and 61. 0x100 in the upper one makes 16777216
  // sectors, or 8.5GB. Of the three ports just one has a connector on this board.
  for (const uint32_t port : {2, 4, 0xFFFF}) AddDrive(PciPath(1, 3), port, 0, "SS D").words[61] = 0x100;
  EXPECT_THAT(Ports(),
              testing::ElementsAre("SATA6G_1: N/A", "SATA6G_2: N/A", "SATA6G_3: SSD (8.5GB)", "SATA6G_4: N/A"));
  // The protocol points at record, so the change shows at the next call. With this bridge the
  // drive has no connector.
  record.BridgeIndex = 12;
  EXPECT_THAT(Ports(), testing::Each(testing::EndsWith("N/A")));
}

TEST_F(Registers, ADriveIsShownOnTheConnectorThatTheBoardGivesAndOnNoneWithoutIt) {
  AddDrive(PciPath(0x1F, 2), 0, 0, "aFek");
  static uint32_t connector = 0;
  auto& board = *Locate<SATA_CONNECTOR_PROTOCOL>();
  board.GetConnector = [](EFI_HANDLE, uint32_t* given) EFIAPI {
    *given = connector;
    return EFI_SUCCESS;
  };
  // Connectors count from 0, so 3 is the line SATA6G_4.
  connector = 3;
  EXPECT_THAT(Ports(),
              testing::ElementsAre("SATA6G_1: N/A", "SATA6G_2: N/A", "SATA6G_3: N/A", "SATA6G_4: Fake (0.0MB)"));
  connector = 4;
  EXPECT_THAT(Ports(), testing::Each(testing::EndsWith("N/A"))) << "a connector that the dashboard has no line for";
  // The number of lines follows the count that the board gives, so connector 4 now has one.
  board.ConnectorCount = 5;
  EXPECT_THAT(Ports(), testing::ElementsAre("SATA6G_1: N/A", "SATA6G_2: N/A", "SATA6G_3: N/A", "SATA6G_4: N/A",
                                            "SATA6G_5: Fake (0.0MB)"))
      << "a board with a fifth";

  const EFI_GUID guid = SATA_CONNECTOR_PROTOCOL::kGuid;
  ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, &board), EFI_SUCCESS);
  EXPECT_THAT(Ports(), testing::IsEmpty());
}

TEST_F(Registers, TimingsComeFromTheControllerOfThePlatform) {
  namespace dct = board::dct;
  // 0x00200010 holds 16 in its lower half and 32 in its upper, the two channels of DctTiming27. In
  // 0x2410 the upper byte is 36, the RasActive of type 3, and the lower is 16, the CasLatency of
  // type 5.
  configuration = {{dct::kChipSelects[1], 1},
                   {dct::kChannel.Address(0x94), 1 << 20},
                   {dct::kChannel.Address(0x2A0), 0x00200010},
                   {dct::kData, 49}};
  management = {{0x150200, 24}, {0x150204, 0x2410}};
  // An empty text means that the channel has nothing to show, whereas a padded 0 is a value that
  // was read.
  const struct {
    uint8_t type;
    BoardString prompt;
    std::u16string_view a, b;
  } cases[] = {
      {1, BoardStr::CommandRate, u"    2", u"    2"},
      {1, PlatformPrompt::DctTiming27, u"   16", u"   32"},
      {1, PlatformPrompt::Termination1, u"    0", u"    0"},  // The controller never says that it is ready.
      {3, BoardStr::RasActive, u"", u"   36"},
      {5, BoardStr::CasLatency, u"   16", u""},
      {0, BoardStr::CasLatency, u"", u""},
  };
  for (const auto& c : cases) {
    type = c.type;
    const EFI_STRING_ID prompt = HiiId(c.prompt);
    // A known type offers both channels even when one of them turns out empty; type 0 has no
    // controller to ask and offers none.
    EXPECT_EQ(frontend::ProbeMemoryTimingItem(prompt).size(), c.type ? 2u : 0u);
    EXPECT_EQ(frontend::GetMemoryTimingText(prompt, LiveValue::ChannelA), c.a) << prompt;
    EXPECT_EQ(frontend::GetMemoryTimingText(prompt, LiveValue::ChannelB), c.b) << prompt;
  }
  // The type is still 0 from the last case, and the voltage is shown all the same.
  EXPECT_EQ(frontend::GetMemoryTimingText(HiiId(BoardStr::MemoryVoltage), LiveValue::Voltage), u"0.000V");
}

TEST_F(Registers, TheArrowsKeepToTheModesOfThePlatform) {
  // The digit at position n is the mode reached from mode n. For type 1, "1200" cycles through 0,
  // 1 and 2 and sends 3 to 0. Type 0x81 keeps to 0 and 1, type 4 to 1 alone, and the last
  // signature limits type 1 to modes 1 and 2.
  const struct {
    uint8_t type;
    uint32_t signature;
    std::string_view next, previous;  // From each of the four modes.
  } cases[] = {
      {1, 0, "1200", "2012"}, {0x81, 0, "1000", "1011"}, {4, 0, "1111", "1111"}, {1, 0x800F82, "1211", "2212"}};
  for (const auto& c : cases) {
    type = c.type;
    signature = c.signature;
    std::string next, previous;
    // Goes through modes that the platform does not offer as well, since a step from one of those
    // must also end on a mode that it has.
    for (uint8_t mode = 0; mode < 4; ++mode) {
      next += '0' + static_cast<int>(frontend::NextTuningMode(TuningMode{mode}));
      previous += '0' + static_cast<int>(frontend::PreviousTuningMode(TuningMode{mode}));
    }
    EXPECT_EQ(std::pair(next, previous), (std::pair<std::string, std::string>(c.next, c.previous))) << int{c.type};
  }
}

}  // namespace
}  // namespace host
