#pragma once

namespace frontend {

/// Opens the page on which the real-time clock is set. Its fields follow the clock until the user types in one.
void ShowDateTimeEditor();

}  // namespace frontend
