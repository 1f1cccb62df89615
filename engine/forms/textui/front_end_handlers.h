// The board maker's changes to the date, time and numeric controls, made when the graphical setup starts.
#pragma once

namespace engine {

/// Dates and numbers then draw nothing and numbers take no input, since the graphical setup shows them; all three go
/// on refreshing their values. A click anywhere on the row of a date or time selects its next field.
inline bool gDateTimeHandlersInstalled = false;

inline void InstallDateTimeHandlers() { gDateTimeHandlersInstalled = true; }

}  // namespace engine
