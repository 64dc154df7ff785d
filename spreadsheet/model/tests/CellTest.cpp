/*
 * Exercises one sheet cell through a small test sheet: typed text is turned into a value and a
 * number format, and the value is read back through getters, display texts, styles and streams. A
 * test usually changes the sheet's settings first, then sets the cell, then reads it, because
 * parsing uses the settings in force at that moment. Text kept for display outlives a plain change
 * of a sheet flag, so such tests release it by hand before reading again. Counters on the sheet
 * (parses, locks, changes, cached display values, shared strings) show side effects that the
 * cell's own value would not reveal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/tests/TestSheet.h"

using DT = TdxSpreadSheetCellDataType;
using EC = TdxSpreadSheetFormulaErrorCode;

namespace {
// GoogleTest builds a new fixture for each test, so settings, flags and counters changed by one
// test do not reach the next. Sheet must stay declared before A1: members are initialised in
// declaration order, and A1 is taken from the sheet.
struct TCellFixture : ::testing::Test {
  TTestSheet Sheet;
  TdxSpreadSheetCell* A1 = Sheet.Cell(0, 0);
};
}  // namespace

using TdxSpreadSheetCellTest = TCellFixture;

// Pins which kind wins for each form of text. An equals sign inside ("a=b") or quotes around
// digits keep the text a string, while an empty text makes the cell blank and not an empty string.
TEST_F(TdxSpreadSheetCellTest, TypedTextBecomesAValueByTheOrderOfTries) {
  struct Case {
    const Char* Text;
    DT Type;
  };
  const Case cases[] = {
      {u"#n/a", DT::cdtError},        {u"#DIV/0!", DT::cdtError},  {u"12", DT::cdtFloat},
      {u"-1.5E3", DT::cdtFloat},      {u"true", DT::cdtBoolean},   {u"FALSE", DT::cdtBoolean},
      {u"50%", DT::cdtFloat},         {u"hello", DT::cdtString},   {u"$1,234.50", DT::cdtCurrency},
      {u"3/4/2021", DT::cdtDateTime}, {u"10:30", DT::cdtDateTime}, {u"a=b", DT::cdtString},
      {u"\"12\"", DT::cdtString},     {u"", DT::cdtBlank},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    A1->SetText(c.Text);
    EXPECT_EQ(A1->DataType(), c.Type);
  }
  // The kind alone would not show that the right value was parsed. Error names match whatever
  // their case, and parentheses around a currency amount negate it: "($1,234.50)" gives -1234.5.
  A1->SetText(u"#n/a");
  EXPECT_EQ(A1->AsError(), EC::ecNA);
  A1->SetText(u"12");
  EXPECT_EQ(A1->AsFloat(), 12.0);
  A1->SetText(u"($1,234.50)");
  EXPECT_EQ(A1->DataType(), DT::cdtCurrency);
  EXPECT_DOUBLE_EQ(A1->AsCurrency(), -1234.5);
}

// Digits typed in groups, as the locale shows them; under a Russian desktop the groups are
// separated by a no-break space, which a keyboard types as an ordinary one.
TEST_F(TdxSpreadSheetCellTest, GroupedDigitsAreNumbers) {
  Sheet.Settings.Data.DecimalSeparator = u',';
  Sheet.Settings.Data.ThousandSeparator = u'\u00A0';
  // A group after the first needs exactly three digits, and the first at most three: "1 00,5" and
  // "12 34" have a short group, "1000 000" a first group of four. A space at either end also keeps
  // the text a string, unlike percentages, where " 100% " is accepted.
  const struct {
    const Char* Text;
    double Number;  // NAN: stays text
  } cases[] = {
      {u"1 000,50", 1000.5},
      {u"1\u00A0000,50", 1000.5},
      {u"-12 345 678", -12345678},
      {u"1 000 000,25", 1000000.25},
      {u"1 00,5", NAN},
      {u"1000 000", NAN},
      {u" 1 000", NAN},
      {u"1 000 ", NAN},
      {u"12 34", NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    A1->SetText(c.Text);
    // NAN is unequal to itself, so the marker has to be found with isnan; a comparison with ==
    // would send the text cases into the number branch.
    if (std::isnan(c.Number)) {
      EXPECT_EQ(A1->DataType(), DT::cdtString);
    } else {
      ASSERT_EQ(A1->DataType(), DT::cdtFloat);
      EXPECT_DOUBLE_EQ(A1->AsFloat(), c.Number);
    }
  }
  // A space is no separator where the locale's is another character.
  Sheet.Settings.Data.ThousandSeparator = u'.';
  // With the point as thousand separator the same digits swap roles: the spaced form becomes text
  // and "1.000,50" reads as 1000.5.
  A1->SetText(u"1 000,50");
  EXPECT_EQ(A1->DataType(), DT::cdtString);
  A1->SetText(u"1.000,50");
  EXPECT_DOUBLE_EQ(A1->AsFloat(), 1000.5);
}

// A percentage typed with the settings' decimal separator is the fraction it names, shown as a
// percentage in a General cell (two decimals where some were typed); a cell with a format of its
// own keeps it. What is no percentage stays text.
TEST_F(TdxSpreadSheetCellTest, PercentagesAreFractionsUnderEitherDecimalSeparator) {
  // Keeps the default format settings invariant, with a decimal point, during the test, so the
  // comma cases below can pass only through the sheet's own settings.
  const TdxDefaultFormatSettingsScope process(platform::FormatSettings::Invariant());
  struct TCase {
    const Char* Text;
    double Value;  // NAN: stays text
    // The format expected after typing: 9 where no decimals were typed, 10 where some were, 0
    // where the text was refused and General stays. So "12%" ends with 9, and "7,5%" with 10.
    int32_t FormatCodeID;
  };
  const TCase russian[] = {
      {u"7,5%", 0.075, 10},
      {u"12%", 0.12, 9},
      {u"-3,25 %", -0.0325, 10},
      {u" 100% ", 1, 9},
      {u"1 000%", 10, 9},
      {u"0,5%", 0.005, 10},
      {u"%", NAN, 0},
      {u"5%%", NAN, 0},
      {u"%5", NAN, 0},
      {u"abc%", NAN, 0},
      {u"7,5,1%", NAN, 0},
      {u"1e%", NAN, 0},
      // The double nearest to what was typed, not the parsed digits divided by 100.
      {u"1,86%", 0.0186, 10},
      {u"33,3%", 0.333, 10},
      {u"-0,07%", -0.0007, 10},
      {u"1 234,56%", 12.3456, 10},
      {u"1,86e1%", 0.186, 10},
  };
  // Here the comma separates thousands, so "1,000%" is 1000 percent, or 10, while "7,5%" has a
  // group of one digit and stays text. The Russian table reads that same text as 0.075.
  const TCase english[] = {
      {u"7.5%", 0.075, 10}, {u"12%", 0.12, 9}, {u"1,000%", 10, 9}, {u"7,5%", NAN, 0}, {u"50 %", 0.5, 9},
  };
  // Captures the sheet by reference, so each call parses with the separators set at that time.
  // That is why the English table runs before they are switched and the Russian one after.
  const auto check = [&](std::span<const TCase> ACases) {
    for (const TCase& c : ACases) {
      SCOPED_TRACE(platform::ToUtf8(c.Text));
      TdxSpreadSheetCell* cell = Sheet.Cell(1, 1);
      // The same cell serves all cases. Without going back to General, the percentage format from
      // one case would count as the cell's own format in the next and be kept.
      cell->Style().DataFormat().SetFormatCodeID(0);
      cell->SetText(c.Text);
      if (std::isnan(c.Value)) {
        EXPECT_EQ(cell->DataType(), DT::cdtString);
      } else {
        ASSERT_EQ(cell->DataType(), DT::cdtFloat);
        // Compared exactly on purpose: EXPECT_DOUBLE_EQ accepts a difference of a few last bits,
        // which is just the error that dividing 1.86 by 100 could bring in compared with the
        // literal 0.0186.
        EXPECT_EQ(cell->AsFloat(), c.Value);
      }
      EXPECT_EQ(cell->StyleHandle()->DataFormat()->FormatCodeID(), c.FormatCodeID);
    }
  };
  check(english);
  Sheet.Settings.Data.DecimalSeparator = u',';
  Sheet.Settings.Data.ThousandSeparator = u'\u00A0';
  check(russian);
  // A format of the cell's own stays; the value is still the fraction.
  TdxSpreadSheetCell* formatted = Sheet.Cell(2, 2);
  formatted->Style().DataFormat().SetFormatCode(u"0.000");
  formatted->SetText(u"7,5%");
  EXPECT_DOUBLE_EQ(formatted->AsFloat(), 0.075);
  EXPECT_EQ(formatted->Style().DataFormat().FormatCode(), u"0.000");
  // Text-formatted cells keep what was typed.
  formatted->Style().DataFormat().SetFormatCodeID(49);
  // The percent sign does not override the text format: no number is parsed, so the cell holds the
  // string "12%" and not 0.12.
  formatted->SetText(u"12%");
  EXPECT_EQ(formatted->DataType(), DT::cdtString);
}

// Numbers and dates in the forms a Russian desktop types and its CSV files hold: durations of a day
// and more, negatives in parentheses, fractions, and dates that name their month or come in the
// international order. Each is a number shown as it was written; a typed "1/2" stays a date (a CSV
// file's "  1/2", read where a date needs its year, is a fraction: CsvFormatTest).
TEST_F(TdxSpreadSheetCellTest, DurationsParenthesesFractionsAndNamedMonthsAreNumbers) {
  // 1049 is the Russian locale: day before month, a decimal comma, and a no-break space between
  // thousands.
  Sheet.Settings.Data = platform::FormatSettings::ForLocale(1049);
  // The dates as the short form types them.
  const auto typedDate = [this](const Char* AText) {
    TdxSpreadSheetCell* cell = Sheet.Cell(5, 5);
    cell->SetText(AText);
    EXPECT_EQ(cell->DataType(), DT::cdtDateTime);
    return cell->AsDateTime();
  };
  const double feb1 = typedDate(u"01.02.2027");
  // A day and month typed without a year take the current one, so the expectation for "1 фев" has
  // to be built from today's date.
  const int64_t year = platform::CivilFromDateTime(platform::LocalNow()).Year;
  const double thisYearsFeb1 = typedDate(platform::FromUtf8("01.02." + std::to_string(year)).c_str());
  struct TCase {
    const Char* Text;
    DT Type;
    double Value;
    const char* Shown;  // "": not checked
  };
  // Durations are fractions of a day: "25:30" is 25.5 / 24 = 1.0625. The limit is 24 hours:
  // "23:59" is still a time of day with the date-time kind, and "24:00" is the float 1. In "3 мар
  // 27" the short year means 2027, and 3 March is 30 days after 1 February, as that February has
  // 28 days.
  const TCase cases[] = {
      {u"25:30", DT::cdtFloat, 25.5 / 24, "25:30"},
      {u"100:00:15", DT::cdtFloat, (100 * 3600 + 15) / 86400.0, "100:00:15"},
      {u"24:00", DT::cdtFloat, 1, "24:00"},
      {u"24:00:00", DT::cdtFloat, 1, "24:00:00"},
      {u"48:00", DT::cdtFloat, 2, "48:00"},
      {u"(100,34)", DT::cdtFloat, -100.34, "(100,34)"},
      {u"(1 234,50)", DT::cdtFloat, -1234.5, "(1\u00A0234,50)"},
      {u"(123)", DT::cdtFloat, -123, "(123)"},
      {u"(1,5)", DT::cdtFloat, -1.5, "(1,5)"},
      {u"2 1/3", DT::cdtFloat, 2 + 1.0 / 3, "2 1/3"},
      {u"-1 1/2", DT::cdtFloat, -1.5, "-1 1/2"},
      {u"0 3/16", DT::cdtFloat, 3.0 / 16, "3/16"},
      {u"1 февраля 2027", DT::cdtDateTime, feb1, ""},
      {u"1 фев 2027", DT::cdtDateTime, feb1, ""},
      {u"3 мар 27", DT::cdtDateTime, feb1 + 30, ""},
      {u"2027-02-01", DT::cdtDateTime, feb1, ""},
      {u"2027-02-01 10:30", DT::cdtDateTime, feb1 + 10.5 / 24, ""},
      {u"1 фев", DT::cdtDateTime, thisYearsFeb1, ""},
      // Not numbers: text in parentheses, a time of day, a word that is no month, an hour of 60
      // minutes, a fraction over zero.
      {u"(примечание)", DT::cdtString, 0, ""},
      {u"23:59", DT::cdtDateTime, (23 * 60 + 59) / 1440.0, ""},
      {u"12 декабристов", DT::cdtString, 0, ""},
      {u"25:60", DT::cdtString, 0, ""},
      {u"2 1/0", DT::cdtString, 0, ""},
      {u"2027-13-01", DT::cdtString, 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    TdxSpreadSheetCell* cell = Sheet.Cell(3, 3);
    // Each case starts from General, since the format chosen for the previous text would otherwise
    // still be on the cell and decide how this one is read or shown.
    cell->Style().DataFormat().SetFormatCodeID(0);
    cell->SetText(c.Text);
    ASSERT_EQ(cell->DataType(), c.Type);
    if (c.Type == DT::cdtFloat) {
      EXPECT_NEAR(cell->AsFloat(), c.Value, 1e-12);
    } else if (c.Type == DT::cdtDateTime) {
      // A looser tolerance than for plain numbers, yet 1e-9 of a day is under a tenth of a
      // millisecond, so a value wrong by a second would still fail.
      EXPECT_NEAR(cell->AsDateTime(), c.Value, 1e-9);
    }
    if (*c.Shown != 0) {
      // Trimmed because a fraction format can pad its text with spaces to line up columns; "0
      // 3/16" is expected as a bare "3/16".
      EXPECT_EQ(platform::ToUtf8(platform::Trim(cell->DisplayText())), c.Shown);
    }
  }
  // Typed alone, "1/2" is the first of February, as before.
  A1->SetText(u"1/2");
  EXPECT_EQ(A1->DataType(), DT::cdtDateTime);
}

// An apostrophe typed before a text keeps it a text and is no part of it: the value is what
// follows, the cell's style is marked, and a text typed over it without one lets the mark go.
TEST_F(TdxSpreadSheetCellTest, AnApostropheBeforeATextMarksTheCellAndIsNotKept) {
  Sheet.Settings.Data = platform::FormatSettings::ForLocale(1049);
  // The mark is a state in the cell's style and not part of its value, so it must be checked apart
  // from the text.
  const auto marked = [](TdxSpreadSheetCell* ACell) {
    return ACell->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csQuotePrefix);
  };
  struct TCase {
    const Char* Typed;
    const Char* Text;
  };
  // Just the first apostrophe is taken off: "''x" leaves "'x". A lone apostrophe gives an empty
  // text that still has the string kind, whereas typing nothing gives a blank cell. "'=1+2" stays
  // text even though formula checking is on.
  const TCase cases[] = {{u"'1-2", u"1-2"}, {u"'07-12", u"07-12"}, {u"'=1+2", u"=1+2"},
                         {u"'123", u"123"}, {u"''x", u"'x"},       {u"'", u""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Typed));
    A1->SetText(c.Typed, true);
    ASSERT_EQ(A1->DataType(), DT::cdtString);
    EXPECT_EQ(A1->AsString(), c.Text);
    EXPECT_EQ(A1->DisplayText(), c.Text);
    EXPECT_TRUE(marked(A1));
  }
  // The same characters as in the first case, now without the apostrophe, become a date. This
  // shows that the apostrophe made the difference, and that the mark left by the loop goes away.
  A1->SetText(u"1-2", true);
  EXPECT_EQ(A1->DataType(), DT::cdtDateTime);
  EXPECT_FALSE(marked(A1));
  // Puts the mark back first, since the date above has already removed it; otherwise the plain
  // text would have nothing to clear.
  A1->SetText(u"'x", true);
  A1->SetText(u"plain", true);
  EXPECT_EQ(A1->AsString(), u"plain");
  EXPECT_FALSE(marked(A1));
  // A value given as such (a formula's result, a merged area's kept value) keeps its apostrophe.
  A1->SetAsVariant(platform::Variant(String(u"'Q1'!C3")));
  EXPECT_EQ(A1->AsString(), u"'Q1'!C3");
  EXPECT_EQ(A1->DisplayText(), u"'Q1'!C3");
  EXPECT_FALSE(marked(A1));
}

// The word for TRUE comes from the language in force and not from the sheet's format settings,
// which this test leaves alone.
TEST_F(TdxSpreadSheetCellTest, BooleanWordsFollowTheLanguage) {
  const TdxLocaleScope russian(1049);
  A1->SetText(u"Да");
  const DT type = A1->DataType();
  const bool value = A1->AsBoolean();
  EXPECT_EQ(type, DT::cdtBoolean);
  EXPECT_TRUE(value);
}

// Typing picks a format for a cell that has none of its own: 7 for a currency amount, 14 for a
// date, and a time format for "10:30", whose value is 10.5 / 24 = 0.4375.
TEST_F(TdxSpreadSheetCellTest, CurrencyAndDatesGetTheirDefaultFormats) {
  A1->SetText(u"$5");
  EXPECT_EQ(A1->StyleHandle()->DataFormat()->FormatCodeID(), 7);
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  b1->SetText(u"3/4/2021");
  EXPECT_EQ(b1->StyleHandle()->DataFormat()->FormatCodeID(), 14);
  TdxSpreadSheetCell* c1 = Sheet.Cell(0, 2);
  c1->SetText(u"10:30");
  EXPECT_TRUE(c1->StyleHandle()->DataFormat()->IsTime());
  EXPECT_DOUBLE_EQ(c1->AsDateTime(), 10.5 / 24);
  // The formats above are read through StyleHandle(), not Style(), so that the checks themselves
  // do not create the style object whose absence is expected here.
  EXPECT_FALSE(A1->HasStyleObject()) << "the facade made for the format is dropped again";
}

// The 1900 date system counts a 29 February 1900 that did not exist, as serial 60. Serials from 1
// to 60 are therefore stored a day lower, fractions included (59.5 becomes 58.5), and 61 is
// unchanged. A bare time such as 0.5 has no day to give up and stays as it is.
TEST_F(TdxSpreadSheetCellTest, DateSerialsUpToSixtyAreStoredOneLower) {
  const std::pair<double, double> cases[] = {{60, 59}, {61, 61}, {0.5, 0.5}, {1, 0}, {59.5, 58.5}};
  for (auto [given, stored] : cases) {
    A1->SetAsDateTime(given);
    EXPECT_EQ(A1->AsDateTime(), stored) << given;
  }
}

TEST_F(TdxSpreadSheetCellTest, GettersAnswerForEveryKind) {
  A1->SetAsFloat(3.7);
  EXPECT_EQ(A1->AsError(), EC::ecValue);
  EXPECT_EQ(A1->AsInteger(), 3);
  EXPECT_TRUE(A1->AsBoolean());
  A1->SetAsFloat(-3.7);
  EXPECT_EQ(A1->AsInteger(), -3);
  A1->SetAsBoolean(true);
  EXPECT_EQ(A1->AsString(), u"TRUE");
  EXPECT_EQ(A1->AsFloat(), 1.0);
  A1->SetAsString(u"abc");
  EXPECT_EQ(A1->AsFloat(), 0.0);
  EXPECT_TRUE(A1->HasValue());
  A1->SetAsString(u"");
  EXPECT_FALSE(A1->HasValue());
  A1->SetAsInteger(42);
  EXPECT_EQ(A1->AsVariant(), platform::Variant(int32_t{42}));
  A1->Clear();
  EXPECT_TRUE(A1->AsVariant().IsNull());
}

// Each setter has to check its argument before it touches the cell: after four refusals the first
// value, 2, is still there with its kind. 1e300 is finite but far outside what a currency value
// can hold.
TEST_F(TdxSpreadSheetCellTest, InvalidValuesAreRefusedAndTheCellKeepsItsValue) {
  A1->SetAsFloat(2);
  EXPECT_THROW(A1->SetAsFloat(std::numeric_limits<double>::infinity()), EdxSpreadSheetError);
  EXPECT_THROW(A1->SetAsDateTime(std::nan("")), EdxSpreadSheetError);
  EXPECT_THROW(A1->SetAsCurrency(1e300), EdxSpreadSheetError);
  EXPECT_THROW(A1->SetAsError(static_cast<EC>(9)), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(A1->DataType(), DT::cdtFloat);
  EXPECT_EQ(A1->AsFloat(), 2.0);
}

// Equal texts share one counted object in the sheet's string table. Both ways of losing a text,
// overwriting it with a number and clearing the cell, must give up their reference, or the table
// would keep an entry that no cell uses.
TEST_F(TdxSpreadSheetCellTest, StringsAreSharedAndReleasedWithTheirLastCell) {
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  A1->SetAsString(u"same");
  b1->SetAsString(u"same");
  EXPECT_EQ(A1->AsSharedString(), b1->AsSharedString());
  EXPECT_EQ(A1->AsSharedString()->RefCount(), 2);
  A1->SetAsFloat(1);
  b1->Clear();
  EXPECT_EQ(Sheet.Strings.UniqueCount(), 0);
  EXPECT_EQ(Sheet.Strings.Count(), 0);
}

TEST_F(TdxSpreadSheetCellTest, ZeroValuesOffShowsEmptyTextButBooleansStillShow) {
  A1->SetAsFloat(0);
  EXPECT_EQ(A1->DisplayText(), u"0");
  Sheet.ZeroValues = false;
  // The "0" shown above is kept as the display value, and setting the flag does not drop it.
  // Without this call the next line would still read "0".
  A1->ReleaseDisplayValue();
  EXPECT_EQ(A1->DisplayText(), u"");
  // No release is needed here, because setting a new value drops the old display text. FALSE is
  // not treated as a zero, so it shows although zeros are hidden.
  A1->SetAsBoolean(false);
  EXPECT_EQ(A1->DisplayText(), u"FALSE");
}

TEST_F(TdxSpreadSheetCellTest, DisplayTextFollowsTheNumberFormat) {
  A1->SetAsFloat(1234.5);
  A1->Style().DataFormat().SetFormatCode(u"#,##0.00");
  EXPECT_EQ(A1->DisplayText(), u"1,234.50");
  // The format stays on the cell when the value changes, and the text kept for 1234.5 must not be
  // shown again.
  A1->SetAsFloat(2);
  EXPECT_EQ(A1->DisplayText(), u"2.00");
}

// The text an export takes without keeping a display value is the one the cell shows: before any
// display value was made, with an up-to-date one, and with one the cell's new value made stale.
TEST_F(TdxSpreadSheetCellTest, TransientDisplayTextIsTheShownText) {
  A1->Style().DataFormat().SetFormatCode(u"#,##0.00");
  A1->SetAsFloat(1234.5);
  EXPECT_EQ(A1->TransientDisplayText(), u"1,234.50");
  EXPECT_EQ(A1->DisplayText(), u"1,234.50");
  EXPECT_EQ(A1->TransientDisplayText(), u"1,234.50");
  A1->SetAsFloat(2);
  // The transient text is read before DisplayText() on purpose: at this point the kept text still
  // belongs to 1234.5, and DisplayText() would refresh it and hide a stale answer.
  EXPECT_EQ(A1->TransientDisplayText(), u"2.00");
  EXPECT_EQ(A1->DisplayText(), u"2.00");
  // A string that looks like a number stays a string under a numeric format: it is shown as "12"
  // and not as "12.00".
  A1->SetAsString(u"12");
  EXPECT_EQ(A1->TransientDisplayText(), u"12");
  EXPECT_EQ(A1->GetActualDataType(false), DT::cdtString);
  A1->SetAsFloat(0);
  Sheet.ZeroValues = false;
  A1->ReleaseDisplayValue();
  EXPECT_EQ(A1->TransientDisplayText(), u"");
  EXPECT_EQ(A1->DisplayText(), u"");
}

// Whether a cell holds a number is told from its value and its format where the format never
// shows a number as text, and from the shown text otherwise: both ways give the same answer for
// every format kind, sign, zero and near zero, hidden zeros and non-numbers, and telling it
// without keeping leaves the cell without a display value.
TEST_F(TdxSpreadSheetCellTest, NumericValueIsTheSameWithOrWithoutTheShownText) {
  const Char* const formats[] = {
      u"General", u"0.00",    u"#,##0.0 \"kg\"", u"0.00E+00",          u"# ?/?",         u"yyyy-mm-dd",
      u"hh:mm",   u"@",       u"0;\"neg\"",      u"[>100]0;\"small\"", u"0;-0;\"none\"", u"\"n\" General",
      u"0%",      u"[Red]0.0"};
  // Chosen to reach the different sections of the formats: 250 and 5 fall on either side of
  // [>100], 1e-17 and -1e-300 are not zero but round to it, and 1e300 is far beyond any date.
  const double values[] = {5, -3.25, 0, 1e-17, -1e-300, 1e300, 250, 45000.5};
  for (const Char* format : formats)
    for (bool zeroValues : {true, false}) {
      Sheet.ZeroValues = zeroValues;
      A1->Style().DataFormat().SetFormatCode(format);
      auto check = [&](const std::string& AWhat) {
        SCOPED_TRACE(platform::ToUtf8(format) + " " + AWhat + (zeroValues ? "" : ", zeros hidden"));
        // Starts without a display value, so the answer is worked out from the value and format
        // and not from a text left by the previous check.
        A1->ReleaseDisplayValue();
        const bool shown = dxSpreadSheetNumberFormat::IsNumericValueType(A1->GetActualDataType(false));
        EXPECT_EQ(A1->IsNumericValue(false), shown);
        EXPECT_FALSE(A1->HasDisplayValue());
        // The call that may keep a display value comes last; placed earlier it could make the
        // HasDisplayValue() check above fail.
        EXPECT_EQ(A1->IsNumericValue(true), shown);
      };
      for (double value : values) {
        A1->SetAsFloat(value);
        check(std::to_string(value));
      }
      A1->SetAsInteger(7);
      check("integer 7");
      A1->SetAsString(u"12");
      check("text");
      A1->SetAsBoolean(true);
      check("boolean");
    }
  // The loop compares two ways of telling, which could agree and both be wrong. These cases fix
  // the answer itself: a number shown as text is not numeric, one under "0.00" is, and a hidden
  // zero is not.
  Sheet.ZeroValues = true;
  A1->Style().DataFormat().SetFormatCode(u"@");
  A1->SetAsFloat(5);
  EXPECT_FALSE(A1->IsNumericValue(false));
  A1->Style().DataFormat().SetFormatCode(u"0.00");
  EXPECT_TRUE(A1->IsNumericValue(false));
  A1->SetAsFloat(0);
  Sheet.ZeroValues = false;
  A1->ReleaseDisplayValue();
  EXPECT_FALSE(A1->IsNumericValue(false));
}

// Typing the same formula again must neither parse it nor replace the object: the count stays at 1
// and the pointer is unchanged, so whoever holds that formula can go on using it.
TEST_F(TdxSpreadSheetCellTest, FormulaTextIsParsedOnceWhileItStaysTheSame) {
  A1->SetText(u"=A2+1", true);
  ASSERT_EQ(A1->DataType(), DT::cdtFormula);
  EXPECT_EQ(Sheet.ParseCount, 1);
  TdxSpreadSheetFormula* formula = A1->AsFormula();
  A1->SetText(u"=A2+1", true);
  EXPECT_EQ(Sheet.ParseCount, 1);
  EXPECT_EQ(A1->AsFormula(), formula);
  EXPECT_EQ(formula->Cell(), A1);
  A1->SetText(u"=A2+1", false);
  EXPECT_EQ(A1->DataType(), DT::cdtString) << "without formula checking the text stays a text";
}

// Two reasons to stay text with formula checking on: the equals sign is not the first character,
// or the cell has the text format (49), which wins over a leading equals sign.
TEST_F(TdxSpreadSheetCellTest, FormulaTextsThatAreNoFormulas) {
  A1->SetText(u"1+=2", true);
  EXPECT_EQ(A1->DataType(), DT::cdtString);
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  b1->Style().DataFormat().SetFormatCodeID(49);
  b1->SetText(u"=A1", true);
  EXPECT_EQ(b1->DataType(), DT::cdtString);
  EXPECT_EQ(b1->AsString(), u"=A1");
}

// A formula that cannot be parsed is still stored as a formula, so the user's text is there to be
// corrected. DataType() tells what is stored, and GetActualDataType() what it amounts to, here an
// error.
TEST_F(TdxSpreadSheetCellTest, SyntaxErrorFormulaKeepsItsTextAndActsAsAnError) {
  A1->SetText(u"=(1", true);
  ASSERT_EQ(A1->DataType(), DT::cdtFormula);
  EXPECT_EQ(A1->AsFormula()->SourceText(), u"=(1");
  EXPECT_EQ(A1->GetActualDataType(), DT::cdtError);
}

// SetText() throws after it has begun an update on the sheet, so both the old value and the lock
// count need checking: a lock left open would outlast the failed call.
TEST_F(TdxSpreadSheetCellTest, TooLongFormulaLeavesTheCellAsItWas) {
  A1->SetAsFloat(7);
  const String text = u"=" + String(9000, u'1');
  EXPECT_THROW(A1->SetText(text, true), EdxSpreadSheetFormulaIsTooLongError);
  EXPECT_EQ(A1->DataType(), DT::cdtFloat);
  EXPECT_EQ(A1->AsFloat(), 7.0);
  EXPECT_EQ(Sheet.LockCount, 0) << "the update bracket is closed on failure";
}

TEST_F(TdxSpreadSheetCellTest, CellsOfAnArrayFormulaRefuseTypedText) {
  // The corners of the area are inclusive: the cell at row 1, column 1 refuses text as A1 does.
  // Typed text is what gets refused; the SetAsFloat() call below goes through although A1 is in
  // the area.
  Sheet.ArrayArea = TRect{0, 0, 1, 1};
  A1->SetAsFloat(1);
  for (TdxSpreadSheetCell* cell : {A1, Sheet.Cell(1, 1)}) {
    EXPECT_THROW_MESSAGE(cell->SetText(u"5"), EdxSpreadSheetCannotChangePartOfArrayError,
                         u"You cannot change part of an array.");
  }
  EXPECT_EQ(A1->AsFloat(), 1.0);
}

TEST_F(TdxSpreadSheetCellTest, ChangesAreReportedAndClearOfABlankCellIsNoModification) {
  // Drops whatever was recorded while the fixture made its cell, so that the comparison below sees
  // the changes of Clear() alone.
  Sheet.Changes.Clear();
  A1->Clear();
  EXPECT_TRUE(Sheet.Changes == TdxSpreadSheetChanges{TdxSpreadSheetChange::sscData});
  A1->SetAsFloat(1);
  EXPECT_TRUE(Sheet.Changes.Contains(TdxSpreadSheetChange::sscModified));
  const int32_t count = Sheet.ChangeCount;
  A1->SetAsFloat(1);
  EXPECT_EQ(Sheet.ChangeCount, count) << "an equal value changes nothing";
}

TEST_F(TdxSpreadSheetCellTest, MovingOntoAnOccupiedPositionRaisesAndKeepsBoth) {
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  A1->SetAsFloat(1);
  b1->SetAsFloat(2);
  // Column 1 is taken by b1. The move must fail before A1 leaves its old place, or the row would
  // be left without it.
  EXPECT_THROW_MESSAGE(A1->SetColumnIndex(1), EdxSpreadSheetError, u"Cell with \"1\" index already exists");
  EXPECT_EQ(A1->ColumnIndex(), 0);
  // Moving to another row keeps the same cell object and relinks it: row 5 now returns A1, and its
  // old place in row 0 is empty.
  A1->SetRowIndex(5);
  EXPECT_EQ(A1->RowIndex(), 5);
  EXPECT_EQ(Sheet.Rows.GetItem(5)->GetCell(0), A1);
  EXPECT_EQ(Sheet.Rows.GetItem(0)->GetCell(0), nullptr);
  A1->SetRowIndex(5000000);
  EXPECT_EQ(A1->RowIndex(), dxSpreadSheetMaxRowIndex) << "indices are clamped to the grid";
}

TEST_F(TdxSpreadSheetCellTest, AssignKeepsStoredDatesAndSharesStrings) {
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  // Stored as 44, since serials up to 60 go down by one. Were Assign() to pass that through the
  // setter again, b1 would end up with 43.
  A1->SetAsDateTime(45);
  b1->Assign(*A1);
  EXPECT_EQ(b1->AsDateTime(), 44.0) << "the stored serial is copied, not shifted again";
  A1->SetAsString(u"x");
  b1->Assign(*A1);
  EXPECT_EQ(b1->AsSharedString(), A1->AsSharedString());
  EXPECT_EQ(b1->StyleHandle(), A1->StyleHandle());
}

TEST_F(TdxSpreadSheetCellTest, StreamRoundTripOfEveryKind) {
  TdxSpreadSheetCell* cells[] = {Sheet.Cell(0, 1), Sheet.Cell(0, 2), Sheet.Cell(0, 3), Sheet.Cell(0, 4),
                                 Sheet.Cell(0, 5), Sheet.Cell(0, 6), Sheet.Cell(0, 7), Sheet.Cell(0, 8)};
  cells[0]->SetAsBoolean(true);
  cells[1]->SetAsError(EC::ecNUM);
  cells[2]->SetAsCurrency(-12.3456);
  cells[3]->SetAsFloat(3.25);
  cells[4]->SetAsDateTime(45000.5);
  cells[5]->SetAsInteger(-7);
  cells[6]->SetAsString(u"text");
  cells[7]->SetText(u"=1+2", true);
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  // Records follow one another in the stream, so loading has to take them in the order they were
  // saved. The blank A1 goes last to show that an empty cell has a record too.
  for (TdxSpreadSheetCell* cell : cells) cell->SaveToStream(writer);
  A1->SaveToStream(writer);
  stream.SetPosition(0);

  // A second sheet with its own strings and styles, so a loaded cell cannot pass by finding
  // something the first sheet already holds.
  TTestSheet target;
  TcxReader reader(stream);
  TdxSpreadSheetFormulaAsTextInfoList formulas;
  for (TdxSpreadSheetCell* source : cells) {
    TdxSpreadSheetCell* cell = target.Cell(1, source->ColumnIndex());
    cell->LoadFromStream(reader, formulas);
    EXPECT_EQ(cell->DataType(), source->DataType());
    // A loaded formula already reports the formula kind, but its text waits in the formulas list
    // and AsFormula() is still null, so there is no result to compare.
    if (!source->IsFormula()) {
      EXPECT_EQ(cell->AsVariant(), source->AsVariant());
    }
  }
  TdxSpreadSheetCell* blank = target.Cell(1, 0);
  blank->LoadFromStream(reader, formulas);
  EXPECT_TRUE(blank->IsEmpty());
  ASSERT_EQ(formulas.size(), 1u);
  EXPECT_EQ(formulas[0].Formula, u"=1+2");
  EXPECT_EQ(target.Cell(1, 8)->AsFormula(), nullptr) << "compiled after all sheets are read";
}

TEST_F(TdxSpreadSheetCellTest, BrokenStreamRecordsAreRefusedAndTheCellStays) {
  A1->SetAsFloat(9);
  const std::vector<std::vector<uint8_t>> records = {
      {9},                                      // no such kind
      {2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // no such error code
      {4, 1, 2, 3},                             // block cut short
      {7, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},  // string longer than the data
  };
  // Each record gets its own stream and reader, so one failure does not affect where the next
  // starts. Any exception will do here; what matters is that the load fails before the cell's 9 is
  // replaced.
  for (const auto& record : records) {
    platform::MemoryStream stream(record);
    TcxReader reader(stream);
    TdxSpreadSheetFormulaAsTextInfoList formulas;
    EXPECT_ANY_THROW(A1->LoadFromStream(reader, formulas));
    EXPECT_EQ(A1->AsFloat(), 9.0);
  }
  platform::MemoryStream old(std::vector<uint8_t>{8, 0, 0, 0, 0});
  TcxReader oldReader(old, 3);
  TdxSpreadSheetFormulaAsTextInfoList formulas;
  EXPECT_THROW(A1->LoadFromStream(oldReader, formulas), EdxSpreadSheetFormatError);
}

TEST_F(TdxSpreadSheetCellTest, ABorderChangeReachesTheNeighbourFacingSide) {
  // Both neighbours are created before the borders change, so they are there to receive them. An
  // edge belongs to two cells: A1's right side is b1's left, and its bottom is a2's top. One edge
  // tests the style and the other the colour.
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  TdxSpreadSheetCell* a2 = Sheet.Cell(1, 0);
  A1->Style().GetBorder(TcxBorder::bRight).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  A1->Style().GetBorder(TcxBorder::bBottom).SetColor(0x0000FF);
  EXPECT_EQ(b1->StyleHandle()->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bLeft)],
            TdxSpreadSheetCellBorderStyle::sscbsThick);
  EXPECT_EQ(a2->StyleHandle()->Borders()->BorderColor[static_cast<size_t>(TcxBorder::bTop)], 0x0000FF);
}

TEST_F(TdxSpreadSheetCellTest, FontChangeMakesRichTextBoldOnlyInThisCell) {
  TdxSpreadSheetFontHandle* italic = Sheet.Styles.Fonts().CreateFont();
  italic->Style = {TFontStyle::fsItalic};
  // The handle returned by AddFont() is the one to use from here on, as it may be an equal font
  // already in the table and not the one passed in.
  italic = Sheet.Styles.Fonts().AddFont(italic);
  auto* rich = TdxSpreadSheetFormattedSharedString::CreateObject(u"ab");
  // Runs start at a character index: "a" has the default font, and "b", from index 1, is italic.
  rich->Runs().Add(0, Sheet.Styles.Fonts().DefaultFont());
  rich->Runs().Add(1, italic);
  TdxSpreadSheetSharedString* shared = Sheet.Strings.Add(rich);
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  A1->SetAsSharedString(shared);
  b1->SetAsSharedString(shared);
  // Both cells hold the same string object, so making its runs bold in place would change b1 as
  // well. A1 must get a string of its own, in which the second run is still italic.
  A1->Style().Font().SetStyle({TFontStyle::fsBold});
  auto* changed = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(A1->AsSharedString());
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, shared);
  EXPECT_TRUE(changed->Runs().Items(0).FontHandle()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(changed->Runs().Items(1).FontHandle()->Style.Contains(TFontStyle::fsItalic));
  EXPECT_EQ(b1->AsSharedString(), shared);
}

// Needs no sheet, hence a plain TEST; its suite has a different name because GoogleTest does not
// allow TEST and TEST_F in one suite. Every 8 bytes added to a cell cost about 8 MB per million
// cells.
TEST(TdxSpreadSheetCell, StaysSmallForLargeSheets) {
  // The value, the style handle, the row's cell list and the column index: the display value
  // sits in the sheet's side cache.
  EXPECT_LE(sizeof(TdxSpreadSheetCell), 32u);
}

// The side cache holds a display value only while its cell has one: a change, a move or the
// cell's deletion lets it go, and a new cell made where a freed one was reads its own value.
TEST_F(TdxSpreadSheetCellTest, DisplayValuesLiveInTheSheetsSideCacheWhileTheirCellsHoldThem) {
  TdxSpreadSheetCellDisplayValues& cache = Sheet.Rows.CellDisplayValues();
  TdxSpreadSheetCell* b1 = Sheet.Cell(0, 1);
  TdxSpreadSheetCell* a2 = Sheet.Cell(1, 0);
  A1->SetAsFloat(1);
  b1->SetAsFloat(2);
  a2->SetAsString(u"x");
  // Setting values fills nothing: a display value is made when DisplayText() asks for it, and
  // TransientDisplayText() below leaves none behind.
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(A1->TransientDisplayText(), u"1");
  EXPECT_FALSE(A1->HasDisplayValue());
  EXPECT_EQ(A1->DisplayText(), u"1");
  EXPECT_EQ(b1->DisplayText(), u"2");
  EXPECT_EQ(a2->DisplayText(), u"x");
  EXPECT_EQ(cache.Count(), 3u);
  EXPECT_TRUE(b1->HasDisplayValue());
  // Changing one cell lets go of its own entry and leaves the others, so the count falls from 3 to
  // 2 and comes back to 3 when the text is read again.
  b1->SetAsFloat(3);
  EXPECT_FALSE(b1->HasDisplayValue());
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_EQ(b1->DisplayText(), u"3");
  a2->SetRowIndex(5);
  EXPECT_FALSE(a2->HasDisplayValue());
  EXPECT_EQ(a2->DisplayText(), u"x");
  EXPECT_EQ(cache.Count(), 3u);
  b1->SetShrinkToFitCache(40, 9);
  EXPECT_EQ(b1->ShrinkToFitCacheFontSize(), 9);
  // Destroys the cell in column 1, so b1 must not be used after this line. Its entry has to go
  // with it.
  Sheet.Rows.GetItem(0)->RowCells().Delete(1);
  EXPECT_EQ(cache.Count(), 2u);
  // The new cell may be given the memory of the deleted one. An entry left behind for that address
  // would show up here as the old font size 9 or the old text "3".
  TdxSpreadSheetCell* again = Sheet.Cell(0, 1);
  again->SetAsFloat(4);
  EXPECT_EQ(again->ShrinkToFitCacheFontSize(), 0);
  EXPECT_EQ(again->DisplayText(), u"4");
  // Deletes the cells with their rows; A1, a2 and again are dangling from here on, and just the
  // cache may still be asked.
  Sheet.Rows.Clear();
  EXPECT_EQ(cache.Count(), 0u);
}

// The reader takes a null cell and answers as for a blank one, so callers can ask about a position
// that has no cell without checking first.
TEST_F(TdxSpreadSheetCellTest, DataReaderAnswersForMissingAndPresentCells) {
  A1->SetAsCurrency(2.5);
  TdxSpreadSheetCellDataReader present(A1), missing(nullptr);
  EXPECT_TRUE(present.GetIsNumericValue());
  EXPECT_EQ(present.GetAsFloat(), 2.5);
  EXPECT_EQ(present.GetDataType(), DT::cdtCurrency);
  EXPECT_TRUE(missing.GetIsEmpty());
  EXPECT_TRUE(missing.GetAsVariant().IsNull());
  EXPECT_FALSE(missing.GetIsNumericValue());
}
