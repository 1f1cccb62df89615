#include "board/monitor/monitor.h"

#include "board/chipset/operating_point.h"
#include "board/monitor/chip.h"
#include "board/monitor/factory_fans.h"
#include "board/monitor/fans.h"
#include "board/monitor/thermal_model.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/fans/fan_records.h"
#include "platform/protocol.h"

namespace board {
namespace {

ThermalModel gCase;
Event gClock, gCalibration;

int32_t EFIAPI Temperature(SensorId sensor) {
  if (sensor == SensorId::CpuTemperature) return gCase.CpuTemperature();
  return sensor == SensorId::BoardTemperature ? gCase.BoardTemperature() : 0;
}

/// The rails sag with the load, in the steps of the chip's converter.
int32_t EFIAPI Voltage(SensorId sensor) {
  constexpr int kPercentPerStep = 25;
  const int sag = gCase.Load() / kPercentPerStep;
  switch (sensor) {
    case SensorId::CoreVoltage: return OperatingPoint().CoreMillivolts - 8 * sag;
    case SensorId::Rail3V3: return 3344 - 16 * sag;
    case SensorId::Rail5V: return 5080 - 20 * sag;
    case SensorId::Rail12V: return 12192 - 48 * sag;
    default: return 0;
  }
}

int32_t EFIAPI FanSpeed(SensorId sensor) {
  const BOARD_FAN* fan = FindBy(kBoardFans, &BOARD_FAN::Speed, sensor);
  return fan && fan->Channel != FanChannel::None ? gCase.FanSpeed(fan->Channel) : 0;
}

HW_MONITOR_PROTOCOL gMonitor{Temperature, Voltage, FanSpeed};
BOARD_FANS_PROTOCOL gFans{std::size(kBoardFans), kBoardFans};

template <SensorId kSensor>
void EFIAPI ReadSensed(uint64_t* millivolts) {
  *millivolts = Voltage(kSensor);
}

template <uint16_t OC_SETTINGS::*kSetting, int kDivisor = 1>
void EFIAPI ReadRegulated(uint64_t* millivolts) {
  *millivolts = OperatingPoint().*kSetting / kDivisor;
}

constexpr struct {
  EFI_GUID guid;
  VOLTAGE_PROTOCOL protocol;
} kRegulators[] = {
    {VOLTAGE_PROTOCOL::kCore, {ReadSensed<SensorId::CoreVoltage>}},
    {VOLTAGE_PROTOCOL::kSoc, {ReadRegulated<&OC_SETTINGS::SocMillivolts>}},
    {VOLTAGE_PROTOCOL::kMemory, {ReadRegulated<&OC_SETTINGS::MemoryMillivolts>}},
    {VOLTAGE_PROTOCOL::kChipset, {ReadRegulated<&OC_SETTINGS::ChipsetMillivolts>}},
    {VOLTAGE_PROTOCOL::kMemoryPump, {ReadRegulated<&OC_SETTINGS::PumpMillivolts>}},
    {VOLTAGE_PROTOCOL::kCpu1V8, {ReadRegulated<&OC_SETTINGS::Cpu1V8Millivolts>}},
    {VOLTAGE_PROTOCOL::kMemoryTermination, {ReadRegulated<&OC_SETTINGS::MemoryMillivolts, 2>}},
};

void DetectFans() {
  HWM_FEATURES features{};
  for (size_t fan = 0; fan < kFanCount; ++fan) features.Fans[fan].DetectedType = kFanModels[fan].type;
  // The features only show the fans to setup; they are found again at each start.
  (void)kHwmFeatures.Update(BytesOf(features));
}

void CalibrateFans() {
  using Result = FAN_CALIBRATE_FLAG::Result;
  FAN_CALIBRATE_DATA data{};
  FAN_CALIBRATE_FLAG flag{};
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    data.MinimumDuty[fan] = kFanModels[fan].leastPercent;
    flag.Fans[fan] = kFanModels[fan].type == FanType::Dc ? Result::Dc : Result::Pwm;
  }
  // A calibration that is not kept is made again at the next start.
  if (!EFI_ERROR(kFanCalibrateData.Update(BytesOf(data)))) (void)kFanCalibrateFlag.Update(BytesOf(flag));
}

/// A variable that is missing or of another size starts again from the factory's.
template <typename Layout>
Layout StoredOr(const Variable& variable, const Layout& factory) {
  const Buffer stored = variable.Read();
  if (stored.size() == sizeof factory) return *ReadAt<Layout>(stored);
  // The factory layout counts either way; it is written again at the next start.
  (void)variable.WriteAs(factory);
  return factory;
}

void StartFans() {
  const AIRON settings = StoredOr(kAiron, kFactoryFans);
  const AIRON_CONFIG curves = StoredOr(kAironConfig, kFactoryCurves);
  for (const FanChannel channel : kFanChannels) {
    FanRecords records = BuildFanRecords(channel, settings, curves);
    FAN_SETTINGS& fan = records.byType[records.type];
    fan.typeSelector = records.type;
    ProgramFanMode(gFanChip, fan, fan.mode, fan.fanOffEnabled);
  }
}

}  // namespace

EFI_STATUS InstallHardwareMonitor() {
  DetectFans();
  StartFans();
  gCase.Step();
  gClock = Event::Every(Seconds(1), [] { gCase.Step(); });
  gCalibration = Event::OnProtocol(FAN_CALIBRATION_PROTOCOL, CalibrateFans);
  for (const auto& regulator : kRegulators) RETURN_IF_ERROR(InstallProtocol(regulator.guid, &regulator.protocol));
  RETURN_IF_ERROR(InstallProtocol(gFanChip));
  RETURN_IF_ERROR(InstallProtocol(gFans));
  return InstallProtocol(gMonitor);
}

}  // namespace board
