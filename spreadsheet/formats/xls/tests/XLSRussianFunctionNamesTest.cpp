// A workbook whose formulas were typed with Russian function names is written with the built-in
// names, a function called by name ("_xlfn.") as well: opened under the English interface it shows
// and computes the same formulas, under the Russian one it shows the Russian names again.
#include <gtest/gtest.h>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

namespace {

using namespace xlstest;

String XLSFormulaAt(TdxSpreadSheet& ABook, int32_t ARow) {
  TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(ARow, 0);
  return cell != nullptr && cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : u"<no formula>";
}

TEST(TdxSpreadSheetXLSRussianFunctionNames, FormulasTypedInRussianAreWrittenWithTheBuiltInNames) {
  // IFNA has no classic number: the file calls it through a name of its own.
  const Char* const russian[] = {u"=СУММ(B1:B2)", u"=ЕСНД(ВПР(7;B1:B2;1;ЛОЖЬ());СЧЁТ(B1:B2))",
                                 u"=ЕСЛИ(A1>4;\"да\";\"нет\")"};
  const Char* const english[] = {u"=SUM(B1:B2)", u"=IFNA(VLOOKUP(7;B1:B2;1;FALSE());COUNT(B1:B2))",
                                 u"=IF(A1>4;\"да\";\"нет\")"};
  dxSpreadSheetFormulaEngineInitialize();
  std::vector<uint8_t> bytes;
  {
    const TdxLocaleScope interface(platform::TextTable::RussianLocale);
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(1049);
    TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
    sheet->CreateCell(0, 1)->SetAsFloat(2);
    sheet->CreateCell(1, 1)->SetAsFloat(3);
    for (int32_t row = 0; row < 3; ++row) sheet->CreateCell(row, 0)->SetText(russian[row], true);
    bytes = Save(book);
  }
  {
    const TdxLocaleScope interface(0);
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(1049);
    Load(book, bytes);
    book.FormulaController().CalculateAll();
    for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(Utf8(XLSFormulaAt(book, row)), Utf8(english[row]));
    TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
    for (int32_t row = 0; row < 3; ++row) ASSERT_NE(sheet->GetCell(row, 0)->AsFormula(), nullptr);
    EXPECT_EQ(sheet->GetCell(0, 0)->AsFormula()->Value().ToDouble(), 5);
    EXPECT_EQ(sheet->GetCell(1, 0)->AsFormula()->Value().ToDouble(), 2);
    EXPECT_EQ(Utf8(sheet->GetCell(2, 0)->AsFormula()->Value().ToString()), "да");
  }
  {
    const TdxLocaleScope interface(platform::TextTable::RussianLocale);
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(1049);
    Load(book, bytes);
    for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(Utf8(XLSFormulaAt(book, row)), Utf8(russian[row]));
  }
}

}  // namespace
