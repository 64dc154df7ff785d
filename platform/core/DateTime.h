#pragma once

#include <cstdint>

namespace platform {

// Calendar arithmetic on date-time day numbers: days since 1899-12-30, proleptic Gregorian,
// valid for any year that fits (negative day numbers are dates before the epoch).
struct CivilDate {
  int64_t Year = 1899;
  int32_t Month = 12;
  int32_t Day = 30;
};

// The day numbers the arithmetic serves: about 270 million years either side of the epoch, so
// that years fit 32 bits and no step overflows. Further days are taken as the nearest bound.
inline constexpr int64_t MaxDayNumber = 100'000'000'000;

int64_t DaysFromCivil(int64_t AYear, int32_t AMonth, int32_t ADay);
CivilDate CivilFromDays(int64_t ADays);
// The day a date-time value falls on (its floor), without an out-of-range conversion: values
// beyond +-MaxDayNumber give the bound, a NaN gives day 0.
int64_t DayNumberOf(double ADateTime);
CivilDate CivilFromDateTime(double ADateTime);
bool IsLeapYear(int64_t AYear);
int32_t DaysInMonth(int64_t AYear, int32_t AMonth);  // AMonth 1..12
// Day of the week, 0 = Sunday (day 0, 1899-12-30, was a Saturday).
int32_t DayOfWeekFromDays(int64_t ADays);
// The system's current local date and time as a date-time value (whole seconds).
double LocalNow();

}  // namespace platform
