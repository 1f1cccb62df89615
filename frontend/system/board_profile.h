// What setup has to know about the board that it runs on.
#pragma once

#include <span>
#include <string_view>

#include "frontend/system/readings.h"
#include "generated/setup_strings.h"
#include "platform/uefi/hii.h"
#include "platform/vendor/fan_variables.h"

namespace frontend {

struct FAN_CHANNEL_ENTRY {
  FanChannel channel;
  EFI_STRING_ID name;
  Reading speed;
};

struct SYSINFO_PROVIDER_TABLE {
  std::span<const FAN_CHANNEL_ENTRY> fans;
  std::span<const std::u16string_view> dimmSlots;
  size_t sataPortCount;
};

inline constexpr FAN_CHANNEL_ENTRY kBoardFans[] = {{FanChannel::Cpu, Str::CpuFan, Reading::CpuFan},
                                                   {FanChannel::Chassis, Str::ChassisFan, Reading::ChassisFan}};
inline constexpr std::u16string_view kBoardDimmSlots[] = {u"DIMM_A1", u"DIMM_B1"};

inline constexpr SYSINFO_PROVIDER_TABLE kBoardProfile{
    .fans = kBoardFans, .dimmSlots = kBoardDimmSlots, .sataPortCount = 4};

}  // namespace frontend
