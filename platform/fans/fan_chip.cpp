#include "platform/fans/fan_chip.h"

#include <initializer_list>
#include <limits>

#include "platform/fans/fan_records.h"

namespace {

constexpr uint8_t kSteepest = FanRegisters::kSlopeBits;

struct CurvePoint {
  uint8_t temperature, duty;
};

CurvePoint PointOf(const FAN_CURVE& curve, size_t index) {
  return {static_cast<uint8_t>(curve.x[index]), static_cast<uint8_t>(curve.y[index])};
}

constexpr int kEighths = 8;

/// What the chip cannot follow errs on the fast side.
uint8_t SlopeCode(CurvePoint from, CurvePoint to) {
  const int rise = to.duty - from.duty, run = to.temperature - from.temperature;
  return run <= 0 || rise < 0 ? kSteepest : std::min<int>(rise * kEighths / run, kSteepest);
}

/// The gentlest slope that the chip can run that is not below the line between the points.
uint8_t SlopeAtLeast(CurvePoint from, CurvePoint to) {
  const int rise = std::max(to.duty - from.duty, 0), run = to.temperature - from.temperature;
  return run <= 0 ? kSteepest : std::min<int>((rise * kEighths + run - 1) / run, kSteepest);
}

constexpr int FloorDivide(int dividend, int divisor) {
  return dividend / divisor - (dividend % divisor != 0 && (dividend < 0) != (divisor < 0));
}
constexpr int CeilDivide(int dividend, int divisor) { return -FloorDivide(-dividend, divisor); }

/// A straight line of duty against temperature, in eighths of a duty step.
struct Line {
  int atZero, slope;

  int At(int temperature) const { return atZero + slope * temperature; }
};

/// The lowest line of that slope that passes above none of the points.
Line LineOver(std::initializer_list<CurvePoint> points, int slope) {
  int atZero = std::numeric_limits<int>::min();
  for (const CurvePoint point : points) atZero = std::max(atZero, kEighths * point.duty - slope * point.temperature);
  return {atZero, slope};
}

/// A curve as the chip runs it: level at the start's duty up to its temperature, up along the slope, steeper by the
/// increment from the bend on, and at full duty from `fullAt`.
struct ChipCurve {
  CurvePoint start;
  uint8_t slope, bend, increment, fullAt;
};

/// Where the chip leaves the lower point's duty to follow the line, which passes over that point: a degree early
/// rather than late.
CurvePoint StartOf(const Line& line, CurvePoint lower) {
  const int reached =
      line.slope == 0 ? lower.temperature : FloorDivide(kEighths * lower.duty - line.atZero, line.slope);
  const int temperature = std::clamp<int>(reached, 0, lower.temperature);
  const int duty = std::max<int>(lower.duty, CeilDivide(line.At(temperature), kEighths));
  return {static_cast<uint8_t>(temperature), static_cast<uint8_t>(std::min(duty, kFullDuty))};
}

/// The chip's curve that never runs the fan slower than the one through the three points. The chip can only make a
/// curve steeper at its bend, and no steeper than its steepest slope: where it cannot follow, it runs faster.
ChipCurve FitOver(CurvePoint lower, CurvePoint middle, CurvePoint upper) {
  const uint8_t first = SlopeAtLeast(lower, middle), second = SlopeAtLeast(middle, upper);
  if (second > first) {
    const Line below = LineOver({lower, middle}, first), above = LineOver({middle, upper}, second);
    const CurvePoint start = StartOf(below, lower);
    // From the bend on, the chip rises at the second slope from where it was: a bend no later than where the lines
    // meet keeps it over both.
    const int meet = FloorDivide(below.atZero - above.atZero, second - first);
    if (meet >= start.temperature) {
      return {start, first, static_cast<uint8_t>(std::min<int>(meet, upper.temperature)),
              static_cast<uint8_t>(second - first), upper.temperature};
    }
  }
  // One line over all three points, at the steeper slope.
  const uint8_t slope = std::max(first, second);
  return {StartOf(LineOver({lower, middle, upper}, slope), lower), slope, middle.temperature, 0, upper.temperature};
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
    const ChipCurve chip = FitOver(lower, middle, upper);
    Write(fan_.slopeIncrement, 0);
    WriteRange(chip.start, chip.fullAt);
    Write(fan_.slope, (Read(fan_.slope) & FanRegisters::kEnable) | chip.slope);
    WriteBreak(chip.bend, chip.increment);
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
