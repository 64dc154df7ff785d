/*
 * Extends a block of cells into its neighbours, either by continuing the series found in it or by
 * copying it. For a drag, the direction and length come from comparing the source and target
 * areas; a drag that ends inside the source clears values instead. The source is then cut, line by
 * line, into runs of like cells, and a run of numbers, numbered texts or dates gets a pattern
 * fitted to its values. Target cells are visited moving away from the source: each takes a copy of
 * the source cell it wraps round to, and the run's pattern then replaces the value. Patterns count
 * their own steps, so this order of visits decides the result. Filling down or right from a
 * selection is a separate path that copies one row or column, with its merged areas and comments,
 * and uses no patterns.
 */
#include "spreadsheet/view/SpreadSheetAutoFill.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <memory>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"

namespace {

using TType = TdxSpreadSheetCellDataType;
using TdxSpreadSheetHistoryAutoFillAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionAutoFill>;

// Text and formula cells never join a run and get no pattern, so they are plainly copied. An empty
// cell is classed as text.
enum class TFillDataType : uint8_t { afdtText, afdtTextWithNumbers, afdtDateTime, afdtNumeric, afdtFormula };

struct TFillCellInfo {
  TFillDataType DataType = TFillDataType::afdtText;
  String PatternPrefixPart;
  String PatternSuffixPart;
  // Tells whether two neighbouring cells can belong to one run. The parts around the number matter
  // only for numbered texts: "Item 1" and "Item 2" match, while "Item 1" and "Box 2" start
  // separate runs.
  bool Compare(const TFillCellInfo& A) const {
    return DataType == A.DataType &&
           (DataType != TFillDataType::afdtTextWithNumbers ||
            (PatternPrefixPart == A.PatternPrefixPart && PatternSuffixPart == A.PatternSuffixPart));
  }
};

// The no-break space (0xA0) counts as a blank too, so a number set off by one is still found.
bool IsBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == 0xA0; }
bool IsDigitChar(Char C) { return C >= u'0' && C <= u'9'; }

// The run of digits at the start (after blanks, followed by a blank or the end) or else at the
// end (before trailing blanks) of a text; 0-based, AFinish one past the last digit.
bool FindNumberInText(const String& AText, size_t& AStart, size_t& AFinish) {
  size_t i = 0;
  while (i < AText.size() && IsBlank(AText[i])) ++i;
  size_t j = i;
  while (j < AText.size() && IsDigitChar(AText[j])) ++j;
  // Leading digits count only when they stand alone: "1 Quarter" gives 0 and 1, but in "2nd 7" the
  // "2" is passed over and the search at the end finds the 7. With digits in both places, as in
  // "12 5", the leading number wins.
  if (j > i && (j == AText.size() || IsBlank(AText[j]))) {
    AStart = i;
    AFinish = j;
    return true;
  }
  size_t end = AText.size();
  while (end > 0 && IsBlank(AText[end - 1])) --end;
  size_t start = end;
  while (start > 0 && IsDigitChar(AText[start - 1])) --start;
  // No digits at the end either, as in "1st" or an empty text. The output parameters are left
  // untouched, so callers must test the result first.
  if (start == end) return false;
  AStart = start;
  AFinish = end;
  return true;
}

bool IsNumberType(TType AType) {
  return AType == TType::cdtCurrency || AType == TType::cdtFloat || AType == TType::cdtInteger;
}

// A cell without a style handle counts as not formatted as a date, and its style is not asked for.
bool FormatIsDateTime(TdxSpreadSheetCell* ACell) {
  return ACell->StyleHandle() != nullptr && ACell->Style().DataFormat().IsDateTime();
}

// Whether the cell's number format shows a date part and a time part: it does when two values
// that differ only there format differently.
void GetFormatKind(TdxSpreadSheetCell* ACell, bool& AShowsDate, bool& AShowsTime) {
  const auto text = [&](double AValue) {
    TdxSpreadSheetNumberFormatResult result;
    ACell->Style().DataFormat().Format(platform::Variant(AValue), TType::cdtDateTime, result);
    return result.Text;
  };
  // The two dates differ in year, month, day and weekday, so a format showing even one of these
  // gives two different texts.
  AShowsDate = text(36526.0) != text(36924.0);  // 2000-01-01, 2001-02-02
  // The samples are 01:01:01.001 and 02:02:02.002, so hours, minutes, seconds and milliseconds all
  // differ. Both lie on the same day number, which keeps a format showing only the date from
  // reporting a time.
  AShowsTime = text((3600.0 + 60 + 1.001) / 86400.0) != text((7200.0 + 120 + 2.002) / 86400.0);
}

// Sorts a cell into the kinds that decide how it is continued. A null cell leaves the default,
// text, so a gap in the source ends a run and is repeated as a gap.
TFillCellInfo GetCellInfo(TdxSpreadSheetCell* ACell) {
  TFillCellInfo info;
  if (ACell == nullptr) return info;
  const TType type = ACell->DataType();
  if (type == TType::cdtFormula) {
    info.DataType = TFillDataType::afdtFormula;
  } else if (type == TType::cdtDateTime || (IsNumberType(type) && FormatIsDateTime(ACell))) {
    // Tested before the plain numeric case, as a number shown with a date format has to advance by
    // days, months or hours and not along a fitted line.
    info.DataType = TFillDataType::afdtDateTime;
  } else if (IsNumberType(type)) {
    info.DataType = TFillDataType::afdtNumeric;
  } else if (type == TType::cdtString) {
    const String text = ACell->AsString();
    size_t start = 0;
    size_t finish = 0;
    if (FindNumberInText(text, start, finish)) {
      info.DataType = TFillDataType::afdtTextWithNumbers;
      // The prefix and suffix keep their blanks, so joining prefix, new number and suffix restores
      // the layout: "Week 9 " splits into "Week " and " ".
      info.PatternPrefixPart = text.substr(0, start);
      info.PatternSuffixPart = text.substr(finish);
    }
  }
  return info;
}

// Continues one run of source cells. An object is fed the run's values first and then asked for
// one target cell after another; it remembers how far it has got, so it can serve only a single
// fill.
class TFillPattern {
 public:
  // Needed because patterns are held and destroyed through pointers to this base class.
  virtual ~TFillPattern() = default;
  // Expects a cell that already holds a copy of its source cell. An implementation may return
  // without writing, and the copy then stands.
  virtual void CalculateValue(TdxSpreadSheetCell* ACell) = 0;
  // True if a single source cell is enough to start a series. A pattern that answers false may be
  // dropped when its run is just one cell, which is then copied.
  virtual bool IsLoner() const { return true; }
  // Compared only for equality, to find runs of the same sort within a source line.
  virtual int32_t Kind() const = 0;
};

// Fits a straight line by least squares through the points (0, first value), (1, second value) and
// so on, and reads the next values off it. Only running sums are kept, not the values themselves.
class TNumericSequence : public TFillPattern {
 public:
  explicit TNumericSequence(bool AReversed) : FReversed(AReversed) {}
  void Add(double AY) {
    const double x = FIndex;
    FSumX += x;
    FSumY += AY;
    FSumXY += x * AY;
    FSumSquareX += x * x;
    ++FIndex;
  }
  // Needs at least one earlier Add, as it divides by the number of points. After 1 and 3 the sums
  // give slope 2 and intercept 1, so the value at index 2 is 5.
  double NextValue() {
    const double n = FIndex;
    const double d = n * FSumSquareX - FSumX * FSumX;
    // With a single point the denominator is 0 and no slope can be computed, so the step is 1 in
    // the direction of the fill: 5 goes on with 6 downward or rightward, and with 4 upward or
    // leftward.
    const double slope = std::fabs(d) <= 1e-12 ? (FReversed ? -1.0 : 1.0) : (n * FSumXY - FSumX * FSumY) / d;
    const double value = (FSumY - slope * FSumX) / n + slope * n;
    // The new value lies on the fitted line, so adding it leaves the line as it is, apart from
    // rounding, and moves the index on for the next call.
    Add(value);
    return value;
  }
  void CalculateValue(TdxSpreadSheetCell* ACell) override { ACell->SetAsFloat(NextValue()); }
  bool IsLoner() const override { return false; }
  int32_t Kind() const override { return 1; }

 private:
  bool FReversed;
  int32_t FIndex = 0;
  double FSumX = 0, FSumY = 0, FSumXY = 0, FSumSquareX = 0;
};

// Applies the same line fit to the number inside a text and puts the prefix and suffix back around
// the result. Texts that name quarters run through 1 to 4 and start again.
class TNumericInTextSequence : public TNumericSequence {
 public:
  TNumericInTextSequence(bool AReversed, const TFillCellInfo& AInfo)
      : TNumericSequence(AReversed), FPrefix(AInfo.PatternPrefixPart), FSuffix(AInfo.PatternSuffixPart) {
    // Compares without regard to case or surrounding blanks. The words come from the localizer
    // when the pattern is built, so the active language decides what counts as a quarter.
    const auto isQuarter = [](String AText) {
      const auto trim = [](String& S) {
        while (!S.empty() && IsBlank(S.back())) S.pop_back();
        size_t i = 0;
        while (i < S.size() && IsBlank(S[i])) ++i;
        S.erase(0, i);
      };
      trim(AText);
      const auto same = [&](const platform::ResourceString& AWord) {
        const String word = platform::GetResourceString(AWord);
        return word.size() == AText.size() &&
               std::equal(word.begin(), word.end(), AText.begin(),
                          [](Char A, Char B) { return std::towlower(A) == std::towlower(B); });
      };
      return same(sdxQuarter) || same(sdxQuarterAbbreviation1) || same(sdxQuarterAbbreviation2);
    };
    FIsQuarterTemplate = isQuarter(FPrefix) || isQuarter(FSuffix);
  }
  void AddText(const String& AText) {
    double value = 0;
    if (AText.size() >= FPrefix.size() + FSuffix.size()) {
      // The prefix and suffix come from one cell of the run but fit the others too, because a run
      // holds only texts for which both are equal.
      const String digits = AText.substr(FPrefix.size(), AText.size() - FPrefix.size() - FSuffix.size());
      // Up to 15 digits convert to a double exactly. A longer number enters the series as 0, which
      // also switches the quarter cycle off.
      if (!digits.empty() && digits.size() <= 15 && std::all_of(digits.begin(), digits.end(), IsDigitChar))
        value = std::stod(platform::ToUtf8(digits));
    }
    // One number outside 1 to 4 ends the cycle for the whole run, so "Q5" goes on with "Q6".
    if (value < 1 || value > 4) FIsQuarterTemplate = false;
    Add(value);
  }
  void CalculateValue(TdxSpreadSheetCell* ACell) override {
    // The sign is dropped, since a minus would not be part of the digits: "Item 1" filled upward
    // gives "Item 0", "Item 1", "Item 2".
    const double value = std::fabs(NextValue());
    // A fitted value that is not whole cannot take the number's place, so the copied text stays:
    // 1, 2, 4 would go on with about 5.33. The upper limit lies below 2^53, where doubles still
    // hold every whole number, and keeps the cast below in range.
    if (value != std::floor(value) || value > 9.0e15) return;
    int64_t k = static_cast<int64_t>(value);
    // Maps 5 back to 1, 6 to 2 and so on, so "Q3", "Q4" goes on with "Q1".
    if (FIsQuarterTemplate && k > 0) k = (k - 1) % 4 + 1;
    ACell->SetAsString(FPrefix + platform::FromUtf8(std::to_string(k)) + FSuffix);
  }
  // Unlike a bare number, a lone numbered text does count on: "Item 1" is followed by "Item 2".
  bool IsLoner() const override { return true; }
  int32_t Kind() const override { return 2; }

 private:
  String FPrefix;
  String FSuffix;
  bool FIsQuarterTemplate = false;
};

// Continues dates and times by the step its source cells have in common. Each result is worked out
// from the first date and the step count, not from the previous result, so shortened months and
// rounding do not add up.
class TDateTimeSequence : public TFillPattern {
 public:
  struct TDistance {
    int32_t Days = 0;
    int64_t MilliSeconds = 0;
    int32_t Months = 0;
    // Keeps only the parts of the step that all intervals share. For Jan 31, Feb 28, Mar 31 the
    // days are 28 and 31 and are cleared, while one month remains. A cleared part stays 0 in later
    // calls.
    void Combine(const TDistance& A) {
      if (Days != A.Days) Days = 0;
      if (MilliSeconds != A.MilliSeconds) MilliSeconds = 0;
      if (Months != A.Months) Months = 0;
    }
    // A step of any sign counts: a series that runs backwards, or one of whole months, continues.
    bool IsAssigned() const { return Days != 0 || MilliSeconds != 0 || Months != 0; }
  };

  // Derives the step from the run, given in fill order. The state stays dsNone for a single cell;
  // dsIrregular is final and leaves the step empty, so the targets keep their copies.
  void Initialize(const std::vector<TdxSpreadSheetCell*>& ACells) {
    enum { dsNone, dsIrregular, dsAssigned } state = dsNone;
    double previous = 0;
    for (size_t i = 0; i < ACells.size(); ++i) {
      const double value = GetDateTimeValue(ACells[i]);
      if (i == 0) {
        FInitialDate = value;
      } else if (state != dsIrregular) {
        const TDistance distance = CalculateDistanceBetween(value, previous);
        if (state == dsAssigned)
          FDistance.Combine(distance);
        else
          FDistance = distance;
        // Two equal values give an empty step too, so a repeated date is copied and not advanced.
        state = FDistance.IsAssigned() ? dsAssigned : dsIrregular;
      }
      previous = value;
      // Ends up as the number of source cells, which is the step count of the first target: the
      // source cells themselves hold steps 0 to n - 1.
      ++FIndex;
    }
    // A single cell shows no step, so its format chooses one: a day if any part of a date is
    // visible, otherwise an hour (3600000 ms).
    if (state == dsNone && !ACells.empty()) {
      bool date = false;
      bool time = false;
      GetFormatKind(ACells[0], date, time);
      if (date)
        FDistance.Days = 1;
      else
        FDistance.MilliSeconds = 3600000;
    }
  }
  void CalculateValue(TdxSpreadSheetCell* ACell) override {
    if (!FDistance.IsAssigned()) return;
    const int64_t day = platform::DayNumberOf(FInitialDate);
    const double time = FInitialDate - static_cast<double>(day);
    platform::CivilDate date = platform::CivilFromDays(day);
    int64_t resultDay = day;
    // Months take precedence over days, since both can be set: from Jan 1 to Feb 1 is 31 days and
    // also one month, and the series should go on with Mar 1.
    if (FDistance.Months != 0) {
      // Counts months from year 0, with January as 0. Three months after November 2023 is 2023 *
      // 12 + 10 + 3 = 24289, which splits into year 2024 and month 2.
      int64_t months = date.Year * 12 + (date.Month - 1) + int64_t{FDistance.Months} * FIndex;
      // Integer division rounds towards zero, so negative counts are rounded down by hand; -1
      // becomes year -1, month 12. Otherwise the month could fall below 1.
      const int64_t year = months >= 0 ? months / 12 : -((-months + 11) / 12);
      const int32_t month = static_cast<int32_t>(months - year * 12) + 1;
      // Limits the day to the length of the month: Jan 31 is followed by the last day of February,
      // and then by Mar 31 again, because the day is taken from the first date each time.
      const int32_t dayOfMonth = std::min(date.Day, platform::DaysInMonth(year, month));
      resultDay = platform::DaysFromCivil(year, month, dayOfMonth);
    } else if (FDistance.Days != 0) {
      resultDay = day + int64_t{FDistance.Days} * FIndex;
    }
    // The time step is added as a fraction of a day, so it carries past midnight by itself: 22:00
    // and 23:00 go on with 0:00 of the next day.
    const double value = static_cast<double>(resultDay) + time +
                         static_cast<double>(FDistance.MilliSeconds) * FIndex / 86400000.0;
    ACell->SetAsDateTime(value);
    ++FIndex;
  }
  int32_t Kind() const override { return 3; }

 private:
  // Drops a time of day that the format does not show. Otherwise hidden times that differ from
  // cell to cell could spoil the common step of dates that look evenly spaced.
  static double GetDateTimeValue(TdxSpreadSheetCell* ACell) {
    const double value = ACell->AsDateTime();
    bool date = false;
    bool time = true;
    GetFormatKind(ACell, date, time);
    return time ? value : static_cast<double>(platform::DayNumberOf(value));
  }
  static TDistance CalculateDistanceBetween(double A, double B) {
    TDistance result;
    const int64_t dayA = platform::DayNumberOf(A);
    const int64_t dayB = platform::DayNumberOf(B);
    result.Days = platform::SaturateToInt32(dayA - dayB);
    // Compares only the times of day, so it can be negative: from 23:00 to 01:00 the next day is 1
    // day and minus 22 hours, together 2 hours. Rounding to milliseconds lets steps be compared
    // for equality despite floating-point noise.
    result.MilliSeconds =
        std::llround(((A - static_cast<double>(dayA)) - (B - static_cast<double>(dayB))) * 86400000.0);
    const platform::CivilDate a = platform::CivilFromDays(dayA);
    const platform::CivilDate b = platform::CivilFromDays(dayB);
    // Two month ends count as whole months apart even if their day numbers differ, as with Jan 31
    // and Feb 28.
    const bool bothMonthEnds =
        a.Day == platform::DaysInMonth(a.Year, a.Month) && b.Day == platform::DaysInMonth(b.Year, b.Month);
    if (a.Day == b.Day || bothMonthEnds)
      result.Months = platform::SaturateToInt32((a.Year - b.Year) * 12 + a.Month - b.Month);
    return result;
  }

  TDistance FDistance;
  int32_t FIndex = 0;
  double FInitialDate = 0;
};

// A run of source cells within one line, with the pattern it owns. A null pattern means that its
// cells are simply copied.
struct TFillRange {
  TRect Area;
  std::unique_ptr<TFillPattern> Pattern;
};

bool IsReversed(TcxDirection D) { return D == TcxDirection::dirLeft || D == TcxDirection::dirUp; }
bool IsVertical(TcxDirection D) { return D == TcxDirection::dirUp || D == TcxDirection::dirDown; }

// Holds the source split into runs and fills single target cells from them. All runs are analysed
// in the constructor, before any target is written; afterwards the source cells are read again
// only for copying.
class TFillRanges {
 public:
  TFillRanges(TdxSpreadSheetTableView* AView, const TRect& ASource, TcxDirection ADirection)
      : FView(AView), FSource(ASource), FDirection(ADirection), FHasMerged(AView->MergedCells().Count() > 0) {
    const bool vertical = IsVertical(ADirection);
    // A line runs along the fill direction: a column for up and down, a row for left and right.
    // Each is analysed on its own, so neighbouring columns continue independent series.
    const int32_t lines = vertical ? ASource.Right - ASource.Left + 1 : ASource.Bottom - ASource.Top + 1;
    for (int32_t line = 0; line < lines; ++line) {
      const size_t firstOfLine = FList.size();
      TRect open = cxInvalidRect;
      TFillCellInfo openInfo;
      const int32_t length = vertical ? ASource.Bottom - ASource.Top + 1 : ASource.Right - ASource.Left + 1;
      for (int32_t k = 0; k < length; ++k) {
        const int32_t row = vertical ? ASource.Top + k : ASource.Top + line;
        const int32_t column = vertical ? ASource.Left + line : ASource.Left + k;
        // A merged area counts once, at its first cell.
        if (IsHidden(row, column)) continue;
        const TFillCellInfo info = GetCellInfo(AView->GetCell(row, column));
        const bool breaks = info.DataType == TFillDataType::afdtText ||
                            info.DataType == TFillDataType::afdtFormula ||
                            (open != cxInvalidRect && !info.Compare(openInfo));
        // Closes the current run. In 1, 2, "x", 5 this gives three ranges: 1 and 2 together, the
        // text, and the 5.
        if (breaks) {
          if (open != cxInvalidRect) AddRange(open);
          open = cxInvalidRect;
          if (info.DataType == TFillDataType::afdtText || info.DataType == TFillDataType::afdtFormula) {
            AddRange(cxRect(column, row, column, row));
            continue;
          }
        }
        if (open == cxInvalidRect) {
          open = cxRect(column, row, column, row);
          openInfo = info;
        } else {
          // The area may span cells hidden by merging that were skipped above; AddRange leaves
          // them out again when it collects values.
          open.Right = column;
          open.Bottom = row;
        }
      }
      if (open != cxInvalidRect) AddRange(open);
      // Has to wait until the line is complete, since whether a lone number counts on depends on
      // the other runs in its line.
      ResolveLoners(firstOfLine, lines > 1);
    }
  }

  void ApplyTo(TdxSpreadSheetCell* ATarget, int32_t ARow, int32_t AColumn) {
    const int32_t height = FSource.Bottom - FSource.Top + 1;
    const int32_t width = FSource.Right - FSource.Left + 1;
    // Repeats the source over the target in both directions. With source rows 2 to 4, row 5 maps
    // to 2, and row 1 above maps to 4. Adding the size before the second remainder keeps the
    // result in range for negative differences.
    const auto wrap = [](int32_t AValue, int32_t AFirst, int32_t ASize) {
      return AFirst + static_cast<int32_t>(((int64_t{AValue} - AFirst) % ASize + ASize) % ASize);
    };
    const int32_t row = wrap(ARow, FSource.Top, height);
    const int32_t column = wrap(AColumn, FSource.Left, width);
    // The cells a merged area hides stay as they are; its first cell brings the area along.
    if (IsHidden(row, column)) return;
    for (TFillRange& range : FList) {
      if (!dxSpreadSheetContains(range.Area, row, column)) continue;
      // Assigning a whole cell records nothing by itself: keep its content and style first.
      dxSpreadSheetRecordCellChange(ATarget);
      dxSpreadSheetRecordCellStyleChange(ATarget);
      if (TdxSpreadSheetCell* source = FView->GetCell(row, column))
        ATarget->Assign(*source);
      else
        ATarget->Clear();
      // Comes after the copy, so the new value replaces the old one in a cell that already matches
      // its source. Each call may advance the pattern, so a target cell must be passed in only
      // once.
      if (range.Pattern != nullptr) range.Pattern->CalculateValue(ATarget);
      if (FHasMerged) MergeLikeSource(row, column, ARow, AColumn);
      return;
    }
  }

 private:
  // Expects at least one visible cell in the area, as the first one is read without a test. The
  // constructor opens ranges only at visible cells.
  void AddRange(const TRect& AArea) {
    TFillRange range{AArea, nullptr};
    std::vector<TdxSpreadSheetCell*> cells;
    for (int32_t r = AArea.Top; r <= AArea.Bottom; ++r)
      for (int32_t c = AArea.Left; c <= AArea.Right; ++c)
        if (!IsHidden(r, c)) cells.push_back(FView->GetCell(r, c));
    // Puts the values in fill order, with the cell nearest the target last. Filling upward from 1,
    // 2, 3 feeds in 3, 2, 1, so the next value is 0.
    if (IsReversed(FDirection)) std::reverse(cells.begin(), cells.end());
    // One cell is enough to choose the pattern, because the cells of a run share their kind.
    const TFillCellInfo info = GetCellInfo(cells.front());
    const bool reversed = IsReversed(FDirection);
    switch (info.DataType) {
      case TFillDataType::afdtNumeric: {
        auto pattern = std::make_unique<TNumericSequence>(reversed);
        for (TdxSpreadSheetCell* cell : cells) pattern->Add(cell->AsFloat());
        range.Pattern = std::move(pattern);
        break;
      }
      case TFillDataType::afdtTextWithNumbers: {
        auto pattern = std::make_unique<TNumericInTextSequence>(reversed, info);
        for (TdxSpreadSheetCell* cell : cells) pattern->AddText(cell->AsString());
        range.Pattern = std::move(pattern);
        break;
      }
      case TFillDataType::afdtDateTime: {
        auto pattern = std::make_unique<TDateTimeSequence>();
        pattern->Initialize(cells);
        range.Pattern = std::move(pattern);
        break;
      }
      default:
        break;
    }
    FList.push_back(std::move(range));
  }

  // A single number is copied, not counted: alone in a one-line source, or beside no other
  // number run of its line in a source of several lines.
  void ResolveLoners(size_t AFirst, bool AManyLines) {
    const auto single = [](const TRect& A) { return A.Left == A.Right && A.Top == A.Bottom; };
    if (AManyLines) {
      for (size_t i = AFirst; i < FList.size(); ++i) {
        TFillRange& range = FList[i];
        if (range.Pattern == nullptr || range.Pattern->IsLoner() || !single(range.Area)) continue;
        bool other = false;
        // The other run may have any length: in 1, "x", 5 both numbers keep counting. Dropping a
        // pattern cannot affect a later one, as it happens only when no other run of that kind
        // exists.
        for (size_t j = AFirst; j < FList.size(); ++j)
          if (j != i && FList[j].Pattern != nullptr && FList[j].Pattern->Kind() == range.Pattern->Kind())
            other = true;
        if (!other) range.Pattern.reset();
      }
    } else if (FList.size() - AFirst == 1) {
      // Reached only if the whole line forms one range. A text beside the number makes a second
      // range, so "x", 5 goes on with "x", 6.
      TFillRange& range = FList[AFirst];
      if (range.Pattern != nullptr && !range.Pattern->IsLoner() && single(range.Area)) range.Pattern.reset();
    }
  }

  // True for the cells of a merged area other than its top left one, which alone carries the
  // content.
  bool IsHidden(int32_t ARow, int32_t AColumn) const {
    if (!FHasMerged) return false;
    TdxSpreadSheetMergedCell* merged = FView->MergedCells().FindCell(ARow, AColumn);
    return merged != nullptr && (merged->Area().Left != AColumn || merged->Area().Top != ARow);
  }
  void MergeLikeSource(int32_t ASourceRow, int32_t ASourceColumn, int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetMergedCell* merged = FView->MergedCells().FindCell(ASourceRow, ASourceColumn);
    if (merged == nullptr) return;
    const TRect& area = merged->Area();
    // Computed in 64 bits because the sum may pass the grid's edge; an area that would not fit
    // there is left unmerged.
    const int64_t right = int64_t{AColumn} + area.Right - area.Left;
    const int64_t bottom = int64_t{ARow} + area.Bottom - area.Top;
    if (right > dxSpreadSheetMaxColumnIndex || bottom > dxSpreadSheetMaxRowIndex) return;
    FView->MergedCells().Add(
        cxRect(AColumn, ARow, static_cast<int32_t>(right), static_cast<int32_t>(bottom)));
  }

  TdxSpreadSheetTableView* FView;
  TRect FSource;
  TcxDirection FDirection;
  // Taken once, in the constructor, so merged areas added during the fill do not change it.
  bool FHasMerged;
  std::vector<TFillRange> FList;
};

}  // namespace

// Fills ACount rows or columns next to the source as one undoable action. Without a direction, or
// with a count of 0 or less, nothing happens.
void TdxSpreadSheetTableViewAutoFillingHelper::Fill(TdxSpreadSheetTableView* AView, const TRect& ASourceArea,
                                                    TcxDirection ADirection, int32_t ACount) {
  // Trimmed below to the used part of the sheet, so selecting whole rows or columns does not turn
  // a long stretch of empty cells into part of the pattern.
  TRect source = ASourceArea;
  TRect used = AView->Dimensions();
  // A merged area ending in empty cells still belongs to the source.
  AView->MergedCells().EnumCells(ASourceArea, [&](TdxSpreadSheetMergedCell* ACell) {
    used.Right = std::max(used.Right, ACell->Area().Right);
    used.Bottom = std::max(used.Bottom, ACell->Area().Bottom);
  });
  source.Right = std::min(source.Right, used.Right);
  source.Bottom = std::min(source.Bottom, used.Bottom);
  if (ADirection == TcxDirection::dirNone || ACount <= 0 || !dxSpreadSheetIsValidArea(source)) return;
  // In 64 bits, since an edge plus a count of up to INT32_MAX would overflow 32 bits before the
  // limits are applied.
  int64_t left = source.Left, top = source.Top, right = source.Right, bottom = source.Bottom;
  switch (ADirection) {
    case TcxDirection::dirLeft:
      right = source.Left - 1;
      left = int64_t{source.Left} - ACount;
      break;
    case TcxDirection::dirRight:
      left = int64_t{source.Right} + 1;
      right = int64_t{source.Right} + ACount;
      break;
    case TcxDirection::dirUp:
      bottom = source.Top - 1;
      top = int64_t{source.Top} - ACount;
      break;
    default:
      top = int64_t{source.Bottom} + 1;
      bottom = int64_t{source.Bottom} + ACount;
      break;
  }
  // A fill past the grid's edges stops at them.
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, dxSpreadSheetMaxColumnIndex);
  bottom = std::min<int64_t>(bottom, dxSpreadSheetMaxRowIndex);
  // True when there is no room: filling leftward from column 0 gives right = -1 and left = 0.
  if (left > right || top > bottom) return;
  const TRect target = cxRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                              static_cast<int32_t>(right), static_cast<int32_t>(bottom));
  // Checked before the update and the undo action begin, ahead of any change to the sheet.
  AView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace, target);
  TdxCustomSpreadSheet& book = *AView->SpreadSheet();
  dxSpreadSheetUpdate(book, [&] {
    dxSpreadSheetHistoryActionBracket(
        &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryAutoFillAction>, [&] {
          // The source's merged areas are repeated, so none of the target's may stay in the way.
          AView->MergedCells().DeleteItemsInArea(target);
          // Built after the target's merged areas are deleted and before the first cell is
          // written, so it sees the source's values and the merged areas that remain.
          TFillRanges ranges(AView, source, ADirection);
          const auto apply = [&](int32_t ARow, int32_t AColumn) {
            ranges.ApplyTo(AView->CreateCell(ARow, AColumn), ARow, AColumn);
          };
          if (IsVertical(ADirection)) {
            const bool up = ADirection == TcxDirection::dirUp;
            for (int32_t i = 0; i <= target.Bottom - target.Top; ++i) {
              // Upward and leftward fills start at the edge next to the source. The patterns
              // produce their values in this order, so walking the other way would put the series
              // in backwards.
              const int32_t row = up ? target.Bottom - i : target.Top + i;
              for (int32_t c = target.Left; c <= target.Right; ++c) apply(row, c);
            }
          } else {
            const bool leftward = ADirection == TcxDirection::dirLeft;
            for (int32_t i = 0; i <= target.Right - target.Left; ++i) {
              const int32_t column = leftward ? target.Right - i : target.Left + i;
              for (int32_t r = target.Top; r <= target.Bottom; ++r) apply(r, column);
            }
          }
          // Inside the action: the empty cells it frees are part of the same undo step.
          AView->Pack();
        });
  });
}

// Finds which way a drag went. The target has to share the source's bottom right or top left
// corner; the opposite corner then shows the movement, and a corner still inside the source gives
// dirNone.
TcxDirection TdxSpreadSheetTableViewAutoFillingHelper::CalculateDirection(const TRect& ASourceArea,
                                                                          const TRect& ATargetArea) {
  const auto directionOf = [&](int32_t ARow, int32_t AColumn) {
    const int64_t dc = AColumn < ASourceArea.Left    ? int64_t{ASourceArea.Left} - AColumn
                       : AColumn > ASourceArea.Right ? int64_t{AColumn} - ASourceArea.Right
                                                     : 0;
    const int64_t dr = ARow < ASourceArea.Top      ? int64_t{ASourceArea.Top} - ARow
                       : ARow > ASourceArea.Bottom ? int64_t{ARow} - ASourceArea.Bottom
                                                   : 0;
    if (dc == 0 && dr == 0) return TcxDirection::dirNone;
    // The longer distance wins, and a tie goes to the horizontal. A corner 2 columns and 3 rows
    // beyond the source means a fill down.
    if (dc < dr) return ARow < ASourceArea.Top ? TcxDirection::dirUp : TcxDirection::dirDown;
    return AColumn < ASourceArea.Left ? TcxDirection::dirLeft : TcxDirection::dirRight;
  };
  if (ASourceArea.Right == ATargetArea.Right && ASourceArea.Bottom == ATargetArea.Bottom)
    return directionOf(ATargetArea.Top, ATargetArea.Left);
  if (ASourceArea.Left == ATargetArea.Left && ASourceArea.Top == ATargetArea.Top)
    return directionOf(ATargetArea.Bottom, ATargetArea.Right);
  return TcxDirection::dirNone;
}

// Carries out a drag. Only the distance along the chosen direction is used, so a diagonal drag
// extends the source along a single axis.
void TdxSpreadSheetTableViewAutoFillingHelper::FillData(TdxSpreadSheetTableView* AView,
                                                        const TRect& ASourceArea, const TRect& ATargetArea) {
  const TcxDirection direction = CalculateDirection(ASourceArea, ATargetArea);
  int64_t count = 0;
  switch (direction) {
    case TcxDirection::dirLeft:
      count = int64_t{ASourceArea.Left} - ATargetArea.Left;
      break;
    case TcxDirection::dirRight:
      count = int64_t{ATargetArea.Right} - ASourceArea.Right;
      break;
    case TcxDirection::dirUp:
      count = int64_t{ASourceArea.Top} - ATargetArea.Top;
      break;
    case TcxDirection::dirDown:
      count = int64_t{ATargetArea.Bottom} - ASourceArea.Bottom;
      break;
    case TcxDirection::dirNone: {
      TdxCustomSpreadSheet& book = *AView->SpreadSheet();
      dxSpreadSheetUpdate(book, [&] {
        dxSpreadSheetHistoryActionBracket(
            &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>, [&] {
              // Without a direction the target keeps its content, and of the remaining source
              // cells only the values are cleared.
              AView->ClearCellsExceptArea(ASourceArea, ATargetArea,
                                          TdxSpreadSheetTableViewClearCellsOptions{
                                              TdxSpreadSheetTableViewClearCellsOption::ccoValues});
            });
      });
      return;
    }
  }
  Fill(AView, ASourceArea, direction, static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX)));
}

// Fills each selected area from its first row (down) or first column (right). The areas are worked
// out and checked first, then filled in turn within one undo step.
void TdxSpreadSheetTableViewFillCellsHelper::FillCells(TdxSpreadSheetTableView* AView, bool AToDown) {
  struct TFill {
    TRect Source;
    TRect Target;
  };
  std::vector<TFill> fills;
  const TdxSpreadSheetTableViewSelection& selection = AView->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TRect a = selection.Items(i);
    TFill fill{a, a};
    if (AToDown) {
      if (a.Top == a.Bottom) {
        // A single selected row is itself the target and takes its content from the row above. In
        // row 0 the source becomes row -1, so the validity test below must come before anything is
        // read.
        fill.Source.Top = fill.Source.Bottom = a.Top - 1;
      } else {
        // Selected rows 3 to 6 give row 3 as the source and rows 4 to 6 as the target.
        fill.Source.Bottom = a.Top;
        fill.Target.Top = a.Top + 1;
      }
    } else if (a.Left == a.Right) {
      fill.Source.Left = fill.Source.Right = a.Left - 1;
    } else {
      fill.Source.Right = a.Left;
      fill.Target.Left = a.Left + 1;
    }
    if (!dxSpreadSheetIsValidArea(fill.Source) || !dxSpreadSheetIsValidArea(fill.Target)) continue;
    // Whole columns or rows are filled only as far as the sheet has content: a million empty
    // copies would change nothing but the memory.
    const TRect& used = AView->Dimensions();
    if (fill.Target.Right >= dxSpreadSheetMaxColumnIndex)
      fill.Target.Right = std::max(used.Right, fill.Source.Right);
    // For whole columns filled down, the target ends at the last used row. If nothing is used
    // below the source row, the target ends before it starts, and the test that follows is there
    // to drop it.
    if (fill.Target.Bottom >= dxSpreadSheetMaxRowIndex)
      fill.Target.Bottom = std::max(used.Bottom, fill.Source.Bottom);
    if (!dxSpreadSheetIsValidArea(fill.Target)) continue;
    fills.push_back(fill);
  }
  // Every target is checked before any cell changes.
  for (const TFill& fill : fills)
    AView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace, fill.Target);
  if (fills.empty()) return;
  TdxCustomSpreadSheet& book = *AView->SpreadSheet();
  using C = TdxSpreadSheetTableViewClearCellsOption;
  dxSpreadSheetUpdate(book, [&] {
    dxSpreadSheetHistoryActionBracket(
        &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryFillCellsAction>, [&] {
          for (const TFill& fill : fills) {
            // The source's merged areas and comments, read before the target is cleared (a
            // merged area may reach from the source into the target).
            std::vector<TRect> merged;
            AView->MergedCells().EnumCells(fill.Source, [&](TdxSpreadSheetMergedCell* ACell) {
              const TRect& area = ACell->Area();
              // Only areas lying wholly within the source row or column are repeated; one that
              // reaches beyond it could not be reproduced on a single line.
              if (area.Left >= fill.Source.Left && area.Right <= fill.Source.Right &&
                  area.Top >= fill.Source.Top && area.Bottom <= fill.Source.Bottom)
                merged.push_back(area);
            });
            struct TComment {
              int32_t Row, Column;
              String Author, Text;
            };
            // Gathered first and added later, so the comment containers are not added to while
            // they are being enumerated.
            std::vector<TComment> comments;
            AView->Containers().EnumCommentContainers(
                fill.Source, [&](TdxSpreadSheetCommentContainer* AComment) {
                  if (const TdxSpreadSheetCell* cell = AComment->Cell())
                    comments.push_back(
                        {cell->RowIndex(), cell->ColumnIndex(), AComment->Author(), AComment->Text()});
                  return true;
                });
            AView->MergedCells().DeleteItemsInArea(fill.Target);
            AView->ClearCells(fill.Target, TdxSpreadSheetTableViewClearCellsOptions{
                                               C::ccoValues, C::ccoHyperlinks, C::ccoComments, C::ccoStyles});
            for (int32_t r = fill.Target.Top; r <= fill.Target.Bottom; ++r)
              for (int32_t c = fill.Target.Left; c <= fill.Target.Right; ++c) {
                TdxSpreadSheetCell* source =
                    AToDown ? AView->GetCell(fill.Source.Top, c) : AView->GetCell(r, fill.Source.Left);
                // The target has already been cleared, so an empty source cell needs no work.
                if (source == nullptr) continue;
                TdxSpreadSheetCell* target = AView->CreateCell(r, c);
                dxSpreadSheetRecordCellChange(target);
                dxSpreadSheetRecordCellStyleChange(target);
                target->Assign(*source);
              }
            // Each target row (or column) repeats the source's merged areas and comments.
            const int32_t first = AToDown ? fill.Target.Top : fill.Target.Left;
            const int32_t last = AToDown ? fill.Target.Bottom : fill.Target.Right;
            for (int32_t line = first; line <= last; ++line) {
              for (const TRect& area : merged) {
                // Moves the area to the current line and keeps its extent across the fill: B1:C1
                // filled down becomes B2:C2, B3:C3 and so on.
                const TRect moved = AToDown ? cxRect(area.Left, line, area.Right, line)
                                            : cxRect(line, area.Top, line, area.Bottom);
                if (moved.Left != moved.Right || moved.Top != moved.Bottom) AView->MergedCells().Add(moved);
              }
              for (const TComment& comment : comments) {
                TdxSpreadSheetCell* cell =
                    AToDown ? AView->CreateCell(line, comment.Column) : AView->CreateCell(comment.Row, line);
                if (TdxSpreadSheetCommentContainer* added = AView->Containers().AddCommentContainer(cell)) {
                  added->SetAuthor(comment.Author);
                  added->SetText(comment.Text);
                }
              }
            }
          }
          AView->Pack();
        });
  });
}
