#include <gtest/gtest.h>

#include <string>

#include "platform/core/FormatSettings.h"
#include "platform/testing/FormatSettingsScope.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// Dates as a user of a locale reads them: the built-in short date (14) and date and time (22)
// follow the locale's own short date whatever code a file stores for them, and a month's name
// after the day's number takes the case the language writes it in there ("8 марта 2027").

namespace {

using platform::Variant;

class TLocaleFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  explicit TLocaleFormatSettings(const platform::FormatSettings& AData)
      : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
    Data = AData;
  }
};

// The three settings a user meets: a Russian desktop, an American one, and a bare environment
// (the invariant rules, as the program reads "C").
const TLocaleFormatSettings& RussianDesktop() {
  static const TLocaleFormatSettings settings(platform::FormatSettings::ForLocale(1049));
  return settings;
}
const TLocaleFormatSettings& AmericanDesktop() {
  static const TLocaleFormatSettings settings(platform::FormatSettings::ForLocale(1033));
  return settings;
}
const TLocaleFormatSettings& BareEnvironment() {
  static const TLocaleFormatSettings settings(platform::FormatSettings::Invariant());
  return settings;
}

double LocaleDate(int32_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour = 0, int32_t AMinute = 0) {
  double value = 0;
  EXPECT_TRUE(dxTryEncodeDate(AYear, AMonth, ADay, value));
  return value + (AHour * 60 + AMinute) / 1440.0;
}

std::string ShownIn(const String& ACode, int32_t AId, double AValue,
                    const TdxSpreadSheetCustomFormatSettings& ASettings) {
  TdxSpreadSheetNumberFormat format(ACode, AId);
  TdxSpreadSheetNumberFormatResult result;
  format.Format(Variant(AValue), TdxSpreadSheetCellDataType::cdtFloat, result, ASettings);
  EXPECT_FALSE(result.IsError);
  return platform::ToUtf8(result.Text);
}

struct TLocaleCase {
  const Char* Code;
  int32_t Id;
  double Value;
  const char* Russian;
  const char* American;
  const char* Bare;
};

void CheckLocaleCases(std::initializer_list<TLocaleCase> ACases) {
  for (const TLocaleCase& c : ACases) {
    SCOPED_TRACE(platform::ToUtf8(c.Code) + " (" + std::to_string(c.Id) + ") with " +
                 std::to_string(c.Value));
    EXPECT_EQ(ShownIn(c.Code, c.Id, c.Value, RussianDesktop()), c.Russian);
    EXPECT_EQ(ShownIn(c.Code, c.Id, c.Value, AmericanDesktop()), c.American);
    EXPECT_EQ(ShownIn(c.Code, c.Id, c.Value, BareEnvironment()), c.Bare);
  }
}

}  // namespace

TEST(TdxSpreadSheetNumberFormat, BuiltInDatesShowTheLocalesShortDate) {
  CheckLocaleCases({
      // The codes are those files store with the ids; the id decides.
      {u"m/d/yy h:mm", 22, LocaleDate(2027, 5, 1, 18, 0), "01.05.2027 18:00", "5/1/2027 18:00",
       "05/01/2027 18:00"},
      {u"m/d/yy h:mm", 22, LocaleDate(2027, 12, 31, 6, 5), "31.12.2027 6:05", "12/31/2027 6:05",
       "12/31/2027 6:05"},
      {u"m/d/yy h:mm", 22, LocaleDate(2027, 5, 1), "01.05.2027 0:00", "5/1/2027 0:00", "05/01/2027 0:00"},
      // Seconds are rounded into the minute as every date-time code rounds them.
      {u"m/d/yy h:mm", 22, LocaleDate(2027, 5, 1, 18, 0) + 29.6 / 86400, "01.05.2027 18:00", "5/1/2027 18:00",
       "05/01/2027 18:00"},
      {u"m/d/yy", 14, LocaleDate(2027, 5, 1, 18, 0), "01.05.2027", "5/1/2027", "05/01/2027"},
      // A file may store another code under the id: the id still decides.
      {u"dd/mm/yyyy hh:mm", 22, LocaleDate(2027, 5, 1, 18, 0), "01.05.2027 18:00", "5/1/2027 18:00",
       "05/01/2027 18:00"},
      // The code on its own, without the id, is a code like any other.
      {u"dd/mm/yyyy hh:mm", -1, LocaleDate(2027, 5, 1, 18, 0), "01.05.2027 18:00", "01/05/2027 18:00",
       "01/05/2027 18:00"},
  });
}

TEST(TdxSpreadSheetNumberFormat, AMonthAfterTheDaysNumberTakesItsCase) {
  const double march8 = LocaleDate(2027, 3, 8);
  const double may1 = LocaleDate(2027, 5, 1);
  CheckLocaleCases({
      {u"d mmmm", -1, march8, "8 марта", "8 March", "8 March"},
      {u"d mmmm yyyy", -1, march8, "8 марта 2027", "8 March 2027", "8 March 2027"},
      {u"dd mmmm", -1, march8, "08 марта", "08 March", "08 March"},
      {u"d mmmm yyyy", -1, may1, "1 мая 2027", "1 May 2027", "1 May 2027"},
      // The day's number anywhere in the section.
      {u"mmmm d, yyyy", -1, march8, "марта 8, 2027", "March 8, 2027", "March 8, 2027"},
      // A month alone, or with the weekday's name only, keeps the form it has alone.
      {u"mmmm yyyy", -1, march8, "март 2027", "March 2027", "March 2027"},
      {u"mmmm", -1, may1, "май", "May", "May"},
      {u"dddd, mmmm", -1, march8, "понедельник, март", "Monday, March", "Monday, March"},
      // Short names where the locale has both forms.
      {u"d mmm yyyy", -1, may1, "1 мая 2027", "1 May 2027", "1 May 2027"},
      {u"mmm yyyy", -1, may1, "май 2027", "May 2027", "May 2027"},
      {u"d-mmm-yy", 15, march8, "8-мар.-27", "8-Mar-27", "8-Mar-27"},
      {u"mmm-yy", 17, march8, "март-27", "Mar-27", "Mar-27"},
      // The initial is the same letter in either case.
      {u"d mmmmm", -1, march8, "8 м", "8 M", "8 M"},
      // Each section by its own parts: the day of the second does not reach the first.
      {u"mmmm;d mmmm", -1, march8, "март", "March", "March"},
  });
}

TEST(TdxSpreadSheetNumberFormat, TheLocalesOwnDatePatternsSpellTheMonthAsAfterADay) {
  // The system long date of a Russian desktop names the day: the month follows it in its case.
  EXPECT_EQ(ShownIn(u"[$-F800]dddd, mmmm dd, yyyy", -1, LocaleDate(2027, 3, 8), RussianDesktop()),
            "понедельник, 8 марта 2027\u202Fг.");  // the locale's narrow no-break space
  // A locale named in the code brings its own names, in both forms.
  EXPECT_EQ(ShownIn(u"[$-419]d mmmm yyyy", -1, LocaleDate(2027, 3, 8), AmericanDesktop()), "8 марта 2027");
  EXPECT_EQ(ShownIn(u"[$-419]mmmm yyyy", -1, LocaleDate(2027, 3, 8), AmericanDesktop()), "март 2027");
}

TEST(TdxSpreadSheetNumberFormat, OneBuiltInFormatFollowsEachLocaleItIsGiven) {
  // A format handle is shared by every cell of the workbook and outlives a change of locale.
  TdxSpreadSheetNumberFormat format(u"m/d/yy h:mm", 22);
  const double value = LocaleDate(2027, 5, 1, 18, 0);
  for (int32_t round = 0; round < 2; ++round)
    for (const auto& [settings, expected] :
         {std::pair{&RussianDesktop(), "01.05.2027 18:00"}, std::pair{&AmericanDesktop(), "5/1/2027 18:00"},
          std::pair{&BareEnvironment(), "05/01/2027 18:00"}}) {
      TdxSpreadSheetNumberFormatResult result;
      format.Format(Variant(value), TdxSpreadSheetCellDataType::cdtFloat, result, *settings);
      EXPECT_EQ(platform::ToUtf8(result.Text), expected);
      EXPECT_EQ(result.IsText, TdxDefaultBoolean::bFalse);
    }
  EXPECT_TRUE(format.IsDateTime());
  EXPECT_FALSE(format.IsTime());
}

// The cell route: a workbook in the user's locale, a cell with the built-in date and time, and
// a value typed into it as the locale writes it. The cell keeps id 22 for the file.
TEST(TdxSpreadSheetCell, ADateTypedIntoTheBuiltInDateAndTimeShowsInTheLocale) {
  struct TTyped {
    uint32_t Locale;
    const Char* Typed;
    const char* Shown;
  };
  for (const TTyped& c : {TTyped{1049, u"01.05.2027 18:00", "01.05.2027 18:00"},
                          TTyped{1033, u"5/1/2027 18:00", "5/1/2027 18:00"}}) {
    SCOPED_TRACE(c.Locale);
    TdxDefaultFormatSettingsScope scope(platform::FormatSettings::ForLocale(c.Locale));
    TdxSpreadSheet book;
    TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->CreateCell(0, 0);
    cell->Style().DataFormat().SetFormatCodeID(22);
    cell->SetText(c.Typed);
    EXPECT_DOUBLE_EQ(cell->AsFloat(), LocaleDate(2027, 5, 1, 18, 0));
    EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), c.Shown);
    EXPECT_EQ(cell->Style().DataFormat().FormatCodeID(), 22);
    // Another month and the format it keeps: the display follows the new value.
    TdxSpreadSheetCell* named = book.ActiveSheetAsTable()->CreateCell(1, 0);
    named->SetAsFloat(LocaleDate(2027, 3, 8));
    named->Style().DataFormat().SetFormatCode(u"d mmmm yyyy");
    EXPECT_EQ(platform::ToUtf8(named->DisplayText()), c.Locale == 1049 ? "8 марта 2027" : "8 March 2027");
  }
}
