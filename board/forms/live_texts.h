// The strings of the board's forms that show what the hardware reports.
#pragma once

#include "board/forms/sensor_rows.h"

namespace board {

void UpdateSystemTexts(EFI_HII_HANDLE forms);
void UpdateReading(EFI_HII_HANDLE forms, const SensorRow& sensor);

}  // namespace board
