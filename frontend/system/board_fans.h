// The fans that the board says it has: those that the dashboard shows, and those that the fan page drives.
#pragma once

#include <string>
#include <vector>

#include "platform/contracts/hardware_monitor.h"

namespace frontend {

/// The dashboard's, in the board's order; none on a board that does not list its fans.
std::vector<BOARD_FAN> ShownFans();
/// The fan page's, in the board's order: the first fan of each channel of the fan settings.
std::vector<BOARD_FAN> ControlledFans();
/// Whether it is the one that the fan page drives by its channel.
bool IsControlled(const BOARD_FAN& fan);

/// In the user's language.
std::u16string FanName(const BOARD_FAN& fan);

}  // namespace frontend
