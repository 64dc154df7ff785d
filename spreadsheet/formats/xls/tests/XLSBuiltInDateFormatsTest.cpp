#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CellValueUtils.h"

// The built-in date and time goes into an XLS as its id alone, as the spreadsheet programs write
// it, and comes back as that id: opened on a Russian or an American desktop it shows the
// desktop's short date and the time, whichever desktop wrote the file.
TEST(TdxSpreadSheetXLSRoundTrip, TheBuiltInDateAndTimeKeepsItsIdAndShowsInTheReadersLocale) {
  double march8 = 0;
  ASSERT_TRUE(dxTryEncodeDate(2027, 3, 8, march8));
  for (uint32_t writer : {1049u, 1033u}) {
    std::vector<uint8_t> saved;
    {
      const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(writer));
      TdxSpreadSheet book;
      TdxSpreadSheetTableView* sheet = xlstest::Sheet(book);
      TdxSpreadSheetCell* dateAndTime = sheet->CreateCell(0, 0);
      dateAndTime->SetAsFloat(46508.75);  // 1 May 2027 18:00
      dateAndTime->Style().DataFormat().SetFormatCodeID(22);
      TdxSpreadSheetCell* named = sheet->CreateCell(1, 0);
      named->SetAsFloat(march8);
      named->Style().DataFormat().SetFormatCode(u"d mmmm yyyy");
      saved = xlstest::Save(book);
    }
    struct TReader {
      uint32_t Locale;
      const char* DateAndTime;
      const char* Named;
    };
    for (const TReader& reader : {TReader{1049, "01.05.2027 18:00", "8 марта 2027"},
                                  TReader{1033, "5/1/2027 18:00", "8 March 2027"}}) {
      SCOPED_TRACE(std::to_string(writer) + " to " + std::to_string(reader.Locale));
      const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(reader.Locale));
      TdxSpreadSheet book;
      xlstest::Load(book, saved);
      TdxSpreadSheetCell* dateAndTime = xlstest::Sheet(book)->GetCell(0, 0);
      TdxSpreadSheetCell* named = xlstest::Sheet(book)->GetCell(1, 0);
      ASSERT_NE(dateAndTime, nullptr);
      ASSERT_NE(named, nullptr);
      EXPECT_EQ(dateAndTime->StyleHandle()->DataFormat()->FormatCodeID(), 22);
      EXPECT_EQ(xlstest::Utf8(dateAndTime->DisplayText()), reader.DateAndTime);
      EXPECT_EQ(xlstest::Utf8(named->DisplayText()), reader.Named);
    }
  }
}
