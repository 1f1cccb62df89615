#include "frontend/system/fans.h"

#include "frontend/system/cached_settings.h"
#include "platform/fans/fan_chip.h"
#include "platform/fans/fan_records.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

FanRecords gRecords[kFanCount];
FAN_SETTINGS_PROTOCOL gCurrent;
InstalledProtocol gPublished;
InstalledProtocol gCalibrationRequest;

template <typename Layout>
Layout CachedOrZero(const Variable& variable) {
  const Layout* cached = CachedSettings<Layout>(variable);
  return cached ? *cached : Layout{};
}

uint32_t KnownType(uint32_t type) { return type == FanType::Dc ? FanType::Dc : FanType::Pwm; }

void StoreMode(AIRON_FAN& stored, FanMode mode, uint32_t type) {
  if (mode == FanMode::FullSpeed) {
    stored.Control = FanControl::Disabled;
    return;
  }
  stored.Control = type == FanType::Dc ? FanControl::Dc : FanControl::Pwm;
  stored.Mode = static_cast<uint8_t>(mode);
}

}  // namespace

[[nodiscard]] EFI_STATUS LoadFanSettings() {
  for (const FanChannel channel : kFanChannels) {
    FanRecords& records = gRecords[FanIndex(channel)];
    records = BuildFanRecords(channel, CachedOrZero<AIRON>(kAiron), CachedOrZero<AIRON_CONFIG>(kAironConfig));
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
  // Full speed is the same for either type, and so is stored without one.
  if (mode != FanMode::FullSpeed) gRecords[FanIndex(channel)].type = type;
  current.mode = mode;
  StoreMode(stored, mode, type);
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
