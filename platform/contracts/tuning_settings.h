// The overclocking settings.
#pragma once

#include "platform/variable.h"

enum class TuningMode : uint8_t { PowerSaving = 0, Normal = 1, Optimal = 2, Customized = 3 };

/// In every field 0 leaves the choice to the board.
struct OC_SETTINGS {
  uint8_t MemoryProfile;  ///< 1 or 2.
  uint8_t CpuRatio;
  uint16_t MemorySpeedMhz;
  uint8_t CasLatency, RasToCas, RasPrecharge, RasActive, RowCycle, WriteToRead, WriteRecovery, CommandRate;
  uint8_t Termination;  ///< The memory controller's code for it.
  uint8_t Reserved13[2];
  uint8_t AutoOverclock;  ///< Set by the Optimal mode.
  uint8_t Reserved16[4];
  uint8_t PowerSaving;  ///< Set by the Power Saving mode.
  uint8_t Reserved21;
  uint16_t CoreMillivolts, SocMillivolts, MemoryMillivolts, ChipsetMillivolts, Cpu1V8Millivolts, PumpMillivolts;
};
static_assert(offsetof(OC_SETTINGS, AutoOverclock) == 15 && offsetof(OC_SETTINGS, PowerSaving) == 20);
static_assert(sizeof(OC_SETTINGS) == 34);

inline constexpr Variable kOcSettings{u"VARSTORE_OCMR_SETTINGS_NAME", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid};
