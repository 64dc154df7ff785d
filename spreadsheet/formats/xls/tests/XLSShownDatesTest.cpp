#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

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
