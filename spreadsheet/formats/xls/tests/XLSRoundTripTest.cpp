#include <gtest/gtest.h>

#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

using namespace xlstest;

TEST(TdxSpreadSheetXLSFormat, Smoke) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  auto* sheet = Sheet(book);
  if (sheet == nullptr) sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Data"));
  sheet->CreateCell(0, 0)->SetAsFloat(1.5);
  sheet->CreateCell(0, 1)->SetAsString(u"text");
  sheet->CreateCell(0, 2)->SetText(u"=A1*2+SUM(A1:A3)", true);
  const std::vector<uint8_t> file = Save(book);
  TdxSpreadSheet other;
  Load(other, file);
  auto* copy = Sheet(other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCell(0, 0)->AsFloat(), 1.5);
  EXPECT_EQ(Utf8(copy->GetCell(0, 1)->AsString()), "text");
  ASSERT_TRUE(copy->GetCell(0, 2)->IsFormula());
  EXPECT_EQ(Utf8(copy->GetCell(0, 2)->AsFormula()->AsText()), "=A1*2+SUM(A1:A3)");
}
