#include "platform/fans/fan_chip.h"

#include "platform/fans/fan_records.h"

namespace {

constexpr uint8_t kSteepest = FanRegisters::kSlopeBits;

struct CurvePoint {
  uint8_t temperature, duty;
};

CurvePoint PointOf(const FAN_CURVE& curve, size_t index) {
  return {static_cast<uint8_t>(curve.x[index]), static_cast<uint8_t>(curve.y[index])};
}

/// What the chip cannot follow errs on the fast side.
uint8_t SlopeCode(CurvePoint from, CurvePoint to) {
  constexpr int kEighths = 8;
  const int rise = to.duty - from.duty, run = to.temperature - from.temperature;
  return run <= 0 || rise < 0 ? kSteepest : std::min<int>(rise * kEighths / run, kSteepest);
}

class FanProgrammer {
 public:
  FanProgrammer(const FAN_CHIP_REGISTER_PROTOCOL& chip, FanChannel channel) : chip_(chip), fan_(channel) {}

  void ProgramFanCurve(CurvePoint start, CurvePoint bend, uint8_t fullAt) {
    const uint8_t slope = SlopeCode(start, bend);
    Write(fan_.slopeIncrement, 0);
    WriteStraightPiece(start, fullAt, slope);
    // The chip only adds to a slope: a shallower second piece goes on at the first one's.
    const uint8_t second = SlopeCode(bend, {fullAt, kFullDuty});
    WriteBreak(bend.temperature, second > slope ? second - slope : 0);
    Apply();
  }

  void ProgramFanCurveShort(CurvePoint start, uint8_t fullAt) {
    WriteStraightPiece(start, fullAt, SlopeCode(start, {fullAt, kFullDuty}));
    ClearIncrements();
    Apply();
  }

  void ProgramFanCurveSlopes(CurvePoint lower, CurvePoint middle, CurvePoint upper) {
    uint8_t first = SlopeCode(lower, middle), second = SlopeCode(middle, upper);
    if (first > second && upper.temperature > lower.temperature) first = second = SlopeCode(lower, upper);
    Write(fan_.slopeIncrement, 0);
    WriteRange(lower, upper.temperature);
    Write(fan_.slope, (Read(fan_.slope) & FanRegisters::kEnable) | first);
    WriteBreak(middle.temperature, second - first);
    Apply();
  }

  void ProgramFanStepRegisters() {
    StopBelow(FanRegisters::kNeverOff);
    Write(fan_.startDuty, kFullDuty);
    ClearIncrements();
  }

  void StopBelow(uint8_t temperature) { Write(fan_.offBelow, temperature); }

 private:
  uint8_t Read(FanChipRegister where) const {
    uint8_t value = 0;
    chip_.ReadRegister(where.bank, where.index, &value);
    return value;
  }
  void Write(FanChipRegister where, uint8_t value) { chip_.WriteRegister(where.bank, where.index, value); }

  void WriteRange(CurvePoint start, uint8_t fullAt) {
    Write(fan_.startTemperature, start.temperature);
    Write(fan_.fullTemperature, fullAt);
    Write(fan_.startDuty, start.duty);
  }

  void WriteStraightPiece(CurvePoint start, uint8_t fullAt, uint8_t slope) {
    StopBelow(FanRegisters::kNeverOff);
    WriteRange(start, fullAt);
    Write(fan_.slope, slope);
    Write(fan_.smoothing, 0);
  }

  void WriteBreak(uint8_t temperature, uint8_t increment) {
    Write(fan_.breakTemperature, temperature);
    Write(fan_.secondBreak, 0);
    Write(fan_.slopeIncrement, increment | FanRegisters::kEnable);
    Write(fan_.secondIncrement, 0);
    Write(fan_.thirdIncrement, 0);
  }

  void ClearIncrements() {
    for (const FanChipRegister increment : {fan_.slopeIncrement, fan_.secondIncrement, fan_.thirdIncrement})
      Write(increment, 0);
  }

  void Apply() {
    Write(fan_.automatic, Read(fan_.automatic) | FanRegisters::kEnable);
    Write(FanRegisters::kStrobe, Read(FanRegisters::kStrobe) | FanRegisters::kEnable);
    Write(FanRegisters::kStrobe, Read(FanRegisters::kStrobe) & ~FanRegisters::kEnable);
  }

  const FAN_CHIP_REGISTER_PROTOCOL& chip_;
  const FanRegisters fan_;
};

}  // namespace

void ProgramFanMode(const FAN_CHIP_REGISTER_PROTOCOL& chip, const FAN_SETTINGS& fan, FanMode mode, bool fanOff) {
  const FAN_CURVE* curve = fan.CurveOf(mode);
  if (!curve) return;
  const auto point = [curve](size_t index) { return PointOf(*curve, index); };
  FanProgrammer programmer(chip, fan.channel);

  if (mode == FanMode::FullSpeed) {
    programmer.ProgramFanStepRegisters();
  } else if (mode == FanMode::Manual) {
    programmer.ProgramFanCurveSlopes(point(kLowerPoint), point(kMiddlePoint), point(kUpperPoint));
    const bool stops = fanOff && fan.channel == FanChannel::Chassis;
    programmer.StopBelow(stops ? point(kLowerPoint).temperature : FanRegisters::kNeverOff);
  } else if (fan.typeSelector == FanType::Pwm) {
    programmer.ProgramFanCurve(point(0), point(1), point(2).temperature);
  } else {
    programmer.ProgramFanCurveShort(point(0), point(1).temperature);
  }
}
