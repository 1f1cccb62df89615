// The values in effect, which the tuning pages show beside their timing and voltage settings. A setting is known by the
// string id of its prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii.h"

namespace frontend {

enum class LiveValue : uint8_t { ChannelA = 0, ChannelB = 1, Voltage = 0xFF };

/// Which values a setting has.
std::vector<LiveValue> ProbeMemoryTimingItem(EFI_STRING_ID prompt);

/// Empty for a channel without memory.
std::u16string GetMemoryTimingText(EFI_STRING_ID prompt, LiveValue which);

}  // namespace frontend
