/*
 * Reports the memory timings, drive strengths and terminations in force by reading the memory
 * controller's registers. A setting's prompt is the key into tables that say where its bits lie,
 * and the platform type decides which controller's tables and way of access apply. ReadChannel
 * turns the protocol's channel into the one that the hardware means and hands over to DctTenths or
 * ControllerTenths. Both answer in tenths, so that clock counts and ohms fit the same integer.
 * Nothing is cached: each call finds the controller and reads the registers again.
 */
#include "board/chipset/chipset.h"
#include "board/chipset/memory_controller.h"
#include "generated/board_ids.h"
#include "platform/algorithm.h"
#include "platform/contracts/memory_timing.h"
#include "platform/contracts/platform_register.h"
#include "platform/protocol.h"

namespace board {
namespace {

// Where a setting lies in its register. The mask is applied after the shift, so it is written as
// if the field began at bit 0.
struct TimingField {
  BoardString prompt;
  uint32_t address, mask;
  uint8_t shift = 0;
  /// Both channels share the register, and the second one's field lies this much higher.
  uint8_t secondChannelShift = 0;
  // Added after masking, for a register that stores less than the real value: a command rate field
  // of 1 reads as 2.
  uint8_t bias = 0;

  // With a shift of 8 and a mask of 0x1F, 0x0F0B gives 15. With a second channel shift of 8 and a
  // mask of 0xFF, 0x2A18 gives 24 for the first channel and 42 for the second.
  uint32_t In(uint32_t value, bool secondChannel) const {
    return (value >> (shift + (secondChannel ? secondChannelShift : 0)) & mask) + bias;
  }
};

// Addresses are offsets in the configuration space of dct::kChannel. Some prompts also stand in
// kControllerFields with other registers, so a prompt says where to read only together with the
// controller.
constexpr TimingField kDctFields[] = {
    {BoardStr::CasLatency, 0x200, 0x1F, 0},
    {BoardStr::RasToCas, 0x200, 0x1F, 8},
    {BoardStr::RasPrecharge, 0x200, 0x1F, 16},
    {BoardStr::RasActive, 0x200, 0x3F, 24},
    {BoardStr::RowCycle, 0x204, 0x7F, 0},
    {BoardStr::WriteToRead, 0x20C, 0xF, 8},
    {PlatformPrompt::DctTiming1, 0x20C, 0x1F, 0},
    {PlatformPrompt::DctTiming2, 0x204, 0xF, 24},
    {PlatformPrompt::SharedTiming1, 0x204, 0xF, 8},
    {BoardStr::WriteRecovery, 0x22C, 0x1F, 0},
    {PlatformPrompt::DctTiming3, 0x204, 0x3F, 16},
    {PlatformPrompt::SharedTiming2, 0x204, 0xF, 12},
    {PlatformPrompt::DctTiming4, 0x20C, 0xF, 12},
    {PlatformPrompt::DctTiming5, 0x218, 0x3, 30},
    {PlatformPrompt::DctTiming6, 0x218, 0xF, 24},
    {PlatformPrompt::DctTiming7, 0x218, 0xF, 16},
    {PlatformPrompt::DctTiming8, 0x218, 0xF, 8},
    {PlatformPrompt::DctTiming9, 0x218, 0xF, 0},
    {PlatformPrompt::DctTiming10, 0x21C, 0xF, 28},
    {PlatformPrompt::DctTiming11, 0x21C, 0xF, 24},
    {PlatformPrompt::DctTiming12, 0x21C, 0x1F, 16},
    {PlatformPrompt::DctTiming13, 0x21C, 0x1F, 8},
    {PlatformPrompt::DctTiming14, 0x094, 0x1, 15},
    {PlatformPrompt::DctTiming15, 0x214, 0xF, 16},
    {PlatformPrompt::DctTiming16, 0x214, 0xF, 8},
    {PlatformPrompt::DctTiming17, 0x214, 0xF, 0},
    {PlatformPrompt::DctTiming18, 0x20C, 0x7FF, 20},
    {PlatformPrompt::DctTiming19, 0x208, 0x3FF, 20},
    {PlatformPrompt::DctTiming20, 0x208, 0xFFFF, 0},
    {PlatformPrompt::DctTiming21, 0x220, 0x3F, 8},
    {PlatformPrompt::DctTiming22, 0x220, 0xF, 0},
    {PlatformPrompt::DctTiming23, 0x224, 0xFF, 24},
    {PlatformPrompt::DctTiming24, 0x224, 0xF, 8},
    {PlatformPrompt::DctTiming25, 0x224, 0x1F, 0},
    {PlatformPrompt::DctTiming26, 0x22C, 0xFF, 24},
    {.prompt = PlatformPrompt::DctTiming27, .address = 0x2A0, .mask = 0x7FF, .secondChannelShift = 16},
    {.prompt = PlatformPrompt::DctTiming28, .address = 0x228, .mask = 0xFF, .secondChannelShift = 8},
    {.prompt = BoardStr::CommandRate, .address = 0x094, .mask = 0x1, .shift = 20, .bias = 1},
};

// Addresses are offsets in one controller's block, to which ControllerTenths adds the base.
// SharedTiming1 and SharedTiming2 read the same bits as UnifiedTiming4 and UnifiedTiming5, so a
// change to one field belongs in both of its entries.
constexpr TimingField kControllerFields[] = {
    {BoardStr::CasLatency, 0x204, 0x3F, 0},
    {BoardStr::RasPrecharge, 0x208, 0x3F, 16},
    {BoardStr::RasActive, 0x204, 0x7F, 8},
    {PlatformPrompt::SharedTiming1, 0x20C, 0x1F, 0},
    {PlatformPrompt::SharedTiming2, 0x20C, 0x1F, 8},
    {PlatformPrompt::UnifiedTiming1, 0x204, 0x3F, 16},
    {PlatformPrompt::UnifiedTiming2, 0x204, 0x3F, 24},
    {PlatformPrompt::UnifiedTiming3, 0x208, 0xFF, 0},
    {PlatformPrompt::UnifiedTiming4, 0x20C, 0x1F, 0},
    {PlatformPrompt::UnifiedTiming5, 0x20C, 0x1F, 8},
    {PlatformPrompt::UnifiedTiming6, 0x210, 0x7F, 0},
    {PlatformPrompt::UnifiedTiming7, 0x214, 0x1F, 8},
    {PlatformPrompt::UnifiedTiming8, 0x214, 0x7F, 16},
    {PlatformPrompt::UnifiedTiming9, 0x218, 0x7F, 0},
    {PlatformPrompt::UnifiedTiming10, 0x21C, 0xFFF, 20},
    {PlatformPrompt::UnifiedTiming11, 0x220, 0xF, 24},
    {PlatformPrompt::UnifiedTiming12, 0x224, 0xF, 24},
    {PlatformPrompt::UnifiedTiming13, 0x260, 0x7FF, 0},
    {PlatformPrompt::UnifiedTiming14, 0x260, 0x7FF, 11},
    {PlatformPrompt::UnifiedTiming15, 0x260, 0x3FF, 22},
    {PlatformPrompt::UnifiedTiming16, 0x214, 0x3F, 0},
    {PlatformPrompt::UnifiedTiming17, 0x20C, 0x1F, 24},
    {PlatformPrompt::UnifiedTiming18, 0x228, 0x1F, 8},
    {PlatformPrompt::UnifiedTiming19, 0x228, 0xF, 0},
    {PlatformPrompt::UnifiedTiming20, 0x224, 0xF, 16},
    {PlatformPrompt::UnifiedTiming21, 0x224, 0xF, 8},
    {PlatformPrompt::UnifiedTiming22, 0x224, 0xF, 0},
    {PlatformPrompt::UnifiedTiming23, 0x220, 0xF, 16},
    {PlatformPrompt::UnifiedTiming24, 0x220, 0xF, 8},
    {PlatformPrompt::UnifiedTiming25, 0x220, 0xF, 0},
    {PlatformPrompt::UnifiedTiming26, 0x254, 0x1F, 24},
};

/// In tenths of an ohm.
struct Impedance {
  uint8_t code;
  uint32_t tenths;
};

// Codes are matched exactly, never rounded to a neighbour: code 7 gives 400, which is 40 ohms,
// while code 6 is unknown.
constexpr Impedance kDriveStrengths[] = {{1, 1200}, {3, 600}, {7, 400}, {15, 300}, {31, 240}, {63, 200}};
constexpr Impedance kTerminations[] = {{1, 4800},  {4, 2400},  {5, 1600},  {12, 1200}, {13, 960},  {15, 800},
                                       {21, 680},  {48, 600},  {49, 533},  {52, 480},  {53, 436},  {112, 400},
                                       {113, 369}, {116, 343}, {117, 320}, {124, 300}, {125, 282}, {127, 267}};

/// A register of the older controller's physical interface.
struct ImpedanceField {
  BoardString prompt;
  uint32_t index, mask;
  std::span<const Impedance> values;
};

// Termination3 keeps only four bits, so of its table only the codes up to 15 can match.
constexpr ImpedanceField kImpedanceFields[] = {
    {PlatformPrompt::DriveStrength1, 0x3041, 0x3F, kDriveStrengths},
    {PlatformPrompt::DriveStrength2, 0x209041, 0x3F, kDriveStrengths},
    {PlatformPrompt::DriveStrength3, 0x4041, 0x3F, kDriveStrengths},
    {PlatformPrompt::DriveStrength4, 0x102041, 0x3F, kDriveStrengths},
    {PlatformPrompt::Termination1, 0x10041, 0x7F, kTerminations},
    {PlatformPrompt::Termination2, 0x18041, 0x7F, kTerminations},
    {PlatformPrompt::Termination3, 0x1B04D, 0xF, kTerminations},
};

// UnifiedSwapped has the registers of Unified, but its two controllers serve the channels in
// reverse order.
enum class Controller { Unknown, Dct, Unified, UnifiedSwapped };

/// The platform's type says which controller the processor has.
Controller MemoryController() {
  constexpr Controller kByKind[] = {Controller::Unknown, Controller::Dct,     Controller::UnifiedSwapped,
                                    Controller::Unified, Controller::Unified, Controller::UnifiedSwapped};
  constexpr uint8_t kKindBits = 0x0F;
  auto* registers = Locate<PLATFORM_REGISTER_PROTOCOL>();
  uint8_t type = 0;
  if (!registers || EFI_ERROR(registers->Read(registers, PLATFORM_REGISTER_PROTOCOL::kPlatformType, &type)))
    return Controller::Unknown;
  // The upper four bits play no part: types 0x01 and 0x21 both give Dct. The board's own platform
  // register answers 1.
  const uint8_t kind = type & kKindBits;
  return kind < std::size(kByKind) ? kByKind[kind] : Controller::Unknown;
}

/// False for a channel without memory.
bool SelectDct(bool second) {
  // The flag becomes bit 0 once the three select bits are cleared, and the other bits are kept.
  // The choice outlasts this call, and the reads that follow depend on it.
  chipset::Write32(dct::kSelect, (chipset::Read32(dct::kSelect) & ~dct::kSelectBits) | second);
  // Memory is taken to be present if either chip-select register reads other than zero.
  return FindIf(dct::kChipSelects, chipset::Read32) != nullptr;
}

/// Zero for a code that the table does not know, or an interface that never answers.
uint32_t GetDctRefreshText(const ImpedanceField& field) {
  // Bounds the wait, so that an interface that never becomes ready cannot hang setup.
  constexpr int kMostPolls = 10'000;
  chipset::Write32(dct::kIndex, field.index);
  for (int polls = 0; polls < kMostPolls; ++polls) {
    if (!(chipset::Read32(dct::kIndex) & dct::kDataReady)) continue;
    // Data is read only after the ready bit is seen, and masked before the lookup because the
    // table holds bare codes.
    const Impedance* known = FindBy(field.values, &Impedance::code, chipset::Read32(dct::kData) & field.mask);
    return known ? known->tenths : 0;
  }
  return 0;
}

std::optional<uint32_t> DctTenths(BoardString prompt, bool second) {
  constexpr uint32_t kTenths = 10;
  // Has to come before any other read here, since the registers show only the selected channel.
  if (!SelectDct(second)) return std::nullopt;
  if (const TimingField* field = FindBy(kDctFields, &TimingField::prompt, prompt))
    return kTenths * field->In(chipset::Read32(dct::kChannel.Address(field->address)), second);
  // Reached only by prompts that are no timing. An impedance with an unknown code still counts as
  // found and reads as 0; a prompt in neither table gives nothing.
  const ImpedanceField* field = FindBy(kImpedanceFields, &ImpedanceField::prompt, prompt);
  return field ? std::optional(GetDctRefreshText(*field)) : std::nullopt;
}

std::optional<uint32_t> ControllerTenths(BoardString prompt, bool secondController) {
  constexpr uint32_t kBlocks[] = {0x50000, 0x150000};
  constexpr uint32_t kClockRatio = 0x200, kClockRatioBits = 0x7F, kTenths = 10;
  // The blocks lie 0x100000 apart: CAS latency is read at 0x50204 for the first controller and at
  // 0x150204 for the second.
  const uint32_t block = kBlocks[secondController];
  const TimingField* field = FindBy(kControllerFields, &TimingField::prompt, prompt);
  // A clock ratio of zero marks a controller that is not running memory, whose timings would mean
  // nothing.
  if (!field || !(ReadManagementRegister(block + kClockRatio) & kClockRatioBits)) return std::nullopt;
  // Always false, as each controller has registers of its own and no field here is shared between
  // channels. A field of 16 clocks is returned as 160.
  return kTenths * field->In(ReadManagementRegister(block + field->address), false);
}

// The protocol knows a setting by its prompt, a string of the board's formset.
bool IsTiming(EFI_STRING_ID hiiPrompt) {
  const BoardString prompt{hiiPrompt};
  const Controller controller = MemoryController();
  if (controller == Controller::Dct)
    return FindBy(kDctFields, &TimingField::prompt, prompt) ||
           FindBy(kImpedanceFields, &ImpedanceField::prompt, prompt);
  // True says only that the controller has such a setting; ReadChannel can still find nothing, as
  // on a channel without memory.
  return controller != Controller::Unknown && FindBy(kControllerFields, &TimingField::prompt, prompt);
}

[[nodiscard]] EFI_STATUS ReadChannel(EFI_STRING_ID hiiPrompt, uint8_t channel, uint32_t* tenths) {
  if (channel >= MEMORY_TIMING_PROTOCOL::kChannelCount) return EFI_INVALID_PARAMETER;
  const BoardString prompt{hiiPrompt};
  const bool second = channel == 1;
  std::optional<uint32_t> value;
  switch (MemoryController()) {
    case Controller::Dct: value = DctTenths(prompt, second); break;
    case Controller::Unified: value = ControllerTenths(prompt, second); break;
    // Channel 0 is read from the block at 0x150000 and channel 1 from the one at 0x50000.
    case Controller::UnifiedSwapped: value = ControllerTenths(prompt, !second); break;
    default: break;
  }
  // An unknown controller, a prompt it does not have and an unused channel all end here, with the
  // caller's number left as it was.
  if (!value) return EFI_NOT_FOUND;
  *tenths = *value;
  return EFI_SUCCESS;
}

MEMORY_TIMING_PROTOCOL gTimings{Exported<IsTiming>, Exported<ReadChannel>};

}  // namespace

uint32_t ReadManagementRegister(uint32_t address) {
  constexpr uint32_t kIndex = chipset::PciFunction{}.Address(0xB8), kData = chipset::PciFunction{}.Address(0xBC);
  // The address goes in first, and the data register then shows what lies there. Nothing else may
  // use the window between the two steps, or the value would come from another address.
  chipset::Write32(kIndex, address);
  return chipset::Read32(kData);
}

EFI_STATUS InstallMemoryTimings() { return InstallProtocol(gTimings); }

}  // namespace board
