#include "board/forms/sensor_rows.h"
#include "board/monitor/factory_fans.h"

namespace board {
namespace {

template <typename Enum>
constexpr uint16_t Code(Enum value) {
  return static_cast<uint16_t>(value);
}

void WriteFan(FormWriter& f, BoardFormId form, BoardString title, size_t start) {
  const auto at = [start](size_t field) { return Place{BoardVar::Fans, start + field}; };
  const Place control = at(offsetof(AIRON_FAN, Control)), mode = at(offsetof(AIRON_FAN, Mode));
  const auto temperature = [&](BoardString prompt, size_t field) {
    f.Number({prompt, S::FanCurveHelp}, at(field), {0, 75}, BytesOf(kFactoryFan)[field]);
  };
  const auto duty = [&](BoardString prompt, size_t field) {
    f.Number({prompt, S::FanCurveHelp}, at(field), {0, 100}, BytesOf(kFactoryFan)[field]);
  };
  const auto lowerPoints = [&](size_t type) {
    temperature(S::MiddleTemperature, offsetof(AIRON_FAN, MiddleTemperature) + type);
    duty(S::MiddleDuty, offsetof(AIRON_FAN, MiddleDuty) + type);
    temperature(S::LowerTemperature, offsetof(AIRON_FAN, LowerTemperature) + type);
    duty(S::LowerDuty, offsetof(AIRON_FAN, LowerDuty) + type);
  };

  f.SettingsForm(form, title, [&] {
    f.Choice({S::FanControl, S::FanControlHelp}, control,
             {{S::Disabled, Code(FanControl::Disabled)},
              {S::Auto, Code(FanControl::Detected)},
              {S::DcMode, Code(FanControl::Dc)},
              {S::PwmMode, Code(FanControl::Pwm)}},
             Code(kFactoryFan.Control));
    f.SuppressIf(Is(control, Code(FanControl::Disabled)), [&] {
      f.Choice({S::FanSpeedLimit, S::FanSpeedLimitHelp}, at(offsetof(AIRON_FAN, SpeedLimit)),
               {{S::Ignore, 0}, {S::Rpm200, 1}, {S::Rpm400, 3}, {S::Rpm600, 5}}, kFactoryFan.SpeedLimit);
      f.Choice({S::FanProfile, S::FanProfileHelp}, mode,
               {{S::Standard, Code(FanMode::Standard)},
                {S::Silent, Code(FanMode::Silent)},
                {S::Turbo, Code(FanMode::Turbo)},
                {S::Manual, Code(FanMode::Manual)}},
               kFactoryFan.Mode);
      f.SuppressIf(IsNot(mode, Code(FanMode::Manual)), [&] {
        temperature(S::UpperTemperature, offsetof(AIRON_FAN, UpperTemperature));
        duty(S::UpperDuty, offsetof(AIRON_FAN, UpperDuty));
        f.SuppressIf(Is(control, Code(FanControl::Dc)), [&] { lowerPoints(FanType::Pwm); });
        f.SuppressIf(IsNot(control, Code(FanControl::Dc)), [&] {
          lowerPoints(FanType::Dc);
          if (form == Form::ChassisFan)
            f.Toggle({S::FanOff, S::FanOffHelp}, at(offsetof(AIRON_FAN, FanOff)), kFactoryFan.FanOff);
        });
      });
    });
  });
}

}  // namespace

void WriteMonitorTab(FormWriter& f) {
  f.SettingsForm(Form::Monitor, S::MonitorTab, [&] {
    for (const SensorRow& sensor : kSensorRows) {
      f.Choice({sensor.Prompt(), S::SensorHelp}, sensor.Ignored(), {{sensor.reading, false}, {S::Ignore, true}}, false,
               EFI_IFR_FLAG_CALLBACK);
    }
    f.Rule();
    f.Link({S::CpuFan, S::FanHelp}, Form::CpuFan);
    f.Link({S::ChassisFan, S::FanHelp}, Form::ChassisFan);
  });
  WriteFan(f, Form::CpuFan, S::CpuFan, offsetof(AIRON, Cpu));
  WriteFan(f, Form::ChassisFan, S::ChassisFan, offsetof(AIRON, Chassis));
}

}  // namespace board
