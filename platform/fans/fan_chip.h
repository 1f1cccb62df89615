// The monitor chip runs each fan on a curve of two straight pieces. Programming takes effect at once.
#pragma once

#include "platform/contracts/fan_settings.h"
#include "platform/contracts/hardware_monitor.h"

struct FanChipRegister {
  uint8_t bank, index;
};

/// The registers of one fan. Temperatures are degrees Celsius; slopes are eighths of a duty step for each degree.
struct FanRegisters {
  static constexpr FanChipRegister kStrobe{0, 0x0A};
  static constexpr uint8_t kEnable = 0x80, kSlopeBits = 0x7F;
  /// In `offBelow`, which is signed.
  static constexpr uint8_t kNeverOff = 0x80;

  explicit constexpr FanRegisters(FanChannel channel) : FanRegisters(channel == FanChannel::Chassis) {}

  FanChipRegister automatic, offBelow, startTemperature, fullTemperature, startDuty, slope, smoothing;
  FanChipRegister breakTemperature, slopeIncrement, secondBreak, secondIncrement, thirdIncrement;

 private:
  static constexpr FanChipRegister At(uint8_t bank, int index) { return {bank, static_cast<uint8_t>(index)}; }

  explicit constexpr FanRegisters(int fan)
      : automatic(At(0, 0x15 + fan)),
        offBelow(At(0, 0x60 + 8 * fan)),
        startTemperature(At(0, 0x61 + 8 * fan)),
        fullTemperature(At(0, 0x62 + 8 * fan)),
        startDuty(At(0, 0x63 + 8 * fan)),
        slope(At(0, 0x64 + 8 * fan)),
        smoothing(At(0, 0x65 + 8 * fan)),
        breakTemperature(At(2, 0x10 + 16 * fan)),
        slopeIncrement(At(2, 0x11 + 16 * fan)),
        secondBreak(At(2, 0x13 + 16 * fan)),
        secondIncrement(At(2, 0x15 + 16 * fan)),
        thirdIncrement(At(2, 0x19 + 16 * fan)) {}
};

/// Has the chip run the record's fan in that mode. `fanOff` stops a chassis fan below its manual curve.
void ProgramFanMode(const FAN_CHIP_REGISTER_PROTOCOL& chip, const FAN_SETTINGS& fan, FanMode mode, bool fanOff);
