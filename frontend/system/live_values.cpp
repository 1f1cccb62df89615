#include "frontend/system/live_values.h"

#include "engine/core/maker/platform_type.h"
#include "frontend/system/readings.h"
#include "platform/algorithm.h"
#include "platform/chipset.h"
#include "platform/print.h"
#include "platform/vendor/hardware_monitor.h"

namespace frontend {
namespace {

namespace dct = chipset::dct;

struct TimingField {
  EFI_STRING_ID prompt;
  uint32_t address, mask;
  uint8_t shift = 0;
  /// Both channels share the register, and the second one's field lies this much higher.
  uint8_t secondChannelShift = 0;
  uint8_t bias = 0;

  uint32_t In(uint32_t value, bool secondChannel) const {
    return (value >> (shift + (secondChannel ? secondChannelShift : 0)) & mask) + bias;
  }
};

// clang-format off
constexpr TimingField kDctFields[] = {
    {2038, 0x200, 0x1F, 0},   {2040, 0x200, 0x1F, 8},  {2042, 0x200, 0x1F, 16},  {2044, 0x200, 0x3F, 24},
    {2046, 0x204, 0x7F, 0},   {2048, 0x20C, 0xF, 8},   {2143, 0x20C, 0x1F, 0},   {2145, 0x204, 0xF, 24},
    {2147, 0x204, 0xF, 8},    {2149, 0x22C, 0x1F, 0},  {2151, 0x204, 0x3F, 16},  {2153, 0x204, 0xF, 12},
    {2155, 0x20C, 0xF, 12},   {2165, 0x218, 0x3, 30},  {2167, 0x218, 0xF, 24},   {2169, 0x218, 0xF, 16},
    {2171, 0x218, 0xF, 8},    {2173, 0x218, 0xF, 0},   {2175, 0x21C, 0xF, 28},   {2177, 0x21C, 0xF, 24},
    {2179, 0x21C, 0x1F, 16},  {2181, 0x21C, 0x1F, 8},  {2206, 0x094, 0x1, 15},   {2208, 0x214, 0xF, 16},
    {2210, 0x214, 0xF, 8},    {2212, 0x214, 0xF, 0},   {2214, 0x20C, 0x7FF, 20}, {2216, 0x208, 0x3FF, 20},
    {2218, 0x208, 0xFFFF, 0}, {2220, 0x220, 0x3F, 8},  {2222, 0x220, 0xF, 0},    {2224, 0x224, 0xFF, 24},
    {2226, 0x224, 0xF, 8},    {2228, 0x224, 0x1F, 0},  {2234, 0x22C, 0xFF, 24},
    {.prompt = 2050, .address = 0x2A0, .mask = 0x7FF, .secondChannelShift = 16},
    {.prompt = 2230, .address = 0x228, .mask = 0xFF, .secondChannelShift = 8},
    {.prompt = 2106, .address = 0x094, .mask = 0x1, .shift = 20, .bias = 1},
};

constexpr TimingField kControllerFields[] = {
    {2038, 0x204, 0x3F, 0},  {2042, 0x208, 0x3F, 16},  {2044, 0x204, 0x7F, 8},   {2147, 0x20C, 0x1F, 0},
    {2153, 0x20C, 0x1F, 8},  {2183, 0x204, 0x3F, 16},  {2185, 0x204, 0x3F, 24},  {2236, 0x208, 0xFF, 0},
    {2238, 0x20C, 0x1F, 0},  {2240, 0x20C, 0x1F, 8},   {2242, 0x210, 0x7F, 0},   {2244, 0x214, 0x1F, 8},
    {2246, 0x214, 0x7F, 16}, {2248, 0x218, 0x7F, 0},   {2250, 0x21C, 0xFFF, 20}, {2252, 0x220, 0xF, 24},
    {2254, 0x224, 0xF, 24},  {2256, 0x260, 0x7FF, 0},  {2258, 0x260, 0x7FF, 11}, {2260, 0x260, 0x3FF, 22},
    {2262, 0x214, 0x3F, 0},  {2264, 0x20C, 0x1F, 24},  {2266, 0x228, 0x1F, 8},   {2268, 0x228, 0xF, 0},
    {2270, 0x224, 0xF, 16},  {2272, 0x224, 0xF, 8},    {2274, 0x224, 0xF, 0},    {2276, 0x220, 0xF, 16},
    {2278, 0x220, 0xF, 8},   {2280, 0x220, 0xF, 0},    {2282, 0x254, 0x1F, 24},
};
// clang-format on

struct Impedance {
  uint8_t code;
  const char* ohms;
};

constexpr Impedance kDriveStrengths[] = {{1, "120"}, {3, "60"}, {7, "40"}, {15, "30"}, {31, "24"}, {63, "20"}};
constexpr Impedance kTerminations[] = {{1, "480"},   {4, "240"},    {5, "160"},    {12, "120"},   {13, "96"},
                                       {15, "80"},   {21, "68"},    {48, "60"},    {49, "53.3"},  {52, "48"},
                                       {53, "43.6"}, {112, "40"},   {113, "36.9"}, {116, "34.3"}, {117, "32"},
                                       {124, "30"},  {125, "28.2"}, {127, "26.7"}};

/// A register of the older controller's physical interface.
struct ImpedanceField {
  EFI_STRING_ID prompt;
  uint32_t index, mask;
  std::span<const Impedance> values;
};

constexpr ImpedanceField kImpedanceFields[] = {
    {2108, 0x3041, 0x3F, kDriveStrengths}, {2109, 0x209041, 0x3F, kDriveStrengths},
    {2110, 0x4041, 0x3F, kDriveStrengths}, {2111, 0x102041, 0x3F, kDriveStrengths},
    {2112, 0x10041, 0x7F, kTerminations},  {2113, 0x18041, 0x7F, kTerminations},
    {2114, 0x1B04D, 0xF, kTerminations},
};

struct Regulator {
  EFI_STRING_ID prompt;
  EFI_GUID guid;
};

constexpr Regulator kRegulators[] = {
    {1862, VOLTAGE_PROTOCOL::kCore},
    {1888, VOLTAGE_PROTOCOL::kSoc},
    {1969, VOLTAGE_PROTOCOL::kMemory},
    {1972, VOLTAGE_PROTOCOL::kChipset},
    {1975, VOLTAGE_PROTOCOL::kMemoryPump},
    {1978, VOLTAGE_PROTOCOL::kCpu1V8},
    {1982, VOLTAGE_PROTOCOL::kMemoryTermination},
};

enum class Controller { Unknown, Dct, Unified, UnifiedSwapped };

Controller MemoryController() {
  constexpr Controller kByKind[] = {Controller::Unknown, Controller::Dct,     Controller::UnifiedSwapped,
                                    Controller::Unified, Controller::Unified, Controller::UnifiedSwapped};
  const uint8_t kind = engine::ReadPlatformTypeByte().value_or(engine::PlatformType{}).kind;
  return kind < std::size(kByKind) ? kByKind[kind] : Controller::Unknown;
}

template <typename Value>
std::u16string Column(const Value& value) {
  return Format(std::is_integral_v<Value> ? u"%5d" : u"%5a", value);
}

/// False for a channel without memory.
bool SelectDct(bool second) {
  chipset::Write32(dct::kSelect, (chipset::Read32(dct::kSelect) & ~dct::kSelectBits) | second);
  return FindIf(dct::kChipSelects, chipset::Read32) != nullptr;
}

std::u16string GetDctRefreshText(const ImpedanceField& field) {
  constexpr int kMostPolls = 10'000;
  chipset::Write32(dct::kIndex, field.index);
  for (int polls = 0; polls < kMostPolls; ++polls) {
    if (!(chipset::Read32(dct::kIndex) & dct::kDataReady)) continue;
    if (const Impedance* known = FindBy(field.values, &Impedance::code, chipset::Read32(dct::kData) & field.mask))
      return Column(known->ohms);
    break;
  }
  return Column(0);
}

std::u16string DctText(EFI_STRING_ID prompt, bool second) {
  if (!SelectDct(second)) return {};
  if (const TimingField* field = FindBy(kDctFields, &TimingField::prompt, prompt))
    return Column(field->In(chipset::Read32(dct::kChannel.Address(field->address)), second));
  const ImpedanceField* field = FindBy(kImpedanceFields, &ImpedanceField::prompt, prompt);
  return field ? GetDctRefreshText(*field) : u"";
}

std::u16string ControllerText(EFI_STRING_ID prompt, bool secondController) {
  constexpr uint32_t kBlocks[] = {0x50000, 0x150000};
  constexpr uint32_t kClockRatio = 0x200, kClockRatioBits = 0x7F;
  const uint32_t block = kBlocks[secondController];
  const TimingField* field = FindBy(kControllerFields, &TimingField::prompt, prompt);
  if (!field || !(chipset::ReadManagementRegister(block + kClockRatio) & kClockRatioBits)) return {};
  return Column(field->In(chipset::ReadManagementRegister(block + field->address), false));
}

std::u16string VoltageText(EFI_STRING_ID prompt) {
  const Regulator* regulator = FindBy(kRegulators, &Regulator::prompt, prompt);
  const int64_t millivolts = regulator ? ReadRegulator(regulator->guid).value_or(0) : 0;
  return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

bool IsTiming(EFI_STRING_ID prompt) {
  const Controller controller = MemoryController();
  if (controller == Controller::Dct)
    return FindBy(kDctFields, &TimingField::prompt, prompt) ||
           FindBy(kImpedanceFields, &ImpedanceField::prompt, prompt);
  return controller != Controller::Unknown && FindBy(kControllerFields, &TimingField::prompt, prompt);
}

}  // namespace

std::vector<LiveValue> ProbeMemoryTimingItem(EFI_STRING_ID prompt) {
  if (IsTiming(prompt)) return {LiveValue::ChannelA, LiveValue::ChannelB};
  if (FindBy(kRegulators, &Regulator::prompt, prompt)) return {LiveValue::Voltage};
  return {};
}

std::u16string GetMemoryTimingText(EFI_STRING_ID prompt, LiveValue which) {
  if (which == LiveValue::Voltage) return VoltageText(prompt);
  const bool second = which == LiveValue::ChannelB;
  switch (MemoryController()) {
    case Controller::Dct: return DctText(prompt, second);
    case Controller::Unified: return ControllerText(prompt, second);
    case Controller::UnifiedSwapped: return ControllerText(prompt, !second);
    default: return {};
  }
}

}  // namespace frontend
