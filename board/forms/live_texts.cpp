#include "board/forms/live_texts.h"

#include "generated/settings.h"
#include "platform/contracts/system_info.h"
#include "platform/firmware_version.h"
#include "platform/hii.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace board {
namespace {

void SetText(EFI_HII_HANDLE forms, BoardString id, const std::u16string& text) {
  auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
  const std::string languages = HiiGetLanguages(forms);
  for (std::string_view rest = languages; strings && !rest.empty();) {
    strings->SetString(strings, forms, HiiId(id), std::string(NextField(rest, ';')).c_str(), text.c_str(), nullptr);
  }
}

void UpdateProcessorTexts(EFI_HII_HANDLE forms) {
  const CPU_NAME_PROTOCOL::Record* processor = nullptr;
  if (auto* names = Locate<CPU_NAME_PROTOCOL>(); names && !EFI_ERROR(names->GetProcessor(names, 0, &processor))) {
    SetText(forms, S::ProcessorNameValue, Widen(processor->Name));
  }
  if (const auto* cpu = Locate<CPU_INFO_PROTOCOL>()) {
    SetText(forms, S::ProcessorSpeedValue, Format(u"%d MHz", cpu->SpeedMhz));
    SetText(forms, S::TotalMemoryValue, Format(u"%d MB", cpu->MemorySizeMb));
    SetText(forms, S::MemorySpeedValue, Format(u"%d MHz", cpu->MemorySpeedMhz));
  }
}

void UpdateModuleTexts(EFI_HII_HANDLE forms) {
  const auto* modules = Locate<DIMM_INFO_PROTOCOL>();
  uint8_t slot = 0;
  for (const BoardString id : {S::FirstModuleValue, S::SecondModuleValue}) {
    DIMM_INFO_PROTOCOL::Record module{};
    if (modules && !EFI_ERROR(modules->GetModule(slot++, &module))) {
      SetText(forms, id, Format(u"%s, %d MB, %d MHz", TextIn(BytesOf(module.Module)), module.SizeMb, module.SpeedMhz));
    }
  }
}

std::u16string ReadingOf(const HW_MONITOR_PROTOCOL& monitor, const SensorRow& sensor) {
  const SensorId id = sensor.sensor;
  if (sensor.unit == SensorRow::Unit::Rpm) return Format(u"%d RPM", monitor.FanSpeed(id));
  if (sensor.unit == SensorRow::Unit::Celsius) return Format(u"%d°C", monitor.Temperature(id) / 10);
  const int32_t millivolts = monitor.Voltage(id);
  return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

}  // namespace

void UpdateSystemTexts(EFI_HII_HANDLE forms) {
  SetText(forms, S::BoardModelValue, Widen(settings::kModel));
  SetText(forms, S::FirmwareVersionValue, Widen(FirmwareVersion()));
  SetText(forms, S::BuildDateValue, Widen(settings::kDate));
  SetText(forms, S::PlatformFirmwareValue,
          Format(u"UEFI %d.%d", gST->Hdr.Revision >> 16, (gST->Hdr.Revision & UINT16_MAX) / 10));
  UpdateProcessorTexts(forms);
  UpdateModuleTexts(forms);
}

void UpdateReading(EFI_HII_HANDLE forms, const SensorRow& sensor) {
  if (const auto* monitor = Locate<HW_MONITOR_PROTOCOL>()) SetText(forms, sensor.reading, ReadingOf(*monitor, sensor));
}

}  // namespace board
