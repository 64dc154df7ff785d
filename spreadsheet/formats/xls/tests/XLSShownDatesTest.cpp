#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

// Dates typed in a Russian workbook and saved as XLS show what they showed once the file is
// opened again, also where the screen drew them while the file was written or read, with the
// file format's own settings in force: what a cell shows is formatted in the workbook's settings
// at every moment, and nothing drawn meanwhile stays on the screen.
TEST(TdxSpreadSheetXLSShownDates, TypedDatesShowAsTypedAfterTheFileIsOpenedAgain) {
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = xlstest::Sheet(book);
  std::vector<std::string> typed;
  for (int32_t day = 1; day <= 20; ++day) {
    const std::string text = (day < 10 ? "0" : "") + std::to_string(day) + ".01.2027";
    sheet->CreateCell(day - 1, 0)->SetText(platform::FromUtf8(text));
    typed.push_back(text);
  }
  for (int32_t row = 0; row < 20; ++row)
    ASSERT_EQ(xlstest::Utf8(sheet->GetCell(row, 0)->DisplayText()), typed[static_cast<size_t>(row)]);
  // A4:A18 are drawn while the writer and the reader run, as a window that repaints does.
  const auto drawn = [](TdxCustomSpreadSheet& ABook, int32_t) {
    TdxSpreadSheetTableView* view = ABook.SheetCount() > 0 ? xlstest::Sheet(ABook) : nullptr;
    if (view == nullptr) return;  // the reader has made no sheet yet
    for (int32_t row = 3; row <= 17; ++row)
      if (TdxSpreadSheetCell* cell = view->GetCell(row, 0)) cell->DisplayText();
  };
  book.OnProgress = drawn;
  const std::vector<uint8_t> saved = xlstest::Save(book);
  for (int32_t row = 0; row < 20; ++row)
    EXPECT_EQ(xlstest::Utf8(sheet->GetCell(row, 0)->DisplayText()), typed[static_cast<size_t>(row)])
        << "A" << row + 1 << " after the save";
  book.OnProgress = drawn;
  xlstest::Load(book, saved);
  sheet = xlstest::Sheet(book);
  for (int32_t row = 0; row < 20; ++row) {
    TdxSpreadSheetCell* cell = sheet->GetCell(row, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(xlstest::Utf8(cell->DisplayText()), typed[static_cast<size_t>(row)])
        << "A" << row + 1 << " reopened";
  }
}

// A time typed with seconds shows them, and one typed with a fraction of a second its hundredths
// too, as LibreOffice shows it; a Russian decimal comma is the fraction's separator. The value
// keeps every millisecond typed through XLSX and XLS, and the cell shows the same again; an
// OpenDocument file of such times, as LibreOffice writes one, opens showing the same.
TEST(TdxSpreadSheetXLSShownDates, TypedTimesShowTheirSecondsAndFractionThroughEveryFormat) {
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  struct TCase {
    const char16_t* Typed;
    double Seconds;  // of the day
    const char* Shown;
    const char* OpenDocumentTime;
    const char* OpenDocumentShown;  // LibreOffice gives a time of whole minutes its seconds too
  };
  const TCase cases[] = {
      {u"12:34:56,789", 45296.789, "12:34:56,79", "PT12H34M56.789S", "12:34:56,79"},
      {u"1:02:03,5", 3723.5, "01:02:03,50", "PT01H02M03.5S", "01:02:03,50"},
      {u"0:00:00,25", 0.25, "00:00:00,25", "PT00H00M00.25S", "00:00:00,25"},
      {u"12:34:56", 45296, "12:34:56", "PT12H34M56S", "12:34:56"},
      {u"12:34", 45240, "12:34", "PT12H34M00S", "12:34:00"},
  };
  const auto check = [&](TdxSpreadSheet& ABook) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(xlstest::Utf8(cases[i].Typed));
      TdxSpreadSheetCell* cell = xlstest::Sheet(ABook)->GetCell(static_cast<int32_t>(i), 0);
      ASSERT_NE(cell, nullptr);
      EXPECT_NEAR(cell->AsFloat() * 86400, cases[i].Seconds, 1e-4);
      EXPECT_EQ(xlstest::Utf8(cell->DisplayText()), cases[i].Shown);
    }
  };
  TdxSpreadSheet book;
  for (size_t i = 0; i < std::size(cases); ++i)
    xlstest::Sheet(book)->CreateCell(static_cast<int32_t>(i), 0)->SetText(cases[i].Typed);
  check(book);
  for (const TdxSpreadSheetCustomFormat* format : {xlsxtest::XLSX(), xlstest::XLS()}) {
    SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
    TdxSpreadSheet again;
    ASSERT_NO_THROW(xlsxtest::Load(again, xlsxtest::Save(book, format), format));
    check(again);
  }
  // The styles LibreOffice gives a time typed with seconds (N1) and with a fraction (N2).
  const std::string seconds = R"(<number:hours number:style="long"/><number:text>:</number:text>)"
                              R"(<number:minutes number:style="long"/><number:text>:</number:text>)";
  std::string rows;
  for (const TCase& c : cases) {
    const std::string fraction = std::string(c.OpenDocumentTime).find('.') != std::string::npos ? "2" : "1";
    rows += R"(<table:table-row><table:table-cell table:style-name="ce)" + fraction +
            R"(" office:value-type="time" office:time-value=")" + c.OpenDocumentTime +
            R"("/></table:table-row>)";
  }
  const std::string styles =
      R"(<number:time-style style:name="N1">)" + seconds +
      R"(<number:seconds number:style="long"/></number:time-style>)" +
      R"(<number:time-style style:name="N2">)" + seconds +
      R"(<number:seconds number:style="long" number:decimal-places="2"/></number:time-style>)" +
      R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>)" +
      R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>)";
  TdxSpreadSheet opened;
  odssupport::LoadOds(opened, odssupport::Ods(odssupport::ContentPart(
                                  styles, R"(<table:table table:name="Sheet1">)" + rows + "</table:table>")));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(xlstest::Utf8(cases[i].Typed));
    TdxSpreadSheetCell* cell = xlstest::Sheet(opened)->GetCell(static_cast<int32_t>(i), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->AsFloat() * 86400, cases[i].Seconds, 1e-4);
    EXPECT_EQ(xlstest::Utf8(cell->DisplayText()), cases[i].OpenDocumentShown);
  }
}
