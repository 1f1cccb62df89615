// How the settings of the two controlled fans are stored, and the protocols that go with them.
#pragma once

#include "platform/contracts/board_variables.h"
#include "platform/contracts/fan_settings.h"

inline constexpr FanChannel kFanChannels[] = {FanChannel::Cpu, FanChannel::Chassis};
inline constexpr size_t kFanCount = std::size(kFanChannels);
constexpr size_t FanIndex(FanChannel channel) { return channel == FanChannel::Chassis; }

/// A four-wire fan is driven by pulses, a three-wire one by its voltage.
namespace FanType {
enum : uint32_t { Pwm = 0, Dc = 1, NotChosen = 2 };
}  // namespace FanType
inline constexpr size_t kFanTypeCount = 2;

/// Installed anew each time setup loads the settings.
struct FAN_SETTINGS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

  FAN_SETTINGS Fans[kFanCount];
};

/// Installing it, without an interface, has the platform calibrate the fans.
inline constexpr EFI_GUID FAN_CALIBRATION_PROTOCOL = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;

enum class FanControl : uint8_t { Disabled = 0, Detected = 1, Dc = 2, Pwm = 3 };

/// One fan's stored settings. The three points are the manual curve's, with duties in percent; pairs go by `FanType`.
struct AIRON_FAN {
  FanControl Control;
  uint8_t Mode;
  uint8_t Reserved[2];
  uint8_t SpeedLimit;  ///< A speed of up to (this + 1) x 100 rpm is too low; 0 for no limit.
  uint8_t UpperTemperature, UpperDuty;
  uint8_t MiddleTemperature[kFanTypeCount], MiddleDuty[kFanTypeCount];
  uint8_t LowerTemperature[kFanTypeCount], LowerDuty[kFanTypeCount];
  uint8_t FanOff;
};

struct AIRON {
  AIRON_FAN Cpu;
  uint8_t Reserved[2];
  AIRON_FAN Chassis;

  constexpr AIRON_FAN& Of(FanChannel channel) { return channel == FanChannel::Cpu ? Cpu : Chassis; }
  constexpr const AIRON_FAN& Of(FanChannel channel) const { return channel == FanChannel::Cpu ? Cpu : Chassis; }
};
static_assert(sizeof(AIRON) == 34 && offsetof(AIRON, Chassis) == 18);

/// The factory curves.
struct AIRON_CONFIG {
  struct Curve {
    uint8_t Temperatures[FAN_CURVE::kPoints];
    uint8_t Duties[FAN_CURVE::kPoints - 1];  ///< The last point is at full duty.
  };

  Curve Standard[kFanCount][kFanTypeCount];
  /// How much earlier, and later, than the standard curve these two reach each point.
  uint8_t TurboOffsets[kFanTypeCount][FAN_CURVE::kPoints];
  uint8_t SilentOffsets[kFanTypeCount][FAN_CURVE::kPoints];
};
static_assert(sizeof(AIRON_CONFIG) == 56);

/// The least duty at which each fan turns, in percent.
struct FAN_CALIBRATE_DATA {
  uint8_t MinimumDuty[kFanCount];
};

/// For which type of fan that was measured.
struct FAN_CALIBRATE_FLAG {
  enum class Result : uint32_t { None = 0, Dc = 1, Pwm = 2 };

  Result Fans[kFanCount];
};

struct HWM_FEATURES {
  struct {
    uint8_t DetectedType;  ///< A `FanType`.
    uint8_t Reserved;
  } Fans[kFanCount];
  uint8_t Reserved[3];
};
static_assert(sizeof(HWM_FEATURES) == 7);

inline constexpr Variable kAiron{u"Airon", kSetupVariable.guid};
inline constexpr Variable kAironConfig{u"AironConfig", kSetupVariable.guid};
inline constexpr Variable kHwmFeatures{u"SetupHWMFeatures", kSetupVariable.guid};
inline constexpr Variable kFanCalibrateFlag{u"FanCalibrateFlag", kSetupVariable.guid};
inline constexpr Variable kFanCalibrateData{u"FanCalibrateData", "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid};
