#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/DateTime.h"

using namespace platform;

TEST(DateTime, DayNumbersOfKnownDates) {
  struct Case {
    int64_t Year;
    int32_t Month, Day;
    int64_t Days;
    int32_t DayOfWeek;
  };
  for (const Case& c : {Case{1899, 12, 30, 0, 6}, Case{1900, 1, 1, 2, 1}, Case{1900, 3, 1, 61, 4},
                        Case{1970, 1, 1, 25569, 4}, Case{2000, 2, 29, 36585, 2}, Case{2023, 3, 15, 45000, 3},
                        Case{1899, 12, 29, -1, 5}, Case{1600, 3, 1, -109511, 3}}) {
    SCOPED_TRACE(c.Days);
    EXPECT_EQ(DaysFromCivil(c.Year, c.Month, c.Day), c.Days);
    const CivilDate date = CivilFromDays(c.Days);
    EXPECT_EQ(date.Year, c.Year);
    EXPECT_EQ(date.Month, c.Month);
    EXPECT_EQ(date.Day, c.Day);
    EXPECT_EQ(DayOfWeekFromDays(c.Days), c.DayOfWeek);
  }
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
}

TEST(DateTime, DaysFarOutsideTheCalendarStayInRange) {
  const double infinity = std::numeric_limits<double>::infinity();
  const std::pair<double, int64_t> values[] = {
      {1e300, MaxDayNumber},      {-1e300, -MaxDayNumber}, {infinity, MaxDayNumber},
      {-infinity, -MaxDayNumber}, {std::nan(""), 0},       {-0.5, -1},
      {45000.75, 45000},          {9.3e18, MaxDayNumber},  {-9.3e18, -MaxDayNumber}};
  for (const auto& [value, days] : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(DayNumberOf(value), days);
  }
  for (int64_t days : {INT64_MAX, INT64_MIN, MaxDayNumber, -MaxDayNumber}) {
    SCOPED_TRACE(days);
    const CivilDate date = CivilFromDays(days);
    const int64_t bound = days > 0 ? MaxDayNumber : -MaxDayNumber;
    EXPECT_EQ(DaysFromCivil(date.Year, date.Month, date.Day), bound);
    EXPECT_LE(std::abs(date.Year), int64_t{INT32_MAX});
  }
  EXPECT_EQ(CivilFromDateTime(1e300).Year, CivilFromDays(MaxDayNumber).Year);
  EXPECT_LT(DaysFromCivil(INT64_MAX, 12, 31), 2 * MaxDayNumber);  // no overflow
  EXPECT_GT(DaysFromCivil(INT64_MIN, 1, 1), -2 * MaxDayNumber);
}
