// The fan settings while setup runs: loaded from the cache, changed in it, and sent to the chip.
#pragma once

#include "platform/contracts/fan_variables.h"

namespace frontend {

/// Builds every fan's record anew and publishes them.
[[nodiscard]] EFI_STATUS LoadFanSettings();

const FAN_SETTINGS& CurrentFanSettings(FanChannel channel);
/// The type that the fan was last applied as, or that the settings choose for it, or else the one that was detected.
uint32_t FanTypeOf(FanChannel channel);

/// Takes the fan's current record back to that of the type.
void CopyFanCurvePreset(FanChannel channel, uint32_t type);

/// The chip follows at once; the setting is saved or discarded with all others. `manual` and `fanOff` count only in
/// manual mode.
void ApplyFanMode(FanChannel channel, FanMode mode, const FAN_CURVE& manual, uint32_t type, bool fanOff);

/// Has the platform find the least duty of each fan, and loads the result.
void CalibrateFans();

}  // namespace frontend
