// Date and time functions on the serial numbers of the workbook's date system.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/DateText.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

bool Is1904(TdxSpreadSheetFormulaResult& Sender) {
  return Sender.FormatSettings().DateTimeSystem == TdxSpreadSheetDateTimeSystem::dts1904;
}

// The calendar date of an extracted date: in the 1900 system the serial, whose days before
// 1900-03-01 include the day 1900-02-29 that never was; in the 1904 system a date value.
platform::CivilDate DateOf(TdxSpreadSheetFormulaResult& Sender, double AValue) {
  // Serial 1 is 1900-01-01, two days after the 1899-12-30 that day numbers count from, so serials
  // 1 to 59 are shifted by one; from 61 on, serial and day number agree. Serial 0 yields day 0 of
  // January, a value that AddMonths handles separately.
  const int64_t day = platform::DayNumberOf(AValue);
  if (!Is1904(Sender) && day < 61 && day >= 0) {
    if (day == 60) return platform::CivilDate{1900, 2, 29};
    if (day == 0) return platform::CivilDate{1900, 1, 0};
    return platform::CivilFromDays(day + 1);
  }
  return platform::CivilFromDays(day);
}

// A date value (days since 1899-12-30) as the serial of the workbook's date system.
double SerialOf(TdxSpreadSheetFormulaResult& Sender, double ADateValue) {
  // Date value 60 (1900-02-28) becomes serial 59 while 61 (1900-03-01) stays 61, so a whole date
  // value does not turn into serial 60.
  if (Is1904(Sender)) return ADateValue - dxSpreadSheetDate1904Origin;
  return ADateValue <= 60 ? ADateValue - 1 : ADateValue;
}

// The date value of an extracted date (the inverse of DateOf's reading).
double DateValueOf(TdxSpreadSheetFormulaResult& Sender, double AValue) {
  // In the 1904 system the extracted value is already a date value and passes unchanged.
  if (!Is1904(Sender) && AValue < 61) return AValue + 1;
  return AValue;
}

// Reads a date argument as a number that DateOf or DateValueOf must still interpret. On false the
// caller just returns. The time of day stays in AValue, so callers that need whole days truncate,
// floor or round it themselves.
bool ReadDate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex,
              double& AValue, bool AWithoutBoolean = false) {
  Variant value;
  if (!(AWithoutBoolean ? Sender.ExtractDateTimeParameterWithoutBoolean(value, AParams, AIndex)
                        : Sender.ExtractDateTimeParameter(value, AParams, AIndex)))
    return false;
  AValue = AsNumber(value);
  // The limit is on the magnitude, so negative values within it still reach the callers.
  if (std::fabs(AValue) > 2958465 + 1462) {  // beyond 9999-12-31
    Sender.SetError(EC::ecNUM);
    return false;
  }
  return true;
}

// Takes a date value, not a serial, and converts it last. Results of AddMonths and WorkDayCore
// come here unchecked, so this range test is what turns a date moved too far into #NUM!.
void PushDate(TdxSpreadSheetFormulaResult& Sender, double ADateValue) {
  if (ADateValue < 1 || ADateValue > 2958465) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddDateTimeValue(SerialOf(Sender, ADateValue));
}

// Local wall clock time as a date value with the time of day as its fraction, to whole seconds:
// 18:00:00 adds 64800 / 86400 = 0.75.
double LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The tm fields count years from 1900 and months from 0, while DaysFromCivil takes the full year
  // and months from 1.
  const double days =
      static_cast<double>(platform::DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  return days + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

// Moves a date by whole months, the day clipped to the target month.
double AddMonths(const platform::CivilDate& ADate, double AMonths, bool AEndOfMonth) {
  // Months are counted from year 0 with January as 0, so a carry over year ends is plain division.
  // 2023-01-31 plus 1 month: 24276 + 1 = 24277, year 2023, month 2, and day 31 is clipped to 28.
  const int64_t total = ADate.Year * 12 + (ADate.Month - 1) + static_cast<int64_t>(Trunc(AMonths));
  // Integer division rounds toward zero, so a negative total is lowered by 11 first to get the
  // floor; otherwise the month below would fall outside 1 to 12.
  const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
  const int32_t month = static_cast<int32_t>(total - year * 12) + 1;
  const int32_t last = platform::DaysInMonth(year, month);
  // Day 0 (the serial 0 of the 1900 system, "1900-01-00") stays the day before the month's first.
  if (ADate.Day == 0 && !AEndOfMonth) return static_cast<double>(platform::DaysFromCivil(year, month, 1) - 1);
  const int32_t day = AEndOfMonth ? last : std::min(std::max(ADate.Day, 1), last);
  return static_cast<double>(platform::DaysFromCivil(year, month, day));
}

// 0 Sunday .. 6 Saturday of a date value.
int32_t WeekDayOf(double ADateValue) {
  return platform::DayOfWeekFromDays(platform::DayNumberOf(ADateValue));
}

// Count must equal the number of flags set in Days: the working-day functions use it for whole
// weeks and look at Days for single days. A Count of 7 means no working day exists, which both
// callers handle before any arithmetic.
struct TWeekend {
  bool Days[7] = {};  // indexed 0 Sunday .. 6 Saturday
  int32_t Count = 0;
};

// The weekend argument at AIndex (code or seven-character mask, Monday first).
bool ReadWeekend(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                 int32_t AIndex, TWeekend& AWeekend) {
  Variant value;
  if (!Sender.ExtractParameterDef(value, Variant(int32_t{1}), Variant(int32_t{1}), AParams, AIndex))
    return false;
  if (value.Type() == VariantType::String) {
    // The mask starts on Monday but Days starts on Sunday, hence the shift by one: in "0000011"
    // position 5 sets Days[6], Saturday, and position 6 sets Days[0], Sunday. A mask of seven ones
    // is accepted here.
    const String& mask = value.AsString();
    if (mask.size() != 7 || mask.find_first_not_of(u"01") != String::npos) {
      Sender.SetError(EC::ecValue);
      return false;
    }
    for (int32_t i = 0; i < 7; ++i)
      if (mask[static_cast<size_t>(i)] == u'1') {
        AWeekend.Days[(i + 1) % 7] = true;
        ++AWeekend.Count;
      }
    return true;
  }
  // An argument that is present but blank gets the same code 1, Saturday and Sunday, as the
  // default.
  if (value.IsEmpty() || value.IsNull()) value = Variant(int32_t{1});
  if (!(value.IsNumeric() || value.Type() == VariantType::Boolean)) {
    Sender.SetError(EC::ecValue);
    return false;
  }
  const double code = Trunc(AsNumber(value));
  if (code >= 1 && code <= 7) {
    // 1: Saturday and Sunday, 2: Sunday and Monday ... 7: Friday and Saturday.
    const int32_t first = (static_cast<int32_t>(code) + 5) % 7;
    // Code 1 gives first = 6, so the second day must wrap to 0; code 7 gives first = 5, Friday,
    // followed by 6.
    AWeekend.Days[first] = AWeekend.Days[(first + 1) % 7] = true;
    AWeekend.Count = 2;
    return true;
  }
  // Codes 11 to 17 name a single weekend day, Sunday (11) through Saturday (17). The codes 8 to 10
  // between the two ranges fall through to #NUM!.
  if (code >= 11 && code <= 17) {
    AWeekend.Days[static_cast<int32_t>(code) - 11] = true;
    AWeekend.Count = 1;
    return true;
  }
  Sender.SetError(EC::ecNUM);
  return false;
}

// Carries the state of one holiday walk between ReadHolidays and CollectHoliday. Days holds whole
// date values without duplicates, in the order met until ReadHolidays sorts them; Error holds what
// stopped the walk.
struct THolidaysData : TdxSpreadSheetForEachData {
  TdxSpreadSheetFormulaResult* Sender = nullptr;
  std::vector<double> Days;
  EC Error = EC::ecNone;
};

// Callback for one value of the holidays argument. Blanks are skipped, numbers and dates are
// converted by the workbook's date system, and texts must parse to a date above 0. Anything else
// is recorded as #VALUE! and returns false.
bool CollectHoliday(const Variant& AValue, bool, EC& AErrorCode, TdxSpreadSheetForEachData* AData,
                    const TdxSpreadSheetCellPositionInfo*) {
  auto& data = *static_cast<THolidaysData*>(AData);
  if (AErrorCode != EC::ecNone) {
    data.Error = AErrorCode;
    return false;
  }
  double day = 0;
  if (AValue.IsEmpty() || AValue.IsNull()) return true;
  if (AValue.IsNumeric() || AValue.Type() == VariantType::Date) {
    day = ValueToDateTime(data.Sender->FormatSettings().DateTimeSystem, AsNumber(AValue));
  } else if (!(AValue.Type() == VariantType::String &&
               dxSpreadSheetTryTextToDateTime(AValue.AsString(), day, data.Sender->FormatSettings()) &&
               day > 0)) {
    data.Error = EC::ecValue;
    AErrorCode = EC::ecValue;
    return false;
  }
  // The time of day is dropped before the duplicate check, so two entries on one day count once.
  // The callers take off one working day per entry, and a repeated holiday would be taken off
  // twice.
  day = std::floor(day);
  if (std::find(data.Days.begin(), data.Days.end(), day) == data.Days.end()) data.Days.push_back(day);
  return true;
}

// The holidays (as date values, ascending) when the call has all its arguments.
bool ReadHolidays(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                  int32_t AIndex, std::vector<double>& AHolidays) {
  const TdxSpreadSheetFormulaToken* parameter = Parameter(AParams, AIndex);
  // An omitted holidays argument is not an error: AHolidays stays empty and the calculation goes
  // on.
  if (parameter == nullptr || parameter->FirstChild() == nullptr) return true;
  THolidaysData data;
  data.Sender = &Sender;
  Sender.ForEach(parameter, CollectHoliday, &data);
  if (data.Error != EC::ecNone) {
    Sender.SetError(data.Error);
    return false;
  }
  if (!Sender.Validate()) return false;
  // WorkDayCore depends on this order, because a result pushed past one holiday may reach the
  // next.
  std::sort(data.Days.begin(), data.Days.end());
  AHolidays = std::move(data.Days);
  return true;
}

// A date value of the 1900 system's serial quirk is not needed here: working-day arithmetic runs
// on date values and converts at its edges.
double StartOfIsoYear(int64_t AYear) {
  // The Monday on which ISO week 1 of the year begins. When January 1 falls on Friday to Sunday,
  // its week belongs to the year before and the next Monday is taken: 2021-01-01 is a Friday, w =
  // 5, giving January 4. Otherwise it is the Monday on or before: 2020-01-01, w = 3, gives
  // 2019-12-30.
  const double january1 = static_cast<double>(platform::DaysFromCivil(AYear, 1, 1));
  const int32_t w = (WeekDayOf(january1) + 6) % 7 + 1;  // Monday 1 .. Sunday 7
  return w > 4 ? january1 + 8 - w : january1 - w + 1;
}

// Takes a date value. The last days of December may lie in week 1 of the next year and the first
// days of January in the last week of the year before, so the starts are tried from the next year
// backwards. 2021-01-01 precedes the starts of 2022 and 2021, and 368 days after 2019-12-30 gives
// week 53.
int32_t IsoWeekNumber(double ADateValue) {
  const double date = std::floor(ADateValue);
  const int64_t year = platform::CivilFromDays(platform::DayNumberOf(date)).Year;
  double start = StartOfIsoYear(year + 1);
  if (date < start) start = StartOfIsoYear(year);
  if (date < start) start = StartOfIsoYear(year - 1);
  return static_cast<int32_t>(Trunc((date - start) / 7 + 1));
}

// Day count with months of 30 days. From January 15 to March 31 the European method cuts the end
// to day 30 and gives 60 + 30 - 15 = 75; the other method moves the end to April 1 and gives 90 +
// 1 - 15 = 76.
int32_t Days360(const platform::CivilDate& AStart, const platform::CivilDate& AEnd, double AStartValue,
                bool AEuropean) {
  int32_t d1 = AStart.Day;
  int32_t d2 = AEnd.Day;
  platform::CivilDate end = AEnd;
  if (AEuropean) {
    d1 = std::min(d1, 30);
    d2 = std::min(d2, 30);
  } else {
    // The start is adjusted before the end, because the rule for an end on day 31 depends on the
    // adjusted d1.
    if (d1 == 31)
      d1 = 30;
    else if (AStart.Month == 2 && d1 == platform::DaysInMonth(AStart.Year, 2))
      d1 = 30;
    if (d2 == 31) {
      if (d1 < 30) {
        // Going through the day number carries the month and, from December 31, the year; the
        // month difference below is taken from this moved end.
        end = platform::CivilFromDays(platform::DaysFromCivil(end.Year, end.Month, end.Day) + 1);
        d2 = end.Day;
      } else {
        d2 = 30;
      }
    }
  }
  const int64_t months = (end.Year * 12 + end.Month) - (AStart.Year * 12 + AStart.Month);
  // A start value of exactly 0 adds one day; callers that do not want this pass another value.
  return static_cast<int32_t>(months * 30 + d2 - d1 + (AStartValue == 0 ? 1 : 0));
}

}  // namespace

// Month and day may lie outside their usual ranges and carry over: year 2024, month 14, day 35
// starts from 2025-02-01 and ends at 2025-03-07.
void fnDate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double year = 0;
  double month = 0;
  double day = 0;
  if (!ReadNumber(Sender, AParams, 0, year) || !ReadNumber(Sender, AParams, 1, month) ||
      !ReadNumber(Sender, AParams, 2, day))
    return;
  double y = Trunc(year);
  // Years below 1900 are offsets from 1900, so 99 means 1999. The limits that follow apply to the
  // year after this shift, and those on month and day keep the later integer conversions in range.
  if (y < 1900) y += 1900;
  if (y > 9999 || std::fabs(month) > 1e6 || std::fabs(day) > 1e8 || y < 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  const double start = AddMonths(platform::CivilDate{static_cast<int64_t>(y), 1, 1}, Trunc(month) - 1, false);
  // t is a date value, so its range is tested before the conversion to a serial: 1900-01-01 is t =
  // 2 and leaves as serial 1.
  const double t = start + Trunc(day) - 1;
  if (t < 1 || t > 2958465) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  if (Is1904(Sender)) {
    if (t < dxSpreadSheetDate1904Origin) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    Sender.AddDateTimeValue(t - dxSpreadSheetDate1904Origin);
    return;
  }
  Sender.AddDateTimeValue(t <= 60 ? t - 1 : t);
}

void fnDateValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractDateTimeOnlyParameter(value, AParams, 0)) return;
  const double t = std::floor(AsNumber(value));
  // Date value 1 would be serial 0, so results start at 1900-01-01. A value with only a time of
  // day floors to 0 and is refused here as well.
  if (t <= 1 || (Is1904(Sender) && t < dxSpreadSheetDate1904Origin)) {
    Sender.SetError(EC::ecValue);
    return;
  }
  Sender.AddValue(SerialOf(Sender, t));
}

void fnTimeValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractDateTimeOnlyParameter(value, AParams, 0)) return;
  const double t = AsNumber(value);
  // Subtracting the floor leaves a fraction from 0 up to but not including 1, whatever the date
  // part is.
  Sender.AddValue(t - std::floor(t));
}

void fnTime(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double hour = 0;
  double minute = 0;
  double second = 0;
  if (!ReadNumber(Sender, AParams, 0, hour) || !ReadNumber(Sender, AParams, 1, minute) ||
      !ReadNumber(Sender, AParams, 2, second))
    return;
  // Only the total must not be negative, so parts may offset each other: 1 hour and -30 minutes
  // are 1800 seconds.
  const double s = Trunc(hour) * 3600 + Trunc(minute) * 60 + Trunc(second);
  if (s < 0 || !std::isfinite(s)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // Whole days are discarded: 25 hours are 90000 seconds, which leaves 3600 / 86400, or 01:00.
  const double days = s / 86400;
  Sender.AddDateTimeValue(days - std::floor(days));
}

// LocalNow returns a date value, so it must be converted to the workbook's date system before it
// is added; the same holds for fnToday.
void fnNow(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.AddDateTimeValue(DateTimeToValue(Sender.FormatSettings().DateTimeSystem, LocalNow()));
}
void fnToday(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.AddDateTimeValue(DateTimeToValue(Sender.FormatSettings().DateTimeSystem, std::floor(LocalNow())));
}

// Relies on DateOf for the early serials of the 1900 system: serial 60 gives day 29 and serial 0
// gives day 0.
void fnDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  if (ReadDate(Sender, AParams, 0, value)) Sender.AddValue(DateOf(Sender, value).Day);
}
void fnMonth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  if (ReadDate(Sender, AParams, 0, value)) Sender.AddValue(DateOf(Sender, value).Month);
}
void fnYear(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  if (ReadDate(Sender, AParams, 0, value)) Sender.AddValue(static_cast<int32_t>(DateOf(Sender, value).Year));
}

namespace {
// Hours, minutes and seconds of the time of day, to the nearest second.
void TimePart(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, int32_t APart) {
  double value = 0;
  if (!ReadDate(Sender, AParams, 0, value)) return;
  // The floor, unlike truncation, keeps the fraction non-negative for negative values too.
  const double fraction = value - std::floor(value);
  int64_t seconds = std::llround(fraction * 86400);
  // A time within half a second of midnight rounds up to 86400 and would show as hour 24; it wraps
  // to 00:00:00 without moving the date.
  if (seconds >= 86400) seconds = 0;
  const int64_t parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  Sender.AddValue(static_cast<int32_t>(parts[APart]));
}
}  // namespace

void fnHour(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TimePart(Sender, AParams, 0);
}
void fnMinute(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TimePart(Sender, AParams, 1);
}
void fnSecond(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TimePart(Sender, AParams, 2);
}

// Worked example, 2023-11-20 to 2024-03-05: four month steps less one, since day 5 is before day
// 20, give M = 3, Y = 0 and YM = 3. MD counts 14 days from 2024-02-20. YD counts 106 days from
// 2023-11-20, since 2024-11-20 lies after the end.
void fnDatedif(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double start = 0;
  double end = 0;
  if (!ReadDate(Sender, AParams, 0, start, /*AWithoutBoolean=*/true) ||
      !ReadDate(Sender, AParams, 1, end, /*AWithoutBoolean=*/true))
    return;
  const String unit = platform::text::AnsiUpperCase(Sender.ExtractStringParameter(AParams, 2));
  if (!Sender.Validate()) return;
  // Times of day are dropped before the comparison, so a start later on the same day as the end is
  // not an error.
  start = Trunc(start);
  end = Trunc(end);
  if (start > end) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  const platform::CivilDate from = DateOf(Sender, start);
  const platform::CivilDate to = DateOf(Sender, end);
  // Whole months from the start, one less when the day of the end has not come yet.
  int64_t months = (to.Year - from.Year) * 12 + (to.Month - from.Month);
  if (to.Day < from.Day) --months;
  // The date value of a day counted from the first of a month, months past the end of a year
  // and days past the end of a month carried over.
  auto dateValue = [](int64_t AYear, int64_t AMonth, int64_t ADay) {
    // The MD case passes month 0 when the end is in January; the index then falls in December of
    // the year before.
    const int64_t index = AYear * 12 + (AMonth - 1);
    const int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    return platform::DaysFromCivil(year, static_cast<int32_t>(index - year * 12 + 1), 1) + ADay - 1;
  };
  // Rebuilt from the calendar date instead of using the serial in end, because serials below 61 in
  // the 1900 system are one less than date values and the subtractions below need one scale.
  const int64_t endValue = dateValue(to.Year, to.Month, to.Day);
  int64_t result = 0;
  if (unit == u"D") {
    // Counts serials, so in the 1900 system a span across 1900-02-29 includes that day: 59 to 61
    // is 2.
    result = static_cast<int64_t>(end - start);
  } else if (unit == u"M") {
    result = months;
  } else if (unit == u"Y") {
    result = months / 12;
  } else if (unit == u"YM") {
    result = months % 12;
  } else if (unit == u"MD") {
    // The days past the last whole month: from the start's day in the month before the end's.
    result = to.Day >= from.Day ? to.Day - from.Day : endValue - dateValue(to.Year, to.Month - 1, from.Day);
  } else if (unit == u"YD") {
    // The days past the last whole year: from the start's day and month in the end's year, or
    // the year before when that comes after the end.
    int64_t anniversary = dateValue(to.Year, from.Month, from.Day);
    if (anniversary > endValue) anniversary = dateValue(to.Year - 1, from.Month, from.Day);
    result = endValue - anniversary;
  } else {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushInteger(Sender, result);
}

// The end comes first in the argument list, and the result is negative when it precedes the start.
// Each value is truncated before subtracting, so times of day do not affect the count.
void fnDays(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double end = 0;
  double start = 0;
  if (!ReadDate(Sender, AParams, 0, end) || !ReadDate(Sender, AParams, 1, start)) return;
  PushInteger(Sender, static_cast<int64_t>(Trunc(end) - Trunc(start)));
}

void fnDays360(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double start = 0;
  double end = 0;
  double method = 0;
  if (!ReadDate(Sender, AParams, 0, start, /*AWithoutBoolean=*/true) ||
      !ReadDate(Sender, AParams, 1, end, /*AWithoutBoolean=*/true) ||
      !ReadNumberDef(Sender, AParams, 2, 0, 0, method))
    return;
  // Times of day are rounded to the nearest day here, not truncated as in the other date
  // differences.
  start = static_cast<double>(platform::RoundHalfEven(start));
  end = static_cast<double>(platform::RoundHalfEven(end));
  // When neither value is above 2 the plain difference is returned, which bypasses the extra day
  // that Days360 adds for a start of 0.
  if (start <= 2 && end <= 2) {
    PushInteger(Sender, static_cast<int64_t>(end - start));
    return;
  }
  Sender.AddValue(Days360(DateOf(Sender, start), DateOf(Sender, end), start, method != 0));
}

namespace {
void MonthsCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                bool AEndOfMonth) {
  // An empty cell is Null, not the serial 0: either argument empty or missing gives #N/A.
  if (!CheckPair(Sender, AParams)) return;
  double start = 0;
  double months = 0;
  if (!ReadDate(Sender, AParams, 0, start, true) || !ReadNumberWithoutBoolean(Sender, AParams, 1, months))
    return;
  // Bounds the month count before AddMonths converts it to an integer.
  if (std::fabs(months) > 1e6) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // DateOf splits the serial, AddMonths returns a date value and PushDate turns that back into a
  // serial. With AEndOfMonth, 2024-01-15 and 1 month give 2024-02-29.
  PushDate(Sender, AddMonths(DateOf(Sender, Trunc(start)), months, AEndOfMonth));
}
}  // namespace

void fnEDate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  MonthsCore(Sender, AParams, false);
}
void fnEOMonth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  MonthsCore(Sender, AParams, true);
}

void fnWeekDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  double typeValue = 1;
  if (!ReadDate(Sender, AParams, 0, value) || !ReadNumberDef(Sender, AParams, 1, 1, 0, typeValue)) return;
  int32_t type = 0;
  if (!TruncCode(typeValue, type)) type = 0;  // out of range: refused below with the others
  // Days before 1900-03-01 are taken by their date value, so that 1900-01-01 is a Sunday.
  const int32_t d = WeekDayOf(Trunc(value));  // 0 Sunday
  // For a Monday, d = 1: type 1 gives 2, type 2 gives 1, type 3 gives 0 and type 12, whose week
  // starts on Tuesday, gives (1 - 2 + 7) % 7 + 1 = 7.
  int32_t result = 0;
  if (type == 1 || type == 17)
    result = d + 1;
  else if (type == 2 || type == 11)
    result = (d + 6) % 7 + 1;
  else if (type == 3)
    result = (d + 6) % 7;
  else if (type >= 12 && type <= 16)
    result = (d - (type - 10) + 7) % 7 + 1;  // 12: Tuesday 1 ... 16: Saturday 1
  else {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddValue(result);
}

void fnWeekNum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  double typeValue = 1;
  if (!ReadDate(Sender, AParams, 0, value, true) ||
      !ReadNumberDefWithoutBoolean(Sender, AParams, 1, 1, typeValue))
    return;
  int32_t type = 0;
  if (!TruncCode(typeValue, type)) type = 0;  // out of range: refused below with the others
  // Unlike fnWeekDay, this converts early serials to true date values, because the week is
  // measured from January 1 of the real calendar.
  const double date = std::floor(DateValueOf(Sender, value));
  if (type == 21) {
    Sender.AddValue(IsoWeekNumber(date));
    return;
  }
  int32_t startDay = 0;  // 0 Sunday .. 6 Saturday
  if (type == 1 || type == 17)
    startDay = 0;
  else if (type == 2 || type == 11)
    startDay = 1;
  else if (type >= 12 && type <= 16)
    startDay = type - 10;
  else {
    Sender.SetError(EC::ecNUM);
    return;
  }
  const int64_t year = platform::CivilFromDays(platform::DayNumberOf(date)).Year;
  const double january1 = static_cast<double>(platform::DaysFromCivil(year, 1, 1));
  // Week 1 is the week holding January 1, and it starts on the last startDay on or before it. For
  // 2024-01-07 with type 1 the first week starts on 2023-12-31, so 7 / 7 + 1 = 2; with type 2 it
  // starts on January 1 and the result is 1.
  const double firstWeek = january1 - ((WeekDayOf(january1) - startDay + 7) % 7);
  Sender.AddValue(static_cast<int32_t>(Trunc((date - firstWeek) / 7 + 1)));
}

void fnIsoWeekNum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double value = 0;
  // Truncation comes before the shift to a date value, so the time of day cannot affect the week.
  if (ReadDate(Sender, AParams, 0, value)) Sender.AddValue(IsoWeekNumber(DateValueOf(Sender, Trunc(value))));
}

namespace {
// Counts working days with both ends included, negative when the end precedes the start. Whole
// weeks are computed from weekend.Count, and just the days left over are looked up one by one.
void NetWorkDaysCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                     bool AIntl) {
  double start = 0;
  double end = 0;
  if (!ReadDate(Sender, AParams, 0, start, /*AWithoutBoolean=*/true) ||
      !ReadDate(Sender, AParams, 1, end, /*AWithoutBoolean=*/true))
    return;
  TWeekend weekend;
  if (AIntl) {
    if (!ReadWeekend(Sender, AParams, 2, weekend)) return;
  } else {
    weekend.Days[0] = weekend.Days[6] = true;
    weekend.Count = 2;
  }
  if (weekend.Count == 7) {
    Sender.AddValue(0);
    return;
  }
  std::vector<double> holidays;
  // The weekend argument of the international variant moves the holidays one place to the right.
  const int32_t holidaysIndex = AIntl ? 3 : 2;
  if (!ReadHolidays(Sender, AParams, holidaysIndex, holidays)) return;
  const double s = std::floor(DateValueOf(Sender, start));
  const double e = std::floor(DateValueOf(Sender, end));
  const int64_t p = e < s ? -1 : 1;
  // Adding p includes both ends. Monday 2024-01-01 to Wednesday 2024-01-10 gives n = 10, one whole
  // week and 3 days left over.
  const int64_t n = static_cast<int64_t>(e - s) + p;
  const int64_t w = std::llabs(n) / 7;
  const int64_t r = std::llabs(n) - 7 * w;
  int64_t h = 0;
  // The leftover days start after the whole weeks, in the direction of p; in the example they are
  // January 8 to 10, none on a weekend, so q = 10 - (0 + 1 * 2) = 8.
  const double g = s + static_cast<double>(7 * w * p);
  for (int64_t i = 0; i < r; ++i)
    if (weekend.Days[WeekDayOf(g + static_cast<double>(i * p))]) ++h;
  int64_t q = n - p * (h + w * weekend.Count);
  const double low = std::min(s, e);
  const double high = std::max(s, e);
  // A holiday on a weekend day has already been left out and must not be subtracted again.
  for (double holiday : holidays)
    if (q != 0 && holiday >= low && holiday <= high && !weekend.Days[WeekDayOf(holiday)]) q -= p;
  PushInteger(Sender, q);
}

void WorkDayCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool AIntl) {
  if (!CheckPair(Sender, AParams)) return;
  double start = 0;
  double daysValue = 0;
  if (!ReadDate(Sender, AParams, 0, start, true) || !ReadNumberWithoutBoolean(Sender, AParams, 1, daysValue))
    return;
  TWeekend weekend;
  if (AIntl) {
    if (!ReadWeekend(Sender, AParams, 2, weekend)) return;
  } else {
    weekend.Days[0] = weekend.Days[6] = true;
    weekend.Count = 2;
  }
  // Without a working day the forward stepping in advance would never finish, so this must come
  // before it.
  if (weekend.Count == 7) {
    Sender.SetError(EC::ecValue);
    return;
  }
  std::vector<double> holidays;
  if (!ReadHolidays(Sender, AParams, AIntl ? 3 : 2, holidays)) return;
  // The floor moves fractional negative counts further back: -1.5 becomes -2.
  const double days = std::floor(daysValue);
  if (std::fabs(days) > 1e7) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  double h = std::floor(DateValueOf(Sender, start));
  // A count of 0 returns the start itself, even when it falls on a weekend or a holiday.
  if (days == 0) {
    PushDate(Sender, h);
    return;
  }
  const double p = days < 0 ? -1 : 1;
  // Moves h by ACount working days in the direction of p, ignoring holidays. It gives up once h is
  // no longer above 0, and PushDate then reports #NUM!.
  auto advance = [&](double ACount) {
    for (double i = 0; i < ACount && h > 0;) {
      h += p;
      if (!weekend.Days[WeekDayOf(h)]) ++i;
    }
  };
  // Any seven days in a row hold 7 - k working days, so whole weeks are jumped and only the
  // last (at least one) working days are stepped.
  const double perWeek = 7 - weekend.Count;
  double weeks = std::floor(std::fabs(days) / perWeek);
  double remaining = std::fabs(days) - weeks * perWeek;
  // Ending on a whole-week jump could leave h on a weekend when the start is one. Ten days at five
  // per week therefore become one week and five steps, so the last move lands on a working day.
  if (remaining == 0) {
    weeks -= 1;
    remaining = perWeek;
  }
  h += 7 * weeks * p;
  advance(remaining);
  const double origin = std::floor(DateValueOf(Sender, start));
  // Every holiday passed on a working day costs one more step, which can bring further holidays
  // into range. From Friday 2024-01-12, one day gives Monday 15; with 15 and 16 as holidays, h
  // moves to 16 and then 17.
  if (p > 0) {
    for (double holiday : holidays)
      if (holiday > origin && holiday <= h && !weekend.Days[WeekDayOf(holiday)]) advance(1);
  } else {
    // Going backwards, the holidays are visited from latest to earliest for the same reason.
    for (auto it = holidays.rbegin(); it != holidays.rend(); ++it)
      if (*it < origin && *it >= h && !weekend.Days[WeekDayOf(*it)]) advance(1);
  }
  PushDate(Sender, h);
}
}  // namespace

void fnNetWorkDays(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  NetWorkDaysCore(Sender, AParams, false);
}
void fnNetWorkDays_Intl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  NetWorkDaysCore(Sender, AParams, true);
}
void fnWorkDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  WorkDayCore(Sender, AParams, false);
}
void fnWorkDay_Intl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  WorkDayCore(Sender, AParams, true);
}

// Returns a non-negative fraction whatever the order of the dates. ABasis is not range checked
// here: a value other than 0, 2, 3 or 4 takes the actual-days branch, so callers must validate it
// as fnYearFrac does.
double dxSpreadSheetYearFrac(TdxSpreadSheetFormulaResult& Sender, double AStart, double AEnd,
                             int32_t ABasis) {
  double start = Trunc(AStart);
  double end = Trunc(AEnd);
  const int32_t basis = ABasis;
  if (start > end) std::swap(start, end);
  const platform::CivilDate a = DateOf(Sender, start);
  const platform::CivilDate b = DateOf(Sender, end);
  // The actual-day bases subtract date values, while the 30-day bases work on the calendar dates a
  // and b.
  const double sv = DateValueOf(Sender, start);
  const double ev = DateValueOf(Sender, end);
  double result = 0;
  if (basis == 0 || basis == 4) {
    result = Days360(a, b, start, basis == 4) / 360.0;
  } else if (basis == 2) {
    result = (ev - sv) / 360;
  } else if (basis == 3) {
    result = (ev - sv) / 365;
  } else {
    // 1900 counts as a leap year, in keeping with the 1900-02-29 that DateOf can return.
    auto leap = [](int64_t AYear) { return AYear == 1900 || platform::IsLeapYear(AYear); };
    double length = 365;
    // Beyond one year the divisor is the average length of the calendar years touched: 2019 to
    // 2021 gives (365 + 366 + 365) / 3, about 365.33.
    if (ev > AddMonths(a, 12, false)) {
      double total = 0;
      for (int64_t y = a.Year; y <= b.Year; ++y) total += leap(y) ? 366 : 365;
      length = total / static_cast<double>(b.Year - a.Year + 1);
    } else {
      const auto march1 = [](int64_t AYear) {
        return static_cast<double>(platform::DaysFromCivil(AYear, 3, 1));
      };
      const auto feb28 = [](int64_t AYear) {
        return static_cast<double>(platform::DaysFromCivil(AYear, 2, 28));
      };
      // Within one year, a span that crosses the end of February in a leap year uses 366:
      // 2024-01-01 to 2024-07-01 is 182 / 366, about 0.497.
      if ((leap(a.Year) && leap(b.Year) && a.Year != b.Year) ||
          (leap(a.Year) && sv < march1(a.Year) && ev > feb28(a.Year)) ||
          (leap(b.Year) && sv < march1(b.Year) && ev > feb28(b.Year)))
        length = 366;
    }
    result = (ev - sv) / length;
  }
  return result;
}

void fnYearFrac(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double startValue = 0;
  double endValue = 0;
  double basisValue = 0;
  if (!ReadDate(Sender, AParams, 0, startValue, /*AWithoutBoolean=*/true) ||
      !ReadDate(Sender, AParams, 1, endValue, /*AWithoutBoolean=*/true) ||
      !ReadNumberDefWithoutBoolean(Sender, AParams, 2, 0, basisValue))
    return;
  // Truncation comes before the range test, so 4.9 is taken as basis 4 and -0.5 as basis 0.
  const double basis = Trunc(basisValue);
  if (basis < 0 || basis > 4) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, dxSpreadSheetYearFrac(Sender, startValue, endValue, static_cast<int32_t>(basis)));
}

platform::CivilDate dxSpreadSheetSerialToCivil(TdxSpreadSheetFormulaResult& Sender, double ASerial) {
  return DateOf(Sender, ASerial);
}

// Does no range check; callers get whatever serial the date maps to, such as 1 for 1900-01-01 in
// the 1900 system.
double dxSpreadSheetCivilToSerial(TdxSpreadSheetFormulaResult& Sender, int64_t AYear, int32_t AMonth,
                                  int32_t ADay) {
  return SerialOf(Sender, static_cast<double>(platform::DaysFromCivil(AYear, AMonth, ADay)));
}

int32_t dxSpreadSheetDays360(const platform::CivilDate& AStart, const platform::CivilDate& AEnd,
                             bool AEuropean) {
  // Passing 1 as the start value keeps Days360 from adding the extra day it reserves for a start
  // of 0.
  return Days360(AStart, AEnd, 1, AEuropean);
}
