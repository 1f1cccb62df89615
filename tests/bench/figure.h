// Figures are ratios to a baseline of the same run, so that they mean the same on any machine.
#pragma once

#include <functional>

#include "platform/uefi/base.h"

struct Figure {
  explicit Figure(void (*measure)());
};

/// Defines a measurement. It runs in a process of its own and calls `Report`.
#define FIGURE(name)                                  \
  static void Measure_##name();                       \
  static const Figure kFigure_##name(Measure_##name); \
  static void Measure_##name()

/// A step that the figure cannot do without: a failure ends the run, as no figure would be true.
void Require(EFI_STATUS status);

/// The shortest of several runs, in milliseconds.
double TimeOf(const std::function<void()>& work, int runs = 7);

/// One row of the table. `limit` is the highest ratio aimed for.
void Report(const char* what, double measured, double baseline, const char* unit, double limit);
