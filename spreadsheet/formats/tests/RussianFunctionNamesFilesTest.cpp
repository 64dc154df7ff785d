// A workbook whose formulas were typed with Russian function names is written with the built-in
// names: opened under the English interface it shows and computes the same formulas, and under the
// Russian interface it shows the Russian names again.
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formats/BinaryFormat.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// A1:A3 in Russian, over B1 = 2 and B2 = 3.
constexpr const Char* kRussianFormulas[] = {u"=СУММ(B1:B2)", u"=ЕСЛИОШИБКА(1/0;СЧЁТ(B1:B2))",
                                            u"=ЕСЛИ(И(A1>4;ИСТИНА);\"да\";\"нет\")"};
constexpr const Char* kEnglishFormulas[] = {u"=SUM(B1:B2)", u"=IFERROR(1/0;COUNT(B1:B2))",
                                            u"=IF(AND(A1>4;TRUE);\"да\";\"нет\")"};

std::string RussianFilesUtf8(const String& AText) { return platform::ToUtf8(AText); }

String FormulaAt(TdxSpreadSheet& ABook, int32_t ARow) {
  TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(ARow, 0);
  return cell != nullptr && cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : u"<no formula>";
}

TEST(RussianFunctionNamesFiles, FormulasTypedInRussianAreWrittenWithTheBuiltInNames) {
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterBinaryFormat();
  struct TCase {
    const char* Name;
    const TdxSpreadSheetCustomFormat* Format;
  };
  const TCase cases[] = {{"XLSX", dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>()},
                         {"XML Spreadsheet", dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>()},
                         {"native", dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes;
    {
      const TdxLocaleScope russian(platform::TextTable::RussianLocale);
      TdxSpreadSheet book;
      book.FormatSettings().SetLocaleID(1049);
      TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
      sheet->CreateCell(0, 1)->SetAsFloat(2);
      sheet->CreateCell(1, 1)->SetAsFloat(3);
      for (int32_t row = 0; row < 3; ++row) sheet->CreateCell(row, 0)->SetText(kRussianFormulas[row], true);
      platform::MemoryStream stream;
      book.SaveToStream(stream, c.Format);
      bytes = stream.Data();
      // The workbook itself still shows its formulas in Russian.
      EXPECT_EQ(RussianFilesUtf8(FormulaAt(book, 0)), RussianFilesUtf8(kRussianFormulas[0]));
    }
    // Opened where the interface is English (the locale's separators kept: the native data holds
    // formulas with the separators of the workbook that wrote it).
    {
      const TdxLocaleScope english(0);
      TdxSpreadSheet book;
      book.FormatSettings().SetLocaleID(1049);
      platform::MemoryStream stream(bytes);
      book.LoadFromStream(stream, c.Format);
      book.FormulaController().CalculateAll();
      for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(RussianFilesUtf8(FormulaAt(book, row)), RussianFilesUtf8(kEnglishFormulas[row]));
      TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
      for (int32_t row = 0; row < 3; ++row) ASSERT_NE(sheet->GetCell(row, 0)->AsFormula(), nullptr);
      EXPECT_EQ(sheet->GetCell(0, 0)->AsFormula()->Value().ToDouble(), 5);
      EXPECT_EQ(sheet->GetCell(1, 0)->AsFormula()->Value().ToDouble(), 2);
      EXPECT_EQ(RussianFilesUtf8(sheet->GetCell(2, 0)->AsFormula()->Value().ToString()), "да");
    }
    {
      const TdxLocaleScope russian(platform::TextTable::RussianLocale);
      TdxSpreadSheet book;
      book.FormatSettings().SetLocaleID(1049);
      platform::MemoryStream stream(bytes);
      book.LoadFromStream(stream, c.Format);
      for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(RussianFilesUtf8(FormulaAt(book, row)), RussianFilesUtf8(kRussianFormulas[row]));
    }
  }
}

// A sheet showing its formulas writes them into a comma-separated file with the built-in names
// too.
TEST(RussianFunctionNamesFiles, ShownFormulasGoIntoTextFilesWithTheBuiltInNames) {
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterTextFormats();
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheet book;
  book.FormatSettings().SetLocaleID(1049);
  book.OptionsView().SetShowFormulas(true);
  TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
  sheet->CreateCell(0, 1)->SetAsFloat(2);
  sheet->CreateCell(0, 0)->SetText(u"=СУММ(B1;1)", true);
  platform::MemoryStream stream;
  book.SaveToStream(stream, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>());
  const std::string text(stream.Data().begin(), stream.Data().end());
  EXPECT_NE(text.find("SUM(B1"), std::string::npos) << text;
  EXPECT_EQ(text.find("СУММ"), std::string::npos) << text;
}

}  // namespace
