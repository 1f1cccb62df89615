// The Gregorian calendar.
#pragma once

#include "platform/uefi/base.h"

/// 0 for Sunday to 6 for Saturday.
constexpr unsigned GetDayOfWeek(const EFI_TIME& date) {
  // The year counts from March, so that the leap day comes last. Adding a whole cycle keeps year 0 from going below.
  constexpr unsigned kCycleYears = 400;
  const bool early = date.Month < 3;
  const unsigned month = early ? date.Month + 10 : date.Month - 2;
  const unsigned year = date.Year + kCycleYears - early, century = year / 100, rest = year % 100;
  return (date.Day + (13 * month - 1) / 5 + rest + rest / 4 + century / 4 + 5 * century) % 7;
}

inline constexpr int kMonthsPerYear = 12, kHoursPerDay = 24, kMinutesPerHour = 60, kSecondsPerMinute = 60;

constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

/// 31 for a number that is no month.
constexpr int DaysInMonth(int month, int year) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}
