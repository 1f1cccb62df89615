#pragma once

#include "platform/uefi/services.h"

namespace update {

/// Good for telling one exchange from the next, and for nothing secret. Never 0.
inline uint32_t TimeBasedRandom() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const uint32_t clock = ~uint32_t{now.Hour} << 24 | now.Day << 16 | now.Minute << 8 | now.Second;
  return clock ^ uint32_t { now.Year } << 7 ^ now.Nanosecond;
}

}  // namespace update
