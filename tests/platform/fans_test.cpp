/*
 * Checks how a fan curve becomes register writes, and how stored settings become curves and back.
 * The chip tests go through a fake register interface that logs each write as text, so an expected
 * string fixes the order of the writes as well as their values. The record tests first write the
 * detection and calibration variables, then build the records that depend on them.
 */
#include <gmock/gmock.h>

#include "platform/algorithm.h"
#include "platform/fans/fan_chip.h"
#include "platform/fans/fan_records.h"
#include "platform/print.h"

namespace {

// Global because the fake chip's callbacks are plain function pointers, which cannot capture a
// log.
std::string gWrites;

/// Every register reads 0x01. Gives the writes as "bank:index=value".
std::string Program(FanChannel channel, uint32_t type, FanMode mode, const FAN_CURVE& curve, bool fanOff = false) {
  // A fixed nonzero read lets a bit that is kept from the old value show up in the logged write.
  static constexpr FAN_CHIP_REGISTER_PROTOCOL kChip{{},
                                                    [](uint8_t, uint8_t, uint8_t* value) EFIAPI { *value = 1; },
                                                    [](uint8_t bank, uint8_t index, uint8_t value) EFIAPI {
                                                      gWrites += Format("%d:%02x=%02x ", bank, index, value);
                                                    }};
  FAN_SETTINGS fan;
  fan.channel = channel;
  fan.typeSelector = type;
  fan.standard = fan.manual = curve;
  // The log outlives a call, and one test calls this several times.
  gWrites.clear();
  ProgramFanMode(kChip, fan, mode, fanOff);
  return gWrites;
}

TEST(FanChip, EachKindOfCurveIsWrittenInTheChipsOrder) {
  const FAN_CURVE curve{{20, 40, 60, 70, 75}, {51, 204, 210, 255, 255}};
  // The first piece runs from 20 degrees (14) at duty 51 (33) and rises 153 in 20 degrees. That is
  // 7.65 a degree, or 61 in eighths, hence 0:64=3D. The next point, 40 degrees, is 2:10=28.
  EXPECT_EQ(Program(FanChannel::Cpu, FanType::Pwm, FanMode::Standard, curve),
            "2:11=00 0:60=80 0:61=14 0:62=3C 0:63=33 0:64=3D 0:65=00 2:10=28 2:13=00 2:11=80 2:15=00 2:19=00 0:15=81 "
            "0:0A=81 0:0A=01 ");
  EXPECT_EQ(Program(FanChannel::Chassis, FanType::Dc, FanMode::Standard, curve),
            "0:68=80 0:69=14 0:6A=28 0:6B=33 0:6C=51 0:6D=00 2:21=00 2:25=00 2:29=00 0:16=81 0:0A=81 0:0A=01 ");
  // Here the first piece starts at the second point, 40 degrees (28) and duty 204 (CC), and
  // 2:20=3C is the third point's 60 degrees.
  EXPECT_EQ(Program(FanChannel::Chassis, FanType::Dc, FanMode::Manual, curve, true),
            "2:21=00 0:69=28 0:6A=46 0:6B=CC 0:6C=03 2:20=3C 2:23=00 2:21=A1 2:25=00 2:29=00 0:16=81 0:0A=81 0:0A=01 "
            "0:68=28 ");
  EXPECT_EQ(Program(FanChannel::Cpu, FanType::Pwm, FanMode::FullSpeed, curve),
            "0:60=80 0:63=FF 2:11=00 2:15=00 2:19=00 ");
}

// In eighths, 16 steps a degree make 0x80 and 40 make 0x140, whose low byte would be a gentle
// 0x40. The slope has to stay at 7F, 15.875 steps. The upright piece climbs 75 steps, which takes
// 5 degrees at that slope, so it starts at 25 (19) instead of 30.
TEST(FanChip, ASlopeThatIsTooSteepNeverWrapsToASlowOne) {
  const struct {
    const char* what;
    uint32_t type;
    FanMode mode;
    FAN_CURVE curve;
    const char* slope;
  } cases[] = {
      {"16 steps a degree", FanType::Pwm, FanMode::Standard, {{20, 30, 60}, {40, 200}}, "0:64=7F"},
      {"no run", FanType::Dc, FanMode::Standard, {{20, 20}, {40}}, "0:64=7F"},
      {"40 steps a degree", FanType::Pwm, FanMode::Manual, {{0, 30, 32, 34}, {0, 50, 130, 210}}, "0:64=7F"},
      {"upright first piece: one line at the steepest, from earlier",
       FanType::Pwm,
       FanMode::Manual,
       {{0, 30, 30, 70}, {0, 55, 130, 255}},
       "0:61=19 0:62=46 0:63=37 0:64=7F 2:10=1E 2:13=00 2:11=80"},
  };
  for (const auto& c : cases)
    EXPECT_THAT(Program(FanChannel::Cpu, c.type, c.mode, c.curve), testing::HasSubstr(c.slope)) << c.what;
}

TEST(FanRecords, FollowTheSettingsTheDetectionAndTheCalibration) {
  using Result = FAN_CALIBRATE_FLAG::Result;
  AIRON settings{};
  settings.Cpu = {FanControl::Disabled, 2, {}, 0, 90, 100, {38, 0}, {50, 0}, {40, 0}, {30, 0}, 0};
  settings.Chassis.Control = FanControl::Detected;
  settings.Chassis.Mode = 9;
  EXPECT_EQ(kHwmFeatures.WriteAs(HWM_FEATURES{{{FanType::Pwm, 0}, {FanType::Dc, 0}}, {}}), EFI_SUCCESS);
  EXPECT_EQ(kFanCalibrateData.WriteAs(FAN_CALIBRATE_DATA{{40, 50}}), EFI_SUCCESS);
  // Both fans were measured as DC, so the figures count for the chassis fan, which is DC, but not
  // for the PWM fan of the CPU.
  EXPECT_EQ(kFanCalibrateFlag.WriteAs(FAN_CALIBRATE_FLAG{{Result::Dc, Result::Dc}}), EFI_SUCCESS);

  const FanRecords cpu = BuildFanRecords(FanChannel::Cpu, settings, {});
  ASSERT_EQ(cpu.type, FanType::Pwm);
  EXPECT_EQ(cpu.byType[cpu.type].mode, FanMode::FullSpeed);
  // Percentages become duties of 255, rounded: 30 gives 77 and 50 gives 128. The low point's 40
  // degrees lie above the middle one's 38 and come out as 33, and 90 degrees come out as 75. The
  // curve still begins at 51, not at the 102 that the measured 40 percent would be.
  EXPECT_EQ(cpu.byType[cpu.type].manual, (FAN_CURVE{{0, 33, 38, 75, 75}, {51, 77, 128, 255, 255}}))
      << "measured as the other type";

  const FanRecords chassis = BuildFanRecords(FanChannel::Chassis, settings, {});
  ASSERT_EQ(chassis.type, FanType::Dc);
  EXPECT_EQ(chassis.byType[chassis.type].mode, FanMode::Standard);
  // The measured 50 percent of 255, rounded up from 127.5.
  EXPECT_EQ(chassis.byType[chassis.type].minimumDuty, 128u);
}

TEST(FanRecords, AStoredCurveKeepsTheFanTurning) {
  AIRON_FAN stored{};
  StoreManualCurve(stored, FanType::Dc, {{0, 30, 50, 90, 75}, {0, 20, 128, 100, 255}}, 153);
  // The low point's duty of 20 is raised to the minimum of 153 and stored as 60 percent, while 128
  // is stored as 50.
  EXPECT_THAT(ToVector(BytesOf(stored).subspan(5, 10)), testing::ElementsAre(75, 100, 0, 50, 0, 50, 0, 30, 0, 60));
}

}  // namespace
