// The tuning mode: a preset for the overclocking settings, which turns into "Customized" when those are changed by
// hand.
#pragma once

#include "platform/contracts/tuning_settings.h"

namespace frontend {

/// Normal when the board's settings cannot be had.
TuningMode GetTuningMode();
/// Changes the cached settings, so the mode is saved or discarded with all others.
void SetTuningMode(TuningMode mode);

/// The modes that the arrows lead to. Not every platform offers all of them.
TuningMode NextTuningMode(TuningMode mode);
TuningMode PreviousTuningMode(TuningMode mode);

/// Takes the overclocking settings as they are now for those of the mode.
void InitOcSettingsCache();
/// Makes the mode "Customized" if they have changed since.
void SyncOcSettingsVariable();

}  // namespace frontend
