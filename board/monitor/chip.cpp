#include "board/monitor/chip.h"

#include "platform/fans/fan_records.h"

namespace board {
namespace {

constexpr size_t kBankCount = 4, kBankSize = 256;
uint8_t gRegisters[kBankCount][kBankSize];

uint8_t& At(FanChipRegister where) { return gRegisters[where.bank % kBankCount][where.index]; }

void EFIAPI ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) { *value = At({bank, index}); }
void EFIAPI WriteRegister(uint8_t bank, uint8_t index, uint8_t value) { At({bank, index}) = value; }

}  // namespace

FAN_CHIP_REGISTER_PROTOCOL gFanChip{{}, ReadRegister, WriteRegister};

int ProgrammedDuty(FanChannel channel, int degrees) {
  constexpr int kEighths = 8;
  const FanRegisters fan(channel);
  if (degrees < static_cast<int8_t>(At(fan.offBelow))) return 0;
  if (degrees >= At(fan.fullTemperature)) return kFullDuty;

  const uint8_t increment = At(fan.slopeIncrement);
  const int bend = increment & FanRegisters::kEnable ? At(fan.breakTemperature) : degrees;
  const int beforeBend = std::max(std::min(degrees, bend) - At(fan.startTemperature), 0);
  const int afterBend = std::max(degrees - bend, 0);
  const int first = At(fan.slope) & FanRegisters::kSlopeBits, second = (first + increment) & FanRegisters::kSlopeBits;
  return std::min(At(fan.startDuty) + (beforeBend * first + afterBend * second) / kEighths, kFullDuty);
}

}  // namespace board
