#include "frontend/system/live_values.h"

#include "frontend/system/readings.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/contracts/hardware_monitor.h"
#include "platform/contracts/memory_timing.h"
#include "platform/print.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

struct Regulator {
  BoardString prompt;
  EFI_GUID guid;
};

constexpr Regulator kRegulators[] = {
    {BoardStr::CoreVoltage, VOLTAGE_PROTOCOL::kCore},
    {BoardStr::SocVoltage, VOLTAGE_PROTOCOL::kSoc},
    {BoardStr::MemoryVoltage, VOLTAGE_PROTOCOL::kMemory},
    {BoardStr::ChipsetVoltage, VOLTAGE_PROTOCOL::kChipset},
    {PlatformPrompt::MemoryPumpVoltage, VOLTAGE_PROTOCOL::kMemoryPump},
    {BoardStr::Cpu1V8Voltage, VOLTAGE_PROTOCOL::kCpu1V8},
    {PlatformPrompt::MemoryTerminationVoltage, VOLTAGE_PROTOCOL::kMemoryTermination},
};

const Regulator* RegulatorOf(EFI_STRING_ID prompt) {
  return FindBy(kRegulators, &Regulator::prompt, BoardString{prompt});
}

std::u16string VoltageText(EFI_STRING_ID prompt) {
  const Regulator* regulator = RegulatorOf(prompt);
  const int64_t millivolts = regulator ? ReadRegulator(regulator->guid).value_or(0) : 0;
  return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

/// Whole numbers line up with those that have a tenth.
std::u16string ChannelText(uint32_t tenths) {
  constexpr uint32_t kTenths = 10;
  return tenths % kTenths ? Format(u"%3d.%d", tenths / kTenths, tenths % kTenths) : Format(u"%5d", tenths / kTenths);
}

}  // namespace

std::vector<LiveValue> ProbeMemoryTimingItem(EFI_STRING_ID prompt) {
  const auto* timings = Locate<MEMORY_TIMING_PROTOCOL>();
  if (timings && timings->IsTiming(prompt)) return {LiveValue::ChannelA, LiveValue::ChannelB};
  if (RegulatorOf(prompt)) return {LiveValue::Voltage};
  return {};
}

std::u16string GetMemoryTimingText(EFI_STRING_ID prompt, LiveValue which) {
  if (which == LiveValue::Voltage) return VoltageText(prompt);
  const auto* timings = Locate<MEMORY_TIMING_PROTOCOL>();
  uint32_t tenths = 0;
  if (!timings || EFI_ERROR(timings->ReadChannel(prompt, static_cast<uint8_t>(which), &tenths))) return {};
  return ChannelText(tenths);
}

}  // namespace frontend
