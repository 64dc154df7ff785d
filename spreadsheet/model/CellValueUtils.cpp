/*
 * Turns typed text into cell values and back: readers for numbers, currency, percentages,
 * fractions, durations, dates and times, plus value comparison, unit conversion and date
 * formatting. TryTextToCellValue is the broadest reader; it tries its readers in a fixed order and
 * the first that accepts the text decides the type. Small scanners such as ReadNumber move a
 * shared position through the text, and the date and time readers are built on them. Failure is
 * reported by returning false. Dates travel as doubles, whole days plus a fraction of a day, and
 * DateTimeToValue shifts them only when the workbook counts from 1904.
 */
#include "spreadsheet/model/CellValueUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

using platform::Variant;
using platform::VariantType;

// The cast is made on a pointer, so settings of another class give null and fall through to
// CurrencyString. The result can still be empty, which TryCurrencyTextToNumber checks before
// searching for it.
String dxSpreadSheetCurrencySymbol(const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  if (auto* settings = dynamic_cast<const TdxSpreadSheetFormatSettings*>(&AFormatSettings))
    if (!settings->CurrencyFormat.empty()) return settings->CurrencyFormat;
  return AFormatSettings.Data.CurrencyString;
}

void RemoveThousandSeparators(String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  const Char separator = AFormatSettings.Data.ThousandSeparator;
  // A zero character means no separator is set, so the text stays as it is.
  if (separator == 0) return;
  std::erase(AText, separator);
}

namespace {

// A number with the sheet's settings, failing that with the process's.
bool TryReadFloat(const String& AText, double& AValue,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  // The order matters for a text that both settings can read: the sheet's reading wins.
  if (platform::TryStrToFloat(AText, AValue, AFormatSettings.Data)) return true;
  return platform::TryStrToFloat(AText, AValue, platform::FormatSettings::Default());
}

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// Reads an unsigned decimal number at APos; false when there is no digit.
bool ReadNumber(StringView AText, size_t& APos, int32_t& AValue, int32_t& ADigits) {
  // The value is summed in 64 bits and checked after each digit, so a long run of digits ends the
  // read before it could overflow. On failure APos may already have moved past some digits, so
  // callers give up or start again from a position of their own.
  int64_t value = 0;
  ADigits = 0;
  while (APos < AText.size() && IsDigit(AText[APos])) {
    value = value * 10 + (AText[APos] - u'0');
    if (value > 1000000) return false;  // no date part is that large
    ++APos;
    ++ADigits;
  }
  // ADigits counts leading zeros too: "07" gives 7 with two digits. Callers use the count to tell
  // a two-digit year from a four-digit one.
  AValue = static_cast<int32_t>(value);
  return ADigits > 0;
}

void SkipBlanks(StringView AText, size_t& APos) {
  while (APos < AText.size() && AText[APos] == u' ') ++APos;
}

// The order of day, month and year in a short date format: a string of 'D', 'M', 'Y'.
String DateOrder(const String& AShortDateFormat) {
  // Keeps the first occurrence of each letter, so "dd.MM.yyyy" gives "DMY". A format that lacks
  // one of the three falls back to "MDY", which lets callers index all three places.
  String order;
  for (Char c : AShortDateFormat) {
    Char upper = (c >= u'a' && c <= u'z') ? static_cast<Char>(c - 32) : c;
    if ((upper == u'D' || upper == u'M' || upper == u'Y') && order.find(upper) == String::npos)
      order += upper;
  }
  if (order.size() != 3) order = u"MDY";
  return order;
}

bool MatchesIgnoringCase(StringView AText, size_t APos, StringView AWord) {
  // The length test comes before any indexing, so a word longer than the rest of the text is a
  // mismatch and not a read past the end. An empty word matches nothing.
  if (AWord.empty() || APos + AWord.size() > AText.size()) return false;
  for (size_t i = 0; i < AWord.size(); ++i) {
    Char a = AText[APos + i], b = AWord[i];
    // Only the letters a to z are folded; a marker in another alphabet has to be typed in the same
    // case as in the settings.
    if (a >= u'a' && a <= u'z') a = static_cast<Char>(a - 32);
    if (b >= u'a' && b <= u'z') b = static_cast<Char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

int32_t CurrentYear() {
  std::time_t now = std::time(nullptr);
  // The year is that of the process's local time zone, so around New Year it can differ from the
  // UTC year. tm_year counts from 1900.
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

// A time "h:mm[:ss[.zzz]] [AM|PM]" from APos to the end; AValue is the fraction of a day.
bool TryReadTime(StringView AText, size_t APos, double& AValue, const platform::FormatSettings& ASettings) {
  int32_t parts[3] = {0, 0, 0};
  int32_t count = 0, digits = 0;
  double fraction = 0;
  SkipBlanks(AText, APos);
  while (count < 3) {
    // A separator promises another part, so "12:" fails here when no digit follows it.
    if (!ReadNumber(AText, APos, parts[count], digits)) return false;
    ++count;
    if (APos < AText.size() && AText[APos] == ASettings.TimeSeparator) {
      ++APos;
      continue;
    }
    break;
  }
  // A fraction is read only after seconds: "1:02:03.5" adds half a second, while in "1:02.5" the
  // tail is left over and makes the read fail below.
  if (count == 3 && APos < AText.size() && AText[APos] == ASettings.DecimalSeparator) {
    ++APos;
    double scale = 0.1;
    while (APos < AText.size() && IsDigit(AText[APos])) {
      fraction += (AText[APos] - u'0') * scale;
      scale /= 10;
      ++APos;
    }
  }
  SkipBlanks(AText, APos);
  int32_t hours = parts[0];
  bool dayHalf = false;
  // Whatever is left after the numbers has to be an AM or PM marker that reaches the end of the
  // text.
  if (APos < AText.size()) {
    dayHalf = true;
    // Settings without markers of their own still accept the English ones.
    const String am = ASettings.TimeAMString.empty() ? String(u"AM") : ASettings.TimeAMString;
    const String pm = ASettings.TimePMString.empty() ? String(u"PM") : ASettings.TimePMString;
    bool isPM;
    if (MatchesIgnoringCase(AText, APos, am)) {
      isPM = false;
      APos += am.size();
    } else if (MatchesIgnoringCase(AText, APos, pm)) {
      isPM = true;
      APos += pm.size();
    } else {
      return false;
    }
    SkipBlanks(AText, APos);
    if (APos != AText.size() || hours < 1 || hours > 12) return false;
    // The remainder turns 12 into 0 before the half day is added: "12:30 AM" becomes 0:30, "12:30
    // PM" stays 12:30, and "4 PM" becomes 16.
    hours = hours % 12 + (isPM ? 12 : 0);
  }
  // A lone number is not a time; with AM or PM after it, it is the hour ("4 PM").
  if (count < 2 && !dayHalf) return false;
  // "24:00" is the midnight that ends the day.
  const bool endOfDay = hours == 24 && parts[1] == 0 && parts[2] == 0 && fraction == 0;
  if ((hours > 23 && !endOfDay) || parts[1] > 59 || parts[2] > 59) return false;
  // For "4 PM" this is 57600 / 86400, about 0.6667. "24:00" gives exactly 1, the one result that
  // is not below a day; TryTextToDateTime relies on that.
  AValue = (hours * 3600.0 + parts[1] * 60.0 + parts[2] + fraction) / 86400.0;
  return true;
}

// The month a word names: a month's name in any of its forms, its abbreviation with or without
// its dot, or the first three letters or more of a name ("фев", "февр", "февраля", "Feb"); 0 for
// none.
int32_t MonthByName(StringView AWord, const platform::FormatSettings& ASettings) {
  // At least three letters are asked for, so "ma" does not pick a month by accident.
  if (AWord.size() < 3) return 0;
  const String word = platform::text::FoldCase(AWord);
  const auto names = {&ASettings.LongMonthNames, &ASettings.GenitiveMonthNames, &ASettings.ShortMonthNames,
                      &ASettings.GenitiveShortMonthNames};
  // The tables are searched in the order listed and each from January on, so a beginning shared by
  // several names gives the earliest month in the first table that has it.
  for (const std::array<String, 12>* forms : names)
    for (size_t m = 0; m < 12; ++m) {
      String name = platform::text::FoldCase((*forms)[m]);
      // The word arrives without its dot because IsWordLetter stops at one, so the dot of an
      // abbreviation in the settings is dropped too before comparing.
      if (!name.empty() && name.back() == u'.') name.pop_back();
      if (name.size() >= word.size() && name.compare(0, word.size(), word) == 0)
        return static_cast<int32_t>(m) + 1;
    }
  return 0;
}

bool IsWordLetter(Char C) {
  // Defined by what it excludes, so letters of any alphabet pass without a table of them.
  return !IsDigit(C) && C != u' ' && C != u'.' && C != u'-' && C != u',' && C != u'/';
}

// A date whose month is named: "1 февраля 2027", "3 мар 27", "1 фев", "5-Feb-2027", from the text's
// start; AEnd is where it ends. Without a year it is the current year's.
bool TryReadNamedMonthDate(StringView AText, size_t& AEnd, double& AValue,
                           const platform::FormatSettings& ASettings) {
  size_t pos = 0;
  int32_t day = 0, digits = 0;
  // A day has at most two digits. This also turns away "2027-02-01", which is then left to
  // TryReadIsoDate.
  if (!ReadNumber(AText, pos, day, digits) || digits > 2) return false;
  const auto skipSeparators = [&] {
    const size_t start = pos;
    while (pos < AText.size() && (AText[pos] == u' ' || AText[pos] == u'-' || AText[pos] == u'\u00A0')) ++pos;
    return pos > start;
  };
  // At least one separator must stand between day and month, so "1feb" is refused.
  if (!skipSeparators()) return false;
  const size_t wordStart = pos;
  while (pos < AText.size() && IsWordLetter(AText[pos])) ++pos;
  const int32_t month = MonthByName(AText.substr(wordStart, pos - wordStart), ASettings);
  if (month == 0) return false;
  if (pos < AText.size() && AText[pos] == u'.') ++pos;
  int32_t year = CurrentYear();
  // Remembered so that a number which proves not to be a year can be handed back. In "1 Feb 10:30"
  // the 10 is followed by a colon, so the position returns to just after the month and the caller
  // reads " 10:30" as the time.
  const size_t afterMonth = pos;
  int32_t typed = 0;
  // A year has exactly two or four digits and ends at a blank or at the end of the text. Two
  // digits below 30 belong to 2000 and later: 27 gives 2027, 30 gives 1930.
  if (skipSeparators() && ReadNumber(AText, pos, typed, digits) && (digits == 2 || digits == 4) &&
      (pos == AText.size() || AText[pos] == u' '))
    year = digits == 2 ? typed + (typed < 30 ? 2000 : 1900) : typed;
  else
    pos = afterMonth;  // no year: what follows is a time or nothing
  // Set before the date is checked, so AEnd means something only when the function returns true.
  AEnd = pos;
  return dxTryEncodeDate(year, month, day, AValue);
}

// A date in the international order, "2027-02-01", from the text's start.
bool TryReadIsoDate(StringView AText, size_t& AEnd, double& AValue) {
  size_t pos = 0;
  int32_t parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  for (int32_t i = 0; i < 3; ++i) {
    // The bounds test comes first in the condition, so the character is read, and the position
    // moved past it, only when there is one.
    if (i > 0 && (pos >= AText.size() || AText[pos++] != u'-')) return false;
    if (!ReadNumber(AText, pos, parts[i], digits[i])) return false;
  }
  // The four-digit year is what sets this form apart from a short date written with dashes, such
  // as "01-02-2027". Month and day may have one digit each.
  if (digits[0] != 4 || digits[1] > 2 || digits[2] > 2) return false;
  AEnd = pos;
  return dxTryEncodeDate(parts[0], parts[1], parts[2], AValue);
}

}  // namespace

bool dxTryEncodeDate(int32_t AYear, int32_t AMonth, int32_t ADay, double& AValue) {
  // The month is checked before DaysInMonth is asked about it. AValue is written only when the
  // whole date is valid, so February 29 of a common year returns false and leaves it alone.
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1) return false;
  if (ADay > platform::DaysInMonth(AYear, AMonth)) return false;
  AValue = static_cast<double>(platform::DaysFromCivil(AYear, AMonth, ADay));
  return true;
}

// The inverse of dxTryEncodeDate for the date part; the time of day is not returned.
void dxDecodeDate(double ADateTime, int32_t& AYear, int32_t& AMonth, int32_t& ADay) {
  const platform::CivilDate date = platform::CivilFromDateTime(ADateTime);
  AYear = static_cast<int32_t>(date.Year);
  AMonth = date.Month;
  ADay = date.Day;
}

bool dxTryStrToDateTime(StringView AText, double& AValue, const platform::FormatSettings& ASettings,
                        bool AYearRequired) {
  // The view below points into this trimmed copy, so the copy has to live as long as the scan
  // does.
  const String text = platform::Trim(AText);
  StringView view(text);
  if (view.empty()) return false;
  // A time alone.
  double time = 0;
  // Time goes first because it must use up the whole text: a date followed by a time fails here
  // and goes on to the date readers.
  if (TryReadTime(view, 0, time, ASettings)) {
    AValue = time;
    return true;
  }
  // A date that names its month, or in the international order: neither reads as anything else,
  // so a year is not needed.
  size_t end = 0;
  double named = 0;
  // Both readers start again from the beginning of the text, so a failed first one leaves nothing
  // behind that the second depends on.
  if (TryReadNamedMonthDate(view, end, named, ASettings) || TryReadIsoDate(view, end, named)) {
    time = 0;
    // Once such a date is found, the rest must be a blank and a valid time. There is no second try
    // as a short date: "2027-02-01T10:30" returns false.
    if (end < view.size() && (view[end] != u' ' || !TryReadTime(view, end, time, ASettings))) return false;
    AValue = named + time;
    return true;
  }
  // A date: two or three numbers separated by the date separator, in the short-date order.
  size_t pos = 0;
  int32_t numbers[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  int32_t count = 0;
  while (count < 3) {
    // As with times, a separator needs a number after it: "1/2/" fails when the third number is
    // looked for.
    if (!ReadNumber(view, pos, numbers[count], digits[count])) return false;
    ++count;
    if (pos < view.size() && view[pos] == ASettings.DateSeparator) {
      ++pos;
      continue;
    }
    break;
  }
  // One number is not a date, and two are one only where the caller allows the year to be left
  // out.
  if (count < 2 || (count == 2 && AYearRequired)) return false;
  const String order = DateOrder(ASettings.ShortDateFormat);
  int32_t day = 0, month = 0, year = 0;
  if (count == 3) {
    for (size_t i = 0; i < 3; ++i) {
      // The place of a number in the text gives its meaning through the format's order: "1/2/27"
      // is January 2 under "MDY" and February 1 under "DMY".
      if (order[i] == u'D') day = numbers[i];
      if (order[i] == u'M') month = numbers[i];
      if (order[i] == u'Y') {
        year = numbers[i];
        // The count of digits decides and not the value, so a year typed as "0027" stays the year
        // 27.
        if (digits[i] <= 2) year += year < 30 ? 2000 : 1900;  // two-digit years: 1930..2029
      }
    }
  } else {
    // Day and month in the order they have in the format; the current year.
    const String dm = [&] {
      String r;
      for (Char c : order)
        if (c != u'Y') r += c;
      return r;
    }();
    // With the year taken out of the order two letters remain: "3/4" is March 4 where the month
    // comes first and April 3 where the day does.
    day = dm[0] == u'D' ? numbers[0] : numbers[1];
    month = dm[0] == u'M' ? numbers[0] : numbers[1];
    year = CurrentYear();
  }
  double date = 0;
  if (!dxTryEncodeDate(year, month, day, date)) return false;
  if (pos < view.size()) {
    // The time has to be set off by a blank, which TryReadTime then skips.
    if (view[pos] != u' ') return false;
    if (!TryReadTime(view, pos, time, ASettings)) return false;
  } else {
    time = 0;
  }
  AValue = date + time;
  return true;
}

bool TryTextToDateTime(const String& AText, double& AValue,
                       const TdxSpreadSheetCustomFormatSettings& AFormatSettings, bool AYearRequired) {
  // "24:00" typed or read alone is a day's duration, as "24:30" is: the duration reading takes it,
  // where a time of day would make it the midnight that starts the day (TIMEVALUE's reading).
  double time = 0;
  // TryReadTime returns at most 1, and only for "24:00", so this test singles out that one text
  // and leaves it to TryDuration.
  if (TryReadTime(AText, 0, time, AFormatSettings.Data) && time >= 1) return false;
  // A copy, because each attempt puts its own date separator into it; the caller's settings stay
  // as they were.
  platform::FormatSettings settings = AFormatSettings.Data;
  auto attempt = [&](Char ASeparator) {
    settings.DateSeparator = ASeparator;
    double value = 0;
    // A date before day 0 of the day count is refused even when it is a real calendar date.
    if (dxTryStrToDateTime(AText, value, settings, AYearRequired) && value >= 0) {
      AValue = value;
      return true;
    }
    return false;
  };
  const Char separator = AFormatSettings.Data.DateSeparator;
  // The configured separator is tried first, the others only when it fails. With a dot configured,
  // "1/2/2027" is still read, through the slash. A dot is never tried as a substitute for another
  // separator, and the order of day and month stays that of the settings throughout.
  if (attempt(separator)) return true;
  switch (separator) {
    case u'-':
      return attempt(u'/');
    case u'.':
      return attempt(u'/') || attempt(u'-');
    case u'/':
      return attempt(u'-');
    default:
      return false;
  }
}

bool TryGroupedTextToNumber(const String& AText, const platform::FormatSettings& ASettings, double& AValue) {
  const Char thousand = ASettings.ThousandSeparator;
  // Grouping cannot be recognised without a separator, or with one that is also the decimal
  // separator.
  if (AText.empty() || thousand == 0 || thousand == ASettings.DecimalSeparator) return false;
  // Where the separator is a no-break space, the ordinary space typed for it counts as it.
  const bool spaceToo = thousand == u'\u00A0' || thousand == u'\u202F';
  const auto separates = [&](Char AChar) { return AChar == thousand || (spaceToo && AChar == u' '); };
  size_t pos = AText.front() == u'-' || AText.front() == u'+' ? 1 : 0;
  // Groups are checked only in the whole part; without a decimal separator that is the entire
  // text.
  const size_t end = std::min(AText.find(ASettings.DecimalSeparator), AText.size());
  int32_t digits = 0;
  bool grouped = false;
  for (; pos < end; ++pos) {
    const Char c = AText[pos];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (separates(c) && digits > 0 && (grouped ? digits == 3 : digits <= 3)) {
      grouped = true;
      digits = 0;
    } else {
      return false;
    }
  }
  // The last group must be complete, so "12,34" is refused. A number with no group separator at
  // all is refused as well: plain numbers are for other readers.
  if (!grouped || digits != 3) return false;
  String plain;
  // Separators are dropped only before the decimal separator; one after it stays and is left for
  // the number parser to judge.
  for (size_t i = 0; i < AText.size(); ++i)
    if (!(i < end && separates(AText[i]))) plain += AText[i];
  return platform::TryStrToFloat(plain, AValue, ASettings);
}

namespace {

// A percentage's value: its digits read again with the exponent two lower, so that the value is the
// double nearest to what was typed ("1,86%" is 0.0186; the parsed 1.86 divided by 100 is
// 0.018600000000000002). AText is a number the settings' parser took, with ADecimal its separator;
// group separators and blanks between its digits are skipped.
double HundredthOf(const String& AText, Char ADecimal, double ANumber) {
  // Rebuilt in the form from_chars reads whatever the locale: a dot for decimals and a plain
  // exponent. "5e3" becomes "5e1", which is 50.
  std::string digits;
  int32_t exponent = -2;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (IsDigit(c) || c == u'-') {
      digits += static_cast<char>(c);
    } else if (c == ADecimal) {
      digits += '.';
    } else if (c == u'e' || c == u'E') {
      int32_t typed = 0;
      String rest = AText.substr(i + 1);
      if (!rest.empty() && rest.front() == u'+') rest.erase(0, 1);
      // An exponent that is no integer or is out of this range falls back to plain division; the
      // limits also keep the sum with -2 far from overflow.
      if (!platform::TryStrToInt(platform::Trim(rest), typed) || typed < -100000 || typed > 100000)
        return ANumber / 100;
      exponent += typed;
      break;
    }
  }
  digits += "e" + std::to_string(exponent);
  double result = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  // A result out of range, or characters left unread, also falls back to division of the number
  // already parsed.
  if (error != std::errc() || end != digits.data() + digits.size()) return ANumber / 100;
  return result;
}

}  // namespace

bool TryPercentTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                            double& AValue, int32_t& ADecimals) {
  // Trimmed twice, around the whole and again after the sign is taken off, so "5 %" reads like
  // "5%".
  String text = platform::Trim(AText);
  if (text.size() < 2 || text.back() != u'%') return false;
  text.pop_back();
  text = platform::Trim(text);
  if (text.empty() || !IsDigit(text.back())) return false;  // "%", "5%%", "5e%"
  const auto decimalsAfter = [&](Char ASeparator) {
    const size_t at = text.find(ASeparator);
    int32_t count = 0;
    if (at != String::npos)
      for (size_t i = at + 1; i < text.size() && IsDigit(text[i]); ++i) ++count;
    return count;
  };
  const platform::FormatSettings& own = AFormatSettings.Data;
  const platform::FormatSettings& process = platform::FormatSettings::Default();
  double number = 0;
  // The separator has to be that of the settings that read the number, because both the count of
  // decimals and HundredthOf look for it in the text.
  Char separator = own.DecimalSeparator;
  if (platform::TryStrToFloat(text, number, own) || TryGroupedTextToNumber(text, own, number))
    separator = own.DecimalSeparator;
  else if (platform::TryStrToFloat(text, number, process))
    separator = process.DecimalSeparator;
  else
    return false;
  // An infinite or undefined number is refused before either output is written.
  if (!std::isfinite(number)) return false;
  // Counts the decimals as typed, trailing zeros included: "12.50%" gives 0.125 and 2 decimals
  // where the dot is the separator.
  ADecimals = decimalsAfter(separator);
  AValue = HundredthOf(text, separator, number);
  return true;
}

namespace {

// An accountant's negative, "(123,45)": the number, and the format that shows it again in its
// parentheses with the decimals it was typed with (none for a number in exponent form, which
// General shows as well as any).
bool TryParenthesizedNegative(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                              double& AValue, String& AFormatCode) {
  if (AText.size() < 3 || AText.front() != u'(' || AText.back() != u')') return false;
  const String inner = platform::Trim(StringView(AText).substr(1, AText.size() - 2));
  // The parentheses already mean a negative, so a sign inside them is refused and the number must
  // begin with a digit.
  if (inner.empty() || !IsDigit(inner.front())) return false;  // "(-5)", "(+5)", "( )"
  double number = 0;
  if (!TryReadFloat(inner, number, AFormatSettings) &&
      !TryGroupedTextToNumber(inner, AFormatSettings.Data, number))
    return false;
  AValue = -number;
  // Returns with AFormatCode as it came in, which is empty because TrySpecialTextToNumber cleared
  // it.
  if (inner.find_first_of(u"eE") != String::npos) return true;
  int32_t decimals = 0;
  const size_t separator = inner.find(AFormatSettings.Data.DecimalSeparator);
  if (separator != String::npos)
    for (size_t i = separator + 1; i < inner.size() && IsDigit(inner[i]) && decimals < 15; ++i) ++decimals;
  // The code is written with comma and dot whatever the sheet's separators are. With a decimal
  // comma, "(1234,50)" gives -1234.5 and "#,##0.00_);(#,##0.00)". At most 15 decimals are kept.
  String positive = u"#,##0";
  if (decimals > 0) positive += u"." + String(static_cast<size_t>(decimals), u'0');
  AFormatCode = positive + u"_);(" + positive + u")";
  return true;
}

bool TryDuration(const String& AText, const platform::FormatSettings& ASettings, double& AValue,
                 String& AFormatCode) {
  size_t pos = 0;
  int32_t parts[3] = {0, 0, 0};
  int32_t digits = 0, count = 0;
  while (count < 3) {
    if (!ReadNumber(AText, pos, parts[count], digits)) return false;
    if (count > 0 && digits != 2) return false;  // minutes and seconds are written with two digits
    ++count;
    if (pos < AText.size() && AText[pos] == ASettings.TimeSeparator) {
      ++pos;
      continue;
    }
    break;
  }
  // Fewer than 24 hours is a time of day and not a duration, so "23:59" is refused here. One
  // number alone is refused too.
  if (pos != AText.size() || count < 2 || parts[0] < 24 || parts[1] > 59 || parts[2] > 59) return false;
  // "25:30" gives 91800 / 86400 = 1.0625 with "[h]:mm", whose bracketed hours are not cut at 24.
  AValue = (parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) / 86400.0;
  AFormatCode = count == 3 ? u"[h]:mm:ss" : u"[h]:mm";
  return true;
}

bool TryFraction(const String& AText, double& AValue, String& AFormatCode) {
  const String text = platform::Trim(AText);
  size_t pos = 0;
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) ++pos;
  int32_t first = 0, firstDigits = 0;
  if (!ReadNumber(text, pos, first, firstDigits)) return false;
  int32_t whole = 0, numerator = first;
  // A blank after the first number makes it the whole part: in "2 3/16" the 2 is the whole and 3
  // the numerator.
  if (pos < text.size() && text[pos] == u' ') {
    SkipBlanks(text, pos);
    whole = first;
    int32_t digits = 0;
    if (!ReadNumber(text, pos, numerator, digits)) return false;
  } else if (AText.empty() || AText.front() != u' ' || negative) {
    return false;  // "1/2" is a date where one is read, else text
  }
  int32_t denominator = 0, denominatorDigits = 0;
  if (pos >= text.size() || text[pos] != u'/') return false;
  ++pos;
  if (!ReadNumber(text, pos, denominator, denominatorDigits) || pos != text.size() || denominator == 0)
    return false;
  // The sign is applied after whole and fraction are added, so "-2 3/16" is -2.1875 and not
  // -1.8125.
  AValue = whole + static_cast<double>(numerator) / denominator;
  if (negative) AValue = -AValue;
  const String places(static_cast<size_t>(std::min(denominatorDigits, 5)), u'?');
  AFormatCode = u"# " + places + u"/" + places;
  return true;
}

}  // namespace

bool TrySpecialTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                            double& AValue, String& AFormatCode) {
  // Cleared first, so an empty code after success means that the reader had no format to suggest.
  AFormatCode.clear();
  const String text = platform::Trim(AText);
  if (text.empty()) return false;
  // TryFraction gets the untrimmed text because a leading blank carries meaning for it; the other
  // two get the trimmed one.
  return TryParenthesizedNegative(text, AFormatSettings, AValue, AFormatCode) ||
         TryDuration(text, AFormatSettings.Data, AValue, AFormatCode) ||
         TryFraction(AText, AValue, AFormatCode);
}

bool TryCurrencyTextToNumber(const String& AText, double& AValue,
                             const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  const String symbol = dxSpreadSheetCurrencySymbol(AFormatSettings);
  // The symbol is required: without it the text is left to the plain number reader.
  if (symbol.empty() || AText.find(symbol) == String::npos) return false;
  String text = platform::Trim(AText);
  const bool inParentheses = text.size() >= 2 && text.front() == u'(' && text.back() == u')';
  // Parentheses and a minus sign both mean negative, and together they still negate once. The
  // minus may stand before or after the symbol: "-$5" and "$-5" both give -5.
  const bool negative = inParentheses || text.find(u'-') != String::npos;
  if (negative) {
    const size_t minus = text.find(u'-');
    if (minus != String::npos) text.erase(minus, 1);
    if (inParentheses) text = text.substr(1, text.size() - 2);
  }
  // Searched again because the text has been trimmed and may have lost its minus sign and
  // parentheses, so an earlier position would no longer hold.
  const size_t at = text.find(symbol);
  if (at == String::npos) return false;
  text.erase(at, symbol.size());
  text = platform::Trim(text);
  // Group sizes are not checked here, unlike in TryGroupedTextToNumber.
  RemoveThousandSeparators(text, AFormatSettings);
  double value = 0;
  if (!TryReadFloat(text, value, AFormatSettings)) return false;
  AValue = negative ? -value : value;
  return true;
}

bool TryTypedTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                          double& AValue) {
  // The count of decimals and the format code are dropped; a caller that wants them calls the two
  // readers directly. A plain "12" is taken by none of the three, so it has to be read elsewhere.
  int32_t decimals = 0;
  String format;
  return TryGroupedTextToNumber(AText, AFormatSettings.Data, AValue) ||
         TryPercentTextToNumber(AText, AFormatSettings, AValue, decimals) ||
         TrySpecialTextToNumber(AText, AFormatSettings, AValue, format);
}

bool TryTextToCellValue(const String& AText, Variant& AValue,
                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                        TdxSpreadSheetCellDataType* AValueType, bool ADateNeedsYear) {
  // Writes the value and, where the caller asked for it, the type. A return of false passes by
  // this, so both outputs then keep what they had.
  auto result = [&](Variant AResult, TdxSpreadSheetCellDataType AType) {
    AValue = std::move(AResult);
    if (AValueType != nullptr) *AValueType = AType;
    return true;
  };
  // Texts with an equals sign or a double quote anywhere are turned away before any reader sees
  // them.
  if (AText.find(u'=') != String::npos || AText.find(u'"') != String::npos) return false;
  // Empty text is a success with a null value, not a failure. A text of blanks is not empty and
  // goes on to the readers.
  if (AText.empty()) return result(Variant(platform::VariantNull{}), TdxSpreadSheetCellDataType::cdtBlank);
  double number = 0;
  // From here on the order decides: a text that reads both as a number and as a date becomes a
  // number, and a date is tried last.
  if (TryCurrencyTextToNumber(AText, number, AFormatSettings))
    return result(Variant(number), TdxSpreadSheetCellDataType::cdtCurrency);
  if (TryReadFloat(AText, number, AFormatSettings))
    return result(Variant(number), TdxSpreadSheetCellDataType::cdtFloat);
  if (SameTextIgnoreCase(AText, platform::GetResourceString(sdxTrue)))
    return result(Variant(true), TdxSpreadSheetCellDataType::cdtBoolean);
  if (SameTextIgnoreCase(AText, platform::GetResourceString(sdxFalse)))
    return result(Variant(false), TdxSpreadSheetCellDataType::cdtBoolean);
  // The reader returns days before any shift; DateTimeToValue then moves them to the workbook's
  // own date system.
  if (TryTextToDateTime(AText, number, AFormatSettings, ADateNeedsYear))
    return result(Variant(platform::VariantDate{DateTimeToValue(AFormatSettings.DateTimeSystem, number)}),
                  TdxSpreadSheetCellDataType::cdtDateTime);
  return false;
}

bool IsNumericOrDateValue(const Variant& AValue) {
  return AValue.IsNumeric() || AValue.Type() == VariantType::Date;
}

bool IsEmptyOrNullValue(const Variant& AValue) { return AValue.IsEmpty() || AValue.IsNull(); }

namespace {
// Cell values compare with case ignored code unit by code unit, through Unicode's simple case
// mapping and without any locale: the order of texts never depends on the user's language.
String CaseKey(const String& AText) {
  String result(AText);
  for (Char& c : result) c = platform::text::ToUpper(c);
  return result;
}
}  // namespace

bool SameTextIgnoreCase(const String& A, const String& B) {
  // CaseKey maps one code unit to one, so texts of different length can never match and the keys
  // are built only for equal lengths.
  return A.size() == B.size() && CaseKey(A) == CaseKey(B);
}

namespace {
// Gives any value a number to compare by. A date counts with its stored value, so two dates
// compare correctly only within the same date system; types not listed count as 0.
double NumericValue(const Variant& AValue) {
  switch (AValue.Type()) {
    case VariantType::Boolean:
      return AValue.AsBoolean() ? 1 : 0;
    case VariantType::Int64:
      return static_cast<double>(AValue.AsInt64());
    case VariantType::Double:
      return AValue.AsDouble();
    case VariantType::Date:
      return AValue.AsDate().Value;
    case VariantType::Error:
      return AValue.AsError().Code;
    default:
      return 0;
  }
}

template <typename T>
int32_t Sign(const T& A, const T& B) {
  // Needs only the less-than operator. Values of which neither is less, a NaN among them, give 0.
  return A < B ? -1 : (B < A ? 1 : 0);
}
}  // namespace

// Empty sorts before null and null before all else. Two texts compare by their code units, so case
// matters here.
int32_t dxVariantCompare(const Variant& V1, const Variant& V2) {
  const bool empty1 = V1.IsEmpty(), empty2 = V2.IsEmpty();
  if (empty1 || empty2) return empty1 == empty2 ? 0 : (empty1 ? -1 : 1);
  const bool null1 = V1.IsNull(), null2 = V2.IsNull();
  if (null1 || null2) return null1 == null2 ? 0 : (null1 ? -1 : 1);
  const bool text1 = V1.Type() == VariantType::String, text2 = V2.Type() == VariantType::String;
  if (text1 && text2) return Sign(V1.AsString(), V2.AsString());
  if (text1 != text2) {
    // A text against a number compares as numbers when the text reads as one, else as texts.
    const Variant& text = text1 ? V1 : V2;
    const Variant& other = text1 ? V2 : V1;
    double number = 0;
    int32_t result;
    // Read with invariant settings, so the result does not change with the user's separators. The
    // text "10" is above the number 9, although as texts "10" would come before "9".
    if (platform::TryStrToFloat(text.AsString(), number, platform::FormatSettings::Invariant()))
      result = Sign(number, NumericValue(other));
    else
      result = Sign(text.AsString(), other.ToString());
    // The result was worked out as text against other, so its sign is turned when the text was the
    // second value.
    return text1 ? result : -result;
  }
  return Sign(NumericValue(V1), NumericValue(V2));
}

// The comparison for formulas, which ranks by type before it looks at content. Empty and null
// count alike as blank, and two blanks are equal.
int32_t CompareFormulaValues(const Variant& V1, const Variant& V2, bool ACaseSensitive) {
  const bool blank1 = IsEmptyOrNullValue(V1), blank2 = IsEmptyOrNullValue(V2);
  if (blank1 && blank2) return 0;
  const bool text1 = V1.Type() == VariantType::String, text2 = V2.Type() == VariantType::String;
  if (text1) {
    // An empty text equals a blank, while any other text is above it.
    if (V1.AsString().empty() && blank2) return 0;
    if (blank2 || V2.IsNumeric() || V2.Type() == VariantType::Date) return 1;
    if (V2.Type() == VariantType::Boolean) return -1;
    if (ACaseSensitive) return dxVariantCompare(V1, V2);
    // Sign reduces the result to -1, 0 or 1, so that negating it in the swapped call cannot
    // overflow.
    if (text2) return Sign(platform::text::AnsiCompareText(V1.AsString(), V2.AsString()), 0);
    return dxVariantCompare(Variant(CaseKey(V1.AsString())), V2);
  }
  // Only the second value is text here, so the swapped call goes into the branch above and does
  // not swap again.
  if (text2) return -CompareFormulaValues(V2, V1, ACaseSensitive);
  if (!blank1 && !blank2) return dxVariantCompare(V1, V2);
  // A single blank stands for the number 0: it equals 0 and is above -5.
  return blank1 ? dxVariantCompare(Variant(0.0), V2) : dxVariantCompare(V1, Variant(0.0));
}

// From a cell's stored value to the common day count; DateTimeToValue is the exact reverse.
// Applying either one twice shifts the date twice.
double ValueToDateTime(TdxSpreadSheetDateTimeSystem ADateSystem, double AValue) {
  return ADateSystem == TdxSpreadSheetDateTimeSystem::dts1904 ? AValue + dxSpreadSheetDate1904Origin : AValue;
}

double DateTimeToValue(TdxSpreadSheetDateTimeSystem ADateSystem, double AValue) {
  return ADateSystem == TdxSpreadSheetDateTimeSystem::dts1904 ? AValue - dxSpreadSheetDate1904Origin : AValue;
}

// One pixel is 9525 EMU. The division is done in floating point so that the fraction is rounded
// and not cut off: 19000 EMU is about 1.995 and gives 2.
int32_t EmuToPixels(int64_t AEmu) { return static_cast<int32_t>(platform::RoundHalfEven(AEmu / 9525.0)); }
float EmuToPixelsF(int64_t AEmu) { return static_cast<float>(AEmu / 9525.0); }
TRect EmuRectToPixels(const TRect& AEmuRect) {
  // Each edge is rounded by itself and not the width, so rectangles that share an edge in EMU
  // still share it in pixels.
  return TRect{EmuToPixels(AEmuRect.Left), EmuToPixels(AEmuRect.Top), EmuToPixels(AEmuRect.Right),
               EmuToPixels(AEmuRect.Bottom)};
}
// Widened before multiplying: 300000 pixels are 2857500000 EMU, more than 32 bits hold.
int64_t PixelsToEmu(int32_t APixels) { return static_cast<int64_t>(APixels) * 9525; }
// A tie goes to the even number: 1.5 pixels are 14287.5 EMU and give 14288.
int64_t PixelsToEmuF(float APixels) { return platform::RoundHalfEven(static_cast<double>(APixels) * 9525.0); }

String dxFormatDateTimePattern(StringView APattern, double ADateTime,
                               const platform::FormatSettings& ASettings) {
  int32_t year, month, day;
  dxDecodeDate(ADateTime, year, month, day);
  // Floor and not truncation, so the fraction is never negative: -0.25 is 18:00 of the day before
  // day 0.
  double fraction = ADateTime - std::floor(ADateTime);
  int64_t seconds = platform::RoundHalfEven(fraction * 86400.0);
  // Rounding can reach a full day just before midnight. The date is already fixed by then, so the
  // time stays at 23:59:59 and does not become hour 24.
  if (seconds >= 86400) seconds = 86399;
  const int32_t hour = static_cast<int32_t>(seconds / 3600);
  const int32_t minute = static_cast<int32_t>(seconds / 60 % 60);
  const int32_t second = static_cast<int32_t>(seconds % 60);
  auto padded = [](int64_t AValue, size_t AWidth) {
    String text = platform::IntToStr(AValue);
    while (text.size() < AWidth) text.insert(text.begin(), u'0');
    return text;
  };
  String result;
  size_t i = 0;
  while (i < APattern.size()) {
    const Char c = APattern[i];
    // The length of a run of equal letters sets the form: "M" gives 2, "MM" 02, "MMM" the short
    // name and "MMMM" the full one. Case matters, as "m" is minutes.
    size_t run = 1;
    while (i + run < APattern.size() && APattern[i + run] == c) ++run;
    switch (c) {
      case u'y':
        // Only a run of two shortens the year; a single "y" gives all its digits.
        result += run == 2 ? padded(year % 100, 2) : padded(year, run);
        break;
      case u'M':
        if (run >= 4 && month >= 1)
          result += ASettings.LongMonthNames[static_cast<size_t>(month - 1)];
        else if (run == 3 && month >= 1)
          result += ASettings.ShortMonthNames[static_cast<size_t>(month - 1)];
        else
          result += padded(month, run);
        break;
      case u'd':
        result += padded(day, run);
        break;
      case u'H':
        result += padded(hour, run);
        break;
      case u'h':
        // On the 12-hour clock hours 0 and 12 both show as 12, and 15 shows as 3.
        result += padded(hour % 12 == 0 ? 12 : hour % 12, run);
        break;
      case u'm':
        result += padded(minute, run);
        break;
      case u's':
        result += padded(second, run);
        break;
      case u'a':
        // A run of any length writes the marker once.
        result += hour < 12 ? ASettings.TimeAMString : ASettings.TimePMString;
        break;
      case u'\'': {
        // Quoted text is copied as it stands, without the quotes. If the closing quote is missing,
        // the literal runs to the end of the pattern.
        size_t end = APattern.find(u'\'', i + 1);
        if (end == StringView::npos) end = APattern.size();
        result += APattern.substr(i + 1, end - i - 1);
        i = end + 1;
        // The position is already past the literal, so the step by run below must not be added.
        continue;
      }
      default:
        result.append(run, c);
        break;
    }
    i += run;
  }
  return result;
}

String dxDateTimeToStr(double ADateTime, const platform::FormatSettings& ASettings, bool ATimeOnly) {
  if (ATimeOnly) return dxFormatDateTimePattern(ASettings.LongTimeFormat, ADateTime, ASettings);
  String result = dxFormatDateTimePattern(ASettings.ShortDateFormat, ADateTime, ASettings);
  // A whole number of days has no time to show, so midnight is printed as the date alone unless
  // ATimeOnly asks for the time.
  if (ADateTime != std::floor(ADateTime))
    result += u" " + dxFormatDateTimePattern(ASettings.LongTimeFormat, ADateTime, ASettings);
  return result;
}
