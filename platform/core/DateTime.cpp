#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

namespace {
// 1899-12-30 is 693899 days after 0000-03-01, the epoch of the civil-from-days algorithm.
constexpr int64_t kEpochShift = 693899;
}  // namespace

int64_t DaysFromCivil(int64_t AYear, int32_t AMonth, int32_t ADay) {
  // Years past the served range would overflow the day count; they take the range's bound.
  constexpr int64_t kMaxYear = MaxDayNumber / 365;
  AYear = std::clamp(AYear, -kMaxYear, kMaxYear);
  const int64_t y = AYear - (AMonth <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (AMonth + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + ADay - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kEpochShift;
}

CivilDate CivilFromDays(int64_t ADays) {
  const int64_t z = std::clamp(ADays, -MaxDayNumber, MaxDayNumber) + kEpochShift;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate result;
  result.Day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  result.Month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  result.Year = yoe + era * 400 + (result.Month <= 2 ? 1 : 0);
  return result;
}

int64_t DayNumberOf(double ADateTime) {
  if (std::isnan(ADateTime)) return 0;
  const double day = std::floor(ADateTime);
  // Compared as doubles before the conversion: the bound is exact in a double.
  if (day >= static_cast<double>(MaxDayNumber)) return MaxDayNumber;
  if (day <= -static_cast<double>(MaxDayNumber)) return -MaxDayNumber;
  return static_cast<int64_t>(day);
}

CivilDate CivilFromDateTime(double ADateTime) { return CivilFromDays(DayNumberOf(ADateTime)); }

bool IsLeapYear(int64_t AYear) { return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0; }

int32_t DaysInMonth(int64_t AYear, int32_t AMonth) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

int32_t DayOfWeekFromDays(int64_t ADays) { return static_cast<int32_t>(((ADays + 6) % 7 + 7) % 7); }

double LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<double>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) +
         (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

}  // namespace platform
