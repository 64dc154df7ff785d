#include "richedit/fields/DateTimeFieldFormatter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"

namespace dxDateTimeFieldFormatterDetail {

constexpr const Char* AMPMKeyword = u"am/pm";
constexpr const Char* DefaultFormat = u"M/d/yyyy";

String TwoDigits(int64_t AValue, int32_t APatternLength) {
  String text = platform::IntToStr(AValue);
  if (APatternLength == 2 && AValue >= 0 && AValue < 10) text.insert(0, u"0");
  return text;
}

// The first known length not below the asked one, else the largest known length.
int32_t AvailablePatternLength(std::initializer_list<int32_t> AKnown, int32_t APatternLength) {
  for (int32_t length : AKnown)
    if (length >= APatternLength) return length;
  return *(AKnown.end() - 1);
}

bool IsItemLetter(Char AChar) {
  switch (AChar) {
    case u'd':
    case u'D':
    case u'M':
    case u'y':
    case u'Y':
    case u'H':
    case u'h':
    case u'm':
    case u's':
    case u'S':
      return true;
    default:
      return false;
  }
}

// The text of one run of an item letter; AConsumed gets how many letters of the run it used.
// AAfterDayNumber: the item before this one was the day's number, after which a long month name
// takes the form a date's running text gives it (Russian "31 декабря", not "31 декабрь").
String FormatItem(Char ALetter, int32_t ARunLength, const TdxDateTimeParts& AParts,
                  const TdxCultureInfo& ACulture, bool AAfterDayNumber, int32_t& AConsumed) {
  const platform::FormatSettings& settings = ACulture.FormatSettings;
  int32_t length = 0;
  String result;
  switch (ALetter) {
    case u'd':
    case u'D':
      length = AvailablePatternLength({1, 2, 3, 4}, ARunLength);
      if (length <= 2)
        result = TwoDigits(AParts.Day, length);
      else
        result = (length == 3 ? settings.ShortDayNames
                              : settings.LongDayNames)[static_cast<size_t>(AParts.DayOfWeek)];
      break;
    case u'M':
      length = AvailablePatternLength({1, 2, 3, 4}, ARunLength);
      if (length <= 2) {
        result = TwoDigits(AParts.Month, length);
      } else {
        const size_t month = static_cast<size_t>(AParts.Month - 1);
        result = length == 3 ? settings.ShortMonthNames[month] : settings.LongMonthNames[month];
        if (length == 4 && AAfterDayNumber && !settings.GenitiveMonthNames[month].empty())
          result = settings.GenitiveMonthNames[month];
      }
      break;
    case u'y':
    case u'Y':
      length = AvailablePatternLength({2, 4}, ARunLength);
      if (length == 4)
        result = platform::IntToStr(AParts.Year);
      else
        result = AParts.Year > 99 ? TwoDigits(AParts.Year % 100, 2) : platform::IntToStr(AParts.Year);
      break;
    case u'H':
      length = AvailablePatternLength({1, 2}, ARunLength);
      result = TwoDigits(AParts.Hour, length);
      break;
    case u'h':
      length = AvailablePatternLength({1, 2}, ARunLength);
      result = TwoDigits(AParts.Hour % 12 == 0 ? 12 : AParts.Hour % 12, length);
      break;
    case u'm':
      length = AvailablePatternLength({1, 2}, ARunLength);
      result = TwoDigits(AParts.Minute, length);
      break;
    default:  // seconds
      length = AvailablePatternLength({1, 2}, ARunLength);
      result = TwoDigits(AParts.Second, length);
      break;
  }
  AConsumed = std::min(ARunLength, length);
  return result;
}

}  // namespace dxDateTimeFieldFormatterDetail

using namespace dxDateTimeFieldFormatterDetail;

TdxDateTimeParts TdxDateTimeParts::Decode(double ADateTime) {
  const double value = std::isfinite(ADateTime) ? ADateTime : 0;
  // Whole days toward zero; the day-number bound keeps huge values inside the calendar's range.
  const int64_t days = value >= 0 ? platform::DayNumberOf(value) : -platform::DayNumberOf(-value);
  const double fraction = std::fabs(value - std::trunc(value));
  int64_t milliseconds = platform::RoundHalfEven(fraction * 86400000.0);
  milliseconds = std::clamp<int64_t>(milliseconds, 0, 86399999);
  TdxDateTimeParts parts;
  const platform::CivilDate date = platform::CivilFromDays(days);
  parts.Year = date.Year;
  parts.Month = date.Month;
  parts.Day = date.Day;
  parts.DayOfWeek = platform::DayOfWeekFromDays(days);
  const int64_t seconds = milliseconds / 1000;
  parts.Hour = static_cast<int32_t>(seconds / 3600);
  parts.Minute = static_cast<int32_t>(seconds / 60 % 60);
  parts.Second = static_cast<int32_t>(seconds % 60);
  return parts;
}

String TdxDateTimeFieldFormatter::FormatDefault(double AValue) {
  const TdxCultureInfo culture = Culture();
  const String format =
      FUseCurrentCultureDateTimeFormat ? culture.FormatSettings.ShortDateFormat : DefaultFormat;
  return FormatCore(format, AValue, culture.FormatSettings.DateSeparator, u':');
}

String TdxDateTimeFieldFormatter::FormatWithFormatString(const String& AFormat, double AValue) {
  return FormatCore(AFormat, AValue, u'/', u':');
}

String TdxDateTimeFieldFormatter::FormatCore(const String& AFormat, double AValue, Char ADateSeparator,
                                             Char ATimeSeparator) const {
  const TdxCultureInfo culture = Culture();
  const TdxDateTimeParts parts = TdxDateTimeParts::Decode(AValue);
  const size_t length = AFormat.size();
  const size_t keywordLength = String(AMPMKeyword).size();
  String result;
  size_t p = 0;
  bool afterDayNumber = false;
  while (p < length) {
    const Char c = AFormat[p];
    if (IsItemLetter(c)) {
      // No item has a form longer than four letters, so a run is read no further than five: a
      // long run costs time in proportion to its length.
      size_t run = 1;
      while (run < 5 && p + run < length && AFormat[p + run] == c) ++run;
      int32_t consumed = 0;
      result += FormatItem(c, static_cast<int32_t>(run), parts, culture, afterDayNumber, consumed);
      afterDayNumber = (c == u'd' || c == u'D') && consumed <= 2;
      p += static_cast<size_t>(consumed);
      continue;
    }
    if (length - p >= keywordLength &&
        platform::text::SameText(StringView(AFormat).substr(p, keywordLength), AMPMKeyword)) {
      result += parts.Hour < 12 ? u"AM" : u"PM";
      p += keywordLength;
      continue;
    }
    if (c == u'\'') {
      if (p + 2 >= length) {  // the last or second to last character
        ++p;
        continue;
      }
      size_t count = 1;
      while (p + 1 + count < length && AFormat[p + 1 + count] != u'\'') ++count;
      if (p + 1 + count >= length) ThrowUnmatchedQuotesError();
      result += AFormat.substr(p + 1, count);
      p += count + 2;
      continue;
    }
    if (c == u'\\') {
      // A backslash quotes the next character, as the pictures other programs write rely on
      // ("d\ MMMM\ yyyy"); one that ends the picture quotes nothing and is dropped.
      if (p + 1 < length) result += AFormat[p + 1];
      p += 2;
      continue;
    }
    result += c == u'/' ? ADateSeparator : c == u':' ? ATimeSeparator : c;
    ++p;
  }
  return result;
}

String TdxTimeFieldFormatter::FormatDefault(double AValue) {
  if (!UseCurrentCultureDateTimeFormat()) return FormatWithFormatString(u"h:mm am/pm", AValue);
  const TdxCultureInfo culture = Culture();
  return FormatCore(culture.FormatSettings.LongTimeFormat, AValue, culture.FormatSettings.DateSeparator,
                    culture.FormatSettings.TimeSeparator);
}
