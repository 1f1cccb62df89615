#include "board/chipset/operating_point.h"

namespace board {
namespace {

template <typename Field>
void Choose(Field& setting, int automatic) {
  if (setting == 0) setting = static_cast<Field>(automatic);
}

void ChooseProcessorSettings(OC_SETTINGS& point) {
  constexpr int kSavingRatio = 30, kRatedRatio = 36, kTunedRatio = 40;
  constexpr int kBaseMillivolts = 320, kMillivoltsPerStep = 25;
  Choose(point.CpuRatio, point.AutoOverclock ? kTunedRatio : point.PowerSaving ? kSavingRatio : kRatedRatio);
  Choose(point.CoreMillivolts, kBaseMillivolts + kMillivoltsPerStep * point.CpuRatio);
  Choose(point.SocMillivolts, 1025);
  Choose(point.ChipsetMillivolts, 1050);
  Choose(point.Cpu1V8Millivolts, 1800);
}

void ChooseMemorySettings(OC_SETTINGS& point) {
  constexpr int kSixtyOhms = 48;
  const MemoryProfile& profile =
      kMemoryProfiles[point.MemoryProfile < std::size(kMemoryProfiles) ? point.MemoryProfile : 0];
  Choose(point.MemorySpeedMhz, profile.speedMhz);
  Choose(point.MemoryMillivolts, profile.millivolts);
  Choose(point.PumpMillivolts, 2500);
  Choose(point.CasLatency, profile.casLatency);
  Choose(point.RasToCas, profile.rasToCas);
  Choose(point.RasPrecharge, profile.rasToCas);
  Choose(point.RasActive, profile.rasActive);
  Choose(point.RowCycle, point.RasActive + point.RasPrecharge);
  Choose(point.WriteToRead, 4);
  Choose(point.WriteRecovery, 18);
  Choose(point.CommandRate, 1);
  Choose(point.Termination, kSixtyOhms);
}

OC_SETTINGS Train() {
  OC_SETTINGS point = kOcSettings.ReadAs<OC_SETTINGS>().value_or(OC_SETTINGS{});
  ChooseProcessorSettings(point);
  ChooseMemorySettings(point);
  return point;
}

}  // namespace

const OC_SETTINGS& OperatingPoint() {
  static const OC_SETTINGS point = Train();
  return point;
}

}  // namespace board
