// Airon Control: the mode and the curve of each fan.
#pragma once

namespace frontend {

void ShowFanControlPage();

}  // namespace frontend
