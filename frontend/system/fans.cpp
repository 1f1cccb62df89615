#include "frontend/system/fans.h"

#include "frontend/system/cached_settings.h"
#include "platform/fans/fan_chip.h"
#include "platform/fans/fan_records.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

FanRecords gRecords[kFanCount];
/// How each fan is to be driven, as the user's settings say: full speed stores none, and leaves it for the next mode.
FanControl gControls[kFanCount];
FAN_SETTINGS_PROTOCOL gCurrent;
InstalledProtocol gPublished;
InstalledProtocol gCalibrationRequest;

template <typename Layout>
Layout CachedOrZero(const Variable& variable) {
  const Layout* cached = CachedSettings<Layout>(variable);
  return cached ? *cached : Layout{};
}

uint32_t KnownType(uint32_t type) { return type == FanType::Dc ? FanType::Dc : FanType::Pwm; }

void StoreMode(AIRON_FAN& stored, FanMode mode, FanControl control) {
  if (mode == FanMode::FullSpeed) {
    stored.Control = FanControl::Disabled;
    return;
  }
  stored.Control = control;
  stored.Mode = static_cast<uint8_t>(mode);
}

}  // namespace

[[nodiscard]] EFI_STATUS LoadFanSettings() {
  for (const FanChannel channel : kFanChannels) {
    FanRecords& records = gRecords[FanIndex(channel)];
    const AIRON settings = CachedOrZero<AIRON>(kAiron);
    records = BuildFanRecords(channel, settings, CachedOrZero<AIRON_CONFIG>(kAironConfig));
    // Full speed runs the fan as detected, which is what "Auto" does once it has a mode.
    const FanControl control = settings.Of(channel).Control;
    gControls[FanIndex(channel)] = control == FanControl::Disabled ? FanControl::Detected : control;
    CopyFanCurvePreset(channel, records.type);
  }
  gPublished.Uninstall();
  return gPublished.Install(gCurrent);
}

const FAN_SETTINGS& CurrentFanSettings(FanChannel channel) { return gCurrent.Fans[FanIndex(channel)]; }

uint32_t FanTypeOf(FanChannel channel) { return gRecords[FanIndex(channel)].type; }

void CopyFanCurvePreset(FanChannel channel, uint32_t type) {
  gCurrent.Fans[FanIndex(channel)] = gRecords[FanIndex(channel)].byType[KnownType(type)];
}

void ApplyFanMode(FanChannel channel, FanMode mode, const FAN_CURVE& manual, uint32_t type, bool fanOff) {
  auto* settings = CachedSettings<AIRON>(kAiron);
  if (!settings) return;
  type = KnownType(type);
  AIRON_FAN& stored = settings->Of(channel);
  FAN_SETTINGS& current = gCurrent.Fans[FanIndex(channel)];
  FAN_SETTINGS& ofType = gRecords[FanIndex(channel)].byType[type];

  if (type == FanType::Pwm) ofType.typeSelector = type;
  // Full speed is the same for either type, and so is stored without one. A mode of the type that the settings give
  // keeps them as they are, "Auto" too; only another type is the user's new choice.
  FanRecords& records = gRecords[FanIndex(channel)];
  if (mode != FanMode::FullSpeed && type != records.type) {
    records.type = type;
    gControls[FanIndex(channel)] = type == FanType::Dc ? FanControl::Dc : FanControl::Pwm;
  }
  current.mode = mode;
  StoreMode(stored, mode, gControls[FanIndex(channel)]);
  if (mode == FanMode::Manual) {
    current.manual = ofType.manual = manual;
    StoreManualCurve(stored, type, manual, static_cast<int32_t>(current.minimumDuty));
    if (ofType.fanOffAvailable) stored.FanOff = current.fanOffEnabled = ofType.fanOffEnabled = fanOff;
  }
  if (const auto* chip = Locate<FAN_CHIP_REGISTER_PROTOCOL>())
    ProgramFanMode(*chip, ofType, mode, fanOff && ofType.fanOffAvailable);
}

void CalibrateFans() {
  // The request stays for any driver that looks for it later; each new one comes on a handle of its own.
  gCalibrationRequest.Uninstall();
  // A driver that looks for the request and does not find it calibrates at the next start.
  (void)gCalibrationRequest.Install(FAN_CALIBRATION_PROTOCOL, nullptr);
  // The settings are loaded; only their protocol for other drivers may be missing.
  (void)LoadFanSettings();
}

}  // namespace frontend
