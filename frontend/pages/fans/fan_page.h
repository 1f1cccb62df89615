// Airon Control: the mode and the curve of each fan.
#pragma once

#include "platform/contracts/fan_settings.h"

namespace frontend {

void ShowFanControlPage();
/// The same, with this fan chosen where the page drives it.
void ShowFanControlPageOn(FanChannel channel);

}  // namespace frontend
