#include "frontend/system/readings.h"

#include "frontend/system/board_fans.h"
#include "frontend/system/cached_settings.h"
#include "generated/settings.h"
#include "platform/algorithm.h"
#include "platform/contracts/fan_variables.h"
#include "platform/contracts/hardware_monitor.h"
#include "platform/contracts/system_info.h"
#include "platform/firmware_version.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {
namespace {

constexpr std::u16string_view kGrey = u"\x1B[;37;m", kWhite = u"\x1B[;45;m", kWarning = u"\x1B[;42;m";
constexpr size_t kLongestText = 80;

using Value = std::optional<int64_t>;

template <uint32_t CPU_INFO_PROTOCOL::*kField>
Value CpuInfo() {
  const auto* info = Locate<CPU_INFO_PROTOCOL>();
  return info ? Value(info->*kField) : std::nullopt;
}

Value Monitor(HW_MONITOR_PROTOCOL::Reader HW_MONITOR_PROTOCOL::*reader, SensorId sensor, int divisor = 1) {
  const auto* monitor = Locate<HW_MONITOR_PROTOCOL>();
  return monitor ? Value((monitor->*reader)(sensor) / divisor) : std::nullopt;
}

template <SensorId kSensor>
Value Temperature() {
  return Monitor(&HW_MONITOR_PROTOCOL::Temperature, kSensor, 10);
}
template <SensorId kSensor>
Value Voltage() {
  return Monitor(&HW_MONITOR_PROTOCOL::Voltage, kSensor);
}
std::u16string Megahertz(int64_t value) { return Format(u"%d MHz", value); }
std::u16string TenthsOfMegahertz(int64_t value) { return Format(u"%d.%d MHz", value / 10, value % 10); }
std::u16string Megabytes(int64_t value) { return Format(u"%d MB", value); }
std::u16string Degrees(int64_t value) { return Format(u"%d\u00B0C", value); }
std::u16string Rpm(int64_t value) { return Format(u"%d RPM", value); }

std::u16string Volts(int64_t millivolts) {
  const int64_t size = std::abs(millivolts);
  return Format(u"%s%d.%03d V", millivolts < 0 ? u"-" : u"", size / 1000, size % 1000);
}

std::u16string Ratio(int64_t thousandths) {
  std::u16string text = Format(u"%d.%03d", thousandths / 1000, thousandths % 1000);
  text.erase(text.find_last_not_of(u'0') + 1);
  if (text.ends_with(u'.')) text.pop_back();
  return text + u'x';
}

std::u16string SizeAndSpeed(int64_t megabytes) {
  return Format(u"%d MB (DDR4 %dMHz)", megabytes, ReadSensorValue(Reading::MemorySpeed).value_or(0));
}

struct Sensor {
  Reading reading;
  Value (*read)();
  std::u16string (*text)(int64_t);
  /// What is normal.
  int64_t lowest = INT64_MIN, highest = INT64_MAX;
  /// The one that the Monitor tab can hide.
  SensorId sensor = SensorId::None;
};

constexpr Sensor kSensors[] = {
    {Reading::CpuSpeed, CpuInfo<&CPU_INFO_PROTOCOL::SpeedMhz>, Megahertz},
    {Reading::ReferenceClock, CpuInfo<&CPU_INFO_PROTOCOL::ReferenceClock>, TenthsOfMegahertz},
    {Reading::CpuRatio, CpuInfo<&CPU_INFO_PROTOCOL::Ratio>, Ratio},
    {Reading::CoreVoltage, Voltage<SensorId::CoreVoltage>, Volts, INT64_MIN, 1630, SensorId::CoreVoltage},
    {Reading::CpuTemperature, Temperature<SensorId::CpuTemperature>, Degrees, INT64_MIN, 84, SensorId::CpuTemperature},
    {Reading::BoardTemperature, Temperature<SensorId::BoardTemperature>, Degrees, INT64_MIN, 59,
     SensorId::BoardTemperature},
    {Reading::Memory, CpuInfo<&CPU_INFO_PROTOCOL::MemorySizeMb>, SizeAndSpeed},
    {Reading::MemorySpeed, CpuInfo<&CPU_INFO_PROTOCOL::MemorySpeedMhz>, Megahertz},
    {Reading::MemoryVoltage, [] { return ReadRegulator(VOLTAGE_PROTOCOL::kMemory); }, Volts, INT64_MIN, 2000},
    {Reading::SpareVoltage, [] { return Value(0); }, Volts},
    {Reading::MemorySize, CpuInfo<&CPU_INFO_PROTOCOL::MemorySizeMb>, Megabytes},
    {Reading::Rail3V3, Voltage<SensorId::Rail3V3>, Volts, 2970, 3630, SensorId::Rail3V3},
    {Reading::Rail5V, Voltage<SensorId::Rail5V>, Volts, 4500, 5500, SensorId::Rail5V},
    {Reading::Rail12V, Voltage<SensorId::Rail12V>, Volts, 10800, 13200, SensorId::Rail12V},
};

std::u16string CpuName() {
  constexpr size_t kLongestLine = 37;
  auto* processors = Locate<CPU_NAME_PROTOCOL>();
  const CPU_NAME_PROTOCOL::Record* record = nullptr;
  if (!processors || EFI_ERROR(processors->GetProcessor(processors, 0, &record)) || !record || !record->Name)
    return u" ";

  std::u16string name = Widen(std::string_view(record->Name).substr(0, kLongestText));
  const size_t gap = name.rfind(u' ', kLongestLine);
  if (name.size() > kLongestLine && gap != name.npos) name[gap] = u'\n';
  return name;
}

/// The fans' settings, where "Setup" can be read too: the texts need both.
const AIRON* BoardSettings() {
  const auto* fans = CachedSettings<AIRON>(kAiron);
  return fans && engine::FindCachedVariable(kSetupVariable.name, kSetupVariable.guid) ? fans : nullptr;
}

/// The speed at or below which it warns; 0 for none. A fan that setup drives has it in its settings.
int64_t LeastRpmOf(const BOARD_FAN& fan, const AIRON& settings) {
  constexpr int kRpmPerStep = 100;
  if (!IsControlled(fan)) return fan.LeastRpm;
  const uint8_t limit = settings.Of(fan.Channel).SpeedLimit;
  return limit == 0 ? 0 : (limit + 1) * kRpmPerStep;
}

/// The user chose to hide it on the Monitor tab: it is neither shown nor warned of.
bool IsIgnored(SensorId sensor) {
  const std::optional<size_t> byte = IgnoredSensorByte(sensor);
  const uint8_t* ignored = byte ? CachedSetupByte(*byte) : nullptr;
  return ignored && *ignored != 0;
}

}  // namespace

std::optional<int64_t> ReadRegulator(const EFI_GUID& guid) {
  const auto* regulator = Locate<VOLTAGE_PROTOCOL>(guid);
  if (!regulator) return std::nullopt;
  uint64_t millivolts = 0;
  regulator->Read(&millivolts);
  return std::min<uint64_t>(millivolts, INT32_MAX);
}

std::optional<int64_t> ReadSensorValue(Reading reading) {
  const Sensor* sensor = FindBy(kSensors, &Sensor::reading, reading);
  return sensor ? sensor->read() : std::nullopt;
}

std::optional<std::u16string> GetDashboardText(Reading reading, int64_t* value) {
  if (!BoardSettings()) return std::nullopt;
  if (reading == Reading::Board) return Format(u"%a    BIOS Ver. %a", settings::kModel, FirmwareVersion());
  if (reading == Reading::CpuName) return CpuName();

  const Sensor* sensor = FindBy(kSensors, &Sensor::reading, reading);
  if (sensor && IsIgnored(sensor->sensor)) return Format(u"%s%s", kGrey, kNotAvailable);
  const Value now = sensor ? sensor->read() : std::nullopt;
  if (!now) return std::nullopt;
  if (value) *value = *now;
  const bool abnormal = *now < sensor->lowest || *now > sensor->highest;
  return Format(u"%s%s", abnormal ? kWarning : u"", sensor->text(*now));
}

std::optional<std::u16string> GetFanSpeedText(const BOARD_FAN& fan, int64_t* rpm) {
  const AIRON* settings = BoardSettings();
  if (!settings) return std::nullopt;
  if (IsIgnored(fan.Speed)) return Format(u"%s%s", kGrey, kNotAvailable);
  const Value now = Monitor(&HW_MONITOR_PROTOCOL::FanSpeed, fan.Speed);
  if (!now) return std::nullopt;
  if (rpm) *rpm = *now;
  if (*now == 0) return Format(u"%s%s", kGrey, kNotAvailable);
  const int64_t least = LeastRpmOf(fan, *settings);
  return Format(u"%s%s", least != 0 && *now <= least ? kWarning : u"", Rpm(*now));
}

std::u16string NamedValueText(std::u16string_view name, std::u16string_view value) {
  return Format(u"%s%s: %s%s", kGrey, name, kWhite, value);
}

std::vector<std::u16string> BuildDimmTexts() {
  const auto* slots = Locate<DIMM_SLOTS_PROTOCOL>();
  const auto* memory = Locate<DIMM_INFO_PROTOCOL>();
  std::vector<std::u16string> texts;
  for (uint32_t slot = 0; slots && slots->Names && slot < slots->Count; ++slot) {
    DIMM_INFO_PROTOCOL::Record dimm{};
    const std::u16string value =
        memory && !EFI_ERROR(memory->GetModule(static_cast<uint8_t>(slot), &dimm))
            ? Format(u"%s %dMB %dMHz", TextIn(BytesOf(dimm.Module)), dimm.SizeMb, dimm.SpeedMhz)
            : std::u16string(kNotAvailable);
    const std::u16string name = slots->Names[slot] ? slots->Names[slot] : u"";
    texts.push_back(NamedValueText(name, value).substr(0, kLongestText));
  }
  return texts;
}

}  // namespace frontend
