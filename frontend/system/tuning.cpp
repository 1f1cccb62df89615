#include "frontend/system/tuning.h"

#include "engine/core/maker/platform_type.h"
#include "engine/core/var_cache.h"
#include "frontend/system/cached_settings.h"
#include "platform/contracts/processor_family.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

/// The overclocking settings that a mode decides.
struct Preset {
  uint8_t powerSaving, autoOverclock;

  bool operator==(const Preset&) const = default;
};

/// As they were when the mode last stood for them.
std::optional<Preset> gReference;

std::optional<Preset> CurrentPreset() {
  const auto* settings = CachedSettings<OC_SETTINGS>(kOcSettings);
  return settings ? std::optional(Preset{settings->PowerSaving, settings->AutoOverclock}) : std::nullopt;
}

/// Changes one byte of a cached setting as a question's change does, which tells the engine's hook of it. A byte that
/// the cache refuses stays as it was, and the panel shows that.
void ChangeCachedByte(const Variable& variable, size_t offset, uint8_t value) {
  const auto index = engine::FindVariableByName(variable.name, variable.guid);
  if (index) (void)engine::SetVarCacheValue(*index, offset, BytesOf(value));
}

void ApplyTuningModeToOcSettings(TuningMode mode) {
  if (!CachedSettings<OC_SETTINGS>(kOcSettings) || mode >= TuningMode::Customized) return;
  ChangeCachedByte(kOcSettings, offsetof(OC_SETTINGS, PowerSaving), mode == TuningMode::PowerSaving);
  ChangeCachedByte(kOcSettings, offsetof(OC_SETTINGS, AutoOverclock), mode == TuningMode::Optimal);
  InitOcSettingsCache();
}

bool TestCpuFamily() {
  const auto* processor = Locate<PROCESSOR_FAMILY_PROTOCOL>();
  return processor && processor->LacksPowerSaving();
}

struct OfferedModes {
  TuningMode highest;
  bool powerSaving;
};

OfferedModes ModesOfPlatform() {
  const auto type = engine::ReadPlatformTypeByte().value_or(engine::PlatformType{});
  const bool reduced = (type.kind >= 2 && type.kind <= 5) || (type.kind == 1 && type.flag);
  return {reduced ? TuningMode::Normal : TuningMode::Optimal, !(type.kind >= 3 && type.kind <= 5) && !TestCpuFamily()};
}

TuningMode Stepped(TuningMode mode, int step) { return static_cast<TuningMode>(static_cast<int>(mode) + step); }

}  // namespace

TuningMode GetTuningMode() {
  const uint8_t* mode = CachedSetupByte(SetupByte::TuningMode);
  return mode ? std::min(static_cast<TuningMode>(*mode), TuningMode::Customized) : TuningMode::Normal;
}

void SetTuningMode(TuningMode mode) {
  const uint8_t* stored = CachedSetupByte(SetupByte::TuningMode);
  if (!stored || *stored == static_cast<uint8_t>(mode)) return;
  ChangeCachedByte(kSetupVariable, SetupByte::TuningMode, static_cast<uint8_t>(mode));
  ApplyTuningModeToOcSettings(mode);
}

TuningMode NextTuningMode(TuningMode mode) {
  const OfferedModes offered = ModesOfPlatform();
  if (mode < offered.highest) return Stepped(mode, 1);
  return offered.powerSaving ? TuningMode::PowerSaving : TuningMode::Normal;
}

TuningMode PreviousTuningMode(TuningMode mode) {
  const OfferedModes offered = ModesOfPlatform();
  const bool lowest = mode == TuningMode::PowerSaving || (mode == TuningMode::Normal && !offered.powerSaving);
  return lowest ? offered.highest : std::min(Stepped(mode, -1), offered.highest);
}

void InitOcSettingsCache() { gReference = CurrentPreset(); }

void SyncOcSettingsVariable() {
  if (!gReference) InitOcSettingsCache();
  uint8_t* mode = CachedSetupByte(SetupByte::TuningMode);
  if (mode && CurrentPreset() != gReference) *mode = static_cast<uint8_t>(TuningMode::Customized);
}

}  // namespace frontend
