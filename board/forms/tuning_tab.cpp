#include "board/forms/form_writer.h"

#define TUNING(field) PLACE_OF(BoardVar::Tuning, OC_SETTINGS, field)

namespace board {
namespace {

constexpr uint64_t kAuto = 0;

void WriteMemoryTimings(FormWriter& f) {
  const auto timing = [&](BoardString prompt, Place place, uint64_t longest) {
    f.Number({prompt, S::TimingHelp}, place, {kAuto, longest}, kAuto);
  };
  f.SettingsForm(Form::MemoryTimings, S::MemoryTimings, [&] {
    f.Subtitle(S::PrimaryTimings);
    timing(S::CasLatency, TUNING(CasLatency), 31);
    timing(S::RasToCas, TUNING(RasToCas), 31);
    timing(S::RasPrecharge, TUNING(RasPrecharge), 31);
    timing(S::RasActive, TUNING(RasActive), 63);
    f.Choice({S::CommandRate, S::CommandRateHelp}, TUNING(CommandRate),
             {{S::Auto, kAuto}, {S::OneClock, 1}, {S::TwoClocks, 2}}, kAuto);
    f.Subtitle(S::SecondaryTimings);
    timing(S::RowCycle, TUNING(RowCycle), 127);
    timing(S::WriteToRead, TUNING(WriteToRead), 15);
    timing(S::WriteRecovery, TUNING(WriteRecovery), 31);
  });
}

}  // namespace

void WriteTuningTab(FormWriter& f) {
  const auto voltage = [&](BoardString prompt, Place place, uint64_t highest) {
    f.Number({prompt, S::VoltageHelp}, place, {kAuto, highest, 5}, kAuto);
  };
  f.SettingsForm(Form::Tuning, S::TuningTab, [&] {
    f.Choice({S::MemoryProfile, S::MemoryProfileHelp}, TUNING(MemoryProfile),
             {{S::Disabled, kAuto}, {S::FirstProfile, 1}, {S::SecondProfile, 2}}, kAuto);
    f.GrayOutIf(IsNot(TUNING(MemoryProfile), kAuto), [&] {
      f.Choice({S::MemoryFrequency, S::MemoryFrequencyHelp}, TUNING(MemorySpeedMhz),
               {{S::Auto, kAuto},
                {S::Memory2133, 2133},
                {S::Memory2400, 2400},
                {S::Memory2666, 2666},
                {S::Memory2933, 2933},
                {S::Memory3200, 3200}},
               kAuto);
    });
    f.Toggle({S::AutoOverclock, S::AutoOverclockHelp}, TUNING(AutoOverclock), false);
    f.SuppressIf(Is(TUNING(AutoOverclock), true), [&] {
      f.Number({S::CpuRatio, S::CpuRatioHelp}, TUNING(CpuRatio), {kAuto, 63}, kAuto);
    });
    f.Choice({S::CoreBoost, S::CoreBoostHelp}, InSetup(SetupByte::CoreBoost), {{S::Auto, kAuto}, {S::Disabled, 1}},
             kAuto);
    f.Toggle({S::PowerSaving, S::PowerSavingHelp}, TUNING(PowerSaving), false);
    f.Link({S::MemoryTimings, S::MemoryTimingsHelp}, Form::MemoryTimings);
    f.Rule();
    f.Choice({S::LoadLine, S::LoadLineHelp}, InSetup(SetupByte::LoadLine),
             {{S::Auto, kAuto}, {S::Regular, 1}, {S::Medium, 2}, {S::High, 3}}, kAuto);
    voltage(S::CoreVoltage, TUNING(CoreMillivolts), 1550);
    voltage(S::SocVoltage, TUNING(SocMillivolts), 1300);
    voltage(S::MemoryVoltage, TUNING(MemoryMillivolts), 1800);
    voltage(S::ChipsetVoltage, TUNING(ChipsetMillivolts), 1200);
    voltage(S::Cpu1V8Voltage, TUNING(Cpu1V8Millivolts), 2000);
    // The dashboard sets the mode; it is a question only so that it has a default.
    f.SuppressIf(ifr::Always(), [&] {
      f.Number({S::Blank, S::Blank}, InSetup(SetupByte::TuningMode), {0, static_cast<uint8_t>(TuningMode::Customized)},
               static_cast<uint8_t>(TuningMode::Normal));
    });
  });
  WriteMemoryTimings(f);
}

}  // namespace board
