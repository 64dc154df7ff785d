/*
 * Turns typed date texts into day numbers, independently of the locale's short-date order. The
 * reader first splits the text into at most three numbers or month names, then decides from their
 * arrangement which is the year, month and day, and lastly adds a time of day if text remains.
 * Ambiguous all-number orders such as "03/04/2024" are refused here;
 * dxSpreadSheetTryTextToDateTime then passes them to the reader that follows the settings.
 */
#include "spreadsheet/formulas/DateText.h"

#include <ctime>

#include "platform/text/Case.h"
#include "spreadsheet/model/CellValueUtils.h"

namespace dxDateText {

constexpr const char16_t* kEnglishMonths[12] = {u"January",   u"February", u"March",    u"April",
                                                u"May",       u"June",     u"July",     u"August",
                                                u"September", u"October",  u"November", u"December"};

bool IsDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }
// Setting bit 0x20 folds ASCII capitals to small letters. Every character above 127 counts as a
// letter, so an accented month name stays one word; a word that is no month fails later in
// MonthOfName.
bool IsLetter(Char AChar) { return AChar > 127 || ((AChar | 0x20) >= u'a' && (AChar | 0x20) <= u'z'); }

struct TPart {
  bool Number = false;
  int32_t Value = 0;   // the number, or the month 1..12 of a name
  int32_t Digits = 0;  // of a number
};

// 1..12 for a month name or its abbreviation of at least three letters; 0 otherwise.
int32_t MonthOfName(StringView AWord, const platform::FormatSettings& ASettings) {
  // Two letters can't tell months apart: "Ma" fits March and May, "Ju" fits June and July.
  if (AWord.size() < 3) return 0;
  for (int32_t i = 0; i < 12; ++i) {
    const StringView english(kEnglishMonths[i]);
    // Any beginning of an English name will do: "Sept" equals the first four letters of the name
    // at index 8, which gives 9.
    if (AWord.size() <= english.size() && platform::text::SameText(AWord, english.substr(0, AWord.size())))
      return i + 1;
    for (const String& name : {ASettings.LongMonthNames[static_cast<size_t>(i)],
                               ASettings.ShortMonthNames[static_cast<size_t>(i)]}) {
      String trimmed = name;
      // Abbreviations in the settings may end with a period. It is dropped because the reader
      // takes the period after a word separately, so AWord never contains it. Unlike the English
      // names, these must match in full.
      if (!trimmed.empty() && trimmed.back() == u'.') trimmed.pop_back();
      if (!trimmed.empty() && platform::text::AnsiSameText(AWord, trimmed)) return i + 1;
    }
  }
  return 0;
}

// Two-digit years: 00 to 29 are this century's, 30 to 99 the last one's.
int32_t FullYear(const TPart& APart) {
  // The number of digits decides, not the value: "24" becomes 2024 and "95" becomes 1995, while
  // "0024" stays 24.
  if (APart.Digits <= 2) return APart.Value < 30 ? 2000 + APart.Value : 1900 + APart.Value;
  return APart.Value;
}

bool IsYear(const TPart& APart) { return APart.Number && (APart.Digits == 2 || APart.Digits == 4); }
// Only the lower bound is checked; whether the month has such a day is left to dxTryEncodeDate.
bool IsDay(const TPart& APart) { return APart.Number && APart.Digits <= 2 && APart.Value >= 1; }

}  // namespace dxDateText

int32_t dxSpreadSheetCurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm_year counts from 1900, so 124 means 2024.
  return parts.tm_year + 1900;
}

bool dxSpreadSheetTryReadDateText(StringView AText, double& AValue,
                                  const platform::FormatSettings& ASettings) {
  using namespace dxDateText;
  // The view below points into this string, which therefore has to live until the function
  // returns.
  const String text = platform::Trim(AText);
  const StringView view(text);
  // The date: up to three numbers or words joined by "-", "/", ".", spaces or ", ".
  TPart parts[3];
  int32_t count = 0;
  size_t pos = 0;
  Char separator = 0;
  bool named = false;
  while (pos < view.size() && count < 3) {
    const size_t start = pos;
    TPart& part = parts[count];
    if (IsDigit(view[pos])) {
      while (pos < view.size() && IsDigit(view[pos]) && pos - start < 5) ++pos;
      // A number has at most five digits; a sixth fails the text, so StrToInt gets no more than
      // 99999.
      if (pos < view.size() && IsDigit(view[pos])) return false;
      part.Number = true;
      part.Digits = static_cast<int32_t>(pos - start);
      part.Value = platform::StrToInt(view.substr(start, pos - start));
    } else if (IsLetter(view[pos])) {
      while (pos < view.size() && IsLetter(view[pos])) ++pos;
      part.Value = MonthOfName(view.substr(start, pos - start), ASettings);
      if (part.Value == 0 || named) return false;
      named = true;
      // Taken as part of the abbreviation, so that it isn't recorded as the separator that later
      // parts must repeat.
      if (pos < view.size() && view[pos] == u'.') ++pos;  // "Mar. 15"
    } else {
      return false;
    }
    ++count;
    // One separator between parts: a mark, or a run of spaces with an optional comma.
    const size_t before = pos;
    Char mark = 0;
    if (pos < view.size() && (view[pos] == u'-' || view[pos] == u'/' || view[pos] == u'.')) {
      mark = view[pos++];
    } else {
      if (pos < view.size() && view[pos] == u',') ++pos;
      while (pos < view.size() && view[pos] == u' ') ++pos;
      mark = pos > before ? u' ' : 0;
    }
    // Nothing separates this part from what follows, so the date ends here; any text left is tried
    // as a time.
    if (mark == 0) break;
    // The time follows the date after a space.
    if (mark == u' ' && count >= 2 && pos < view.size() && IsDigit(view[pos])) {
      size_t look = pos;
      while (look < view.size() && IsDigit(view[look])) ++look;
      // Stops before the separator check, which would refuse the space after "2024-03-15". In "15
      // March 13:30" it also keeps 13 from becoming the third part.
      if (look < view.size() && view[look] == ASettings.TimeSeparator) break;
    }
    // Marks must agree, so "2024-03/15" fails. A space after a mark passes only once a month name
    // has been read, as in "15-Mar 2024".
    if (separator != 0 && mark != separator && !(named && mark == u' ')) return false;
    if (mark != u' ') separator = mark;
    if (pos >= view.size()) return false;  // a trailing separator
  }
  if (count < 2) return false;
  int32_t year = 0, month = 0, day = 0;
  if (named) {
    const int32_t at = parts[0].Number ? (parts[1].Number ? 2 : 1) : 0;
    if (at == 2) return false;  // "15 2024 March"
    // The parts other than the month name, in text order. "15-Mar-2024" and "Mar 15, 2024" both
    // leave 15 and 2024, so one check serves both.
    const TPart* rest[2] = {nullptr, nullptr};
    int32_t restCount = 0;
    for (int32_t i = 0; i < count; ++i)
      if (i != at) rest[restCount++] = &parts[i];
    month = parts[at].Value;
    if (restCount == 2) {
      // "15-Mar-2024", "Mar 15, 2024"
      if (!IsDay(*rest[0]) || !IsYear(*rest[1])) return false;
      day = rest[0]->Value;
      year = FullYear(*rest[1]);
    } else if (at == 1) {
      // "15-Mar": this year
      if (!IsDay(*rest[0])) return false;
      day = rest[0]->Value;
      year = dxSpreadSheetCurrentYear();
    } else if (rest[0]->Number && rest[0]->Digits == 4) {
      // "March 2024": its first day
      day = 1;
      year = rest[0]->Value;
    } else if (IsDay(*rest[0])) {
      // "Mar 15": this year
      day = rest[0]->Value;
      // Two digits after a name are a day, not a year: "Mar 24" is the 24th of March.
      year = dxSpreadSheetCurrentYear();
    } else {
      return false;
    }
  } else {
    // Year first: "2024-03-15"; any other order of numbers follows the settings.
    if (count != 3 || parts[0].Digits != 4 || parts[1].Digits > 2 || parts[2].Digits > 2) return false;
    year = parts[0].Value;
    month = parts[1].Value;
    day = parts[2].Value;
  }
  double date = 0;
  // Catches what the digit counts let through, such as month 13 or 31 April.
  if (!dxTryEncodeDate(year, month, day, date)) return false;
  while (pos < view.size() && view[pos] == u' ') ++pos;
  if (pos < view.size()) {
    double time = 0;
    // A time is a fraction of a day, so a remainder that reads as one day or more is refused.
    // "13:30" gives 0.5625, and with 2024-03-15 (45366) the result is 45366.5625.
    if (!dxTryStrToDateTime(view.substr(pos), time, ASettings) || time < 0 || time >= 1) return false;
    date += time;
  }
  // The only write to AValue: after a false result the caller's value is unchanged.
  AValue = date;
  return true;
}

bool dxSpreadSheetTryTextToDateTime(StringView AText, double& AValue,
                                    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  // The fixed forms are tried first; the settings' reader runs only if they don't match.
  return dxSpreadSheetTryReadDateText(AText, AValue, AFormatSettings.Data) ||
         TryTextToDateTime(String(AText), AValue, AFormatSettings);
}
