#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"

// Workbooks made to break the readers and the writers: each loads with what the file holds or is
// refused with the reader's message, the open workbook kept; what loads saves as XLSX and XLS, and
// each saved file loads again.

namespace {

using xlstest::ReadData;

const TdxSpreadSheetCustomFormat* XMLSS() { return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(); }

std::string Shown(TdxCustomSpreadSheet& ABook, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = xlstest::Sheet(ABook)->GetCell(ARow, AColumn);
  if (cell == nullptr) return "(none)";
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) {
    if (formula->GetActualErrorCode() != TdxSpreadSheetFormulaErrorCode::ecNone)
      return xlstest::Utf8(dxSpreadSheetErrorCodeToString(formula->GetActualErrorCode()));
    return xlstest::Utf8(formula->Value().ToString());
  }
  return xlstest::Utf8(cell->AsVariant().ToString());
}

}  // namespace

TEST(TdxSpreadSheetHostileWorkbooks, LoadOrRefuseThenSaveAndLoadAgain) {
  xlstest::TEngineInstalled engine;
  RegisterSpreadSheetCoreTexts();
  const struct {
    const char* File;
    const TdxSpreadSheetCustomFormat* Format;
    const char* Refused;   // the reader's message, or nullptr when the file loads
    int32_t Row, Column;   // a formula cell of the file
    const char* Shows;     // what it shows once loaded
    bool CircularWarning;  // among the warnings shown after the load
  } cases[] = {
      {"circular-reference.xlsx", xlsxtest::XLSX(), nullptr, 0, 0, "0", true},
      {"stream-cut-at-96.xls", xlstest::XLS(), "Document is corrupted", 0, 0, nullptr, false},
      {"huge-code-weekday-return-type.xml", XMLSS(), nullptr, 0, 0, "#NUM!", false},
      {"huge-code-subtotal-function.xml", XMLSS(), nullptr, 0, 1, "#VALUE!", false},
      {"huge-code-aggregate-options.xml", XMLSS(), nullptr, 0, 1, "#VALUE!", false},
      {"cells-at-a1-and-xfd1048576.xlsx", xlsxtest::XLSX(), nullptr, 1048575, 16383, "2", false},
      // A date of the 1904 date system, and a formula that reads a defined name: what a copy of
      // them gives other programs is checked by the sheet view's clipboard tests.
      {"sheet-clipboard-text-after-edit-1904-dates-4-years-early.xlsx", xlsxtest::XLSX(), nullptr, 0, 0,
       "45000", false},
      {"sheet-clipboard-text-after-edit-shows-name-error.xlsx", xlsxtest::XLSX(), nullptr, 1, 1, "119",
       false},
  };
  const String circular = platform::GetResourceString(sdxErrorCircularMessage);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.File);
    const std::vector<uint8_t> data = ReadData(test.File);
    ASSERT_FALSE(data.empty());
    TdxSpreadSheet book;
    sheettest::FillOpenWorkbook(book);
    const std::string before = sheettest::DescribeWorkbook(book);
    if (test.Refused != nullptr) {
      try {
        xlsxtest::Load(book, data, test.Format);
        ADD_FAILURE() << "loaded";
      } catch (const EdxSpreadSheetReaderError& e) {
        EXPECT_EQ(xlstest::Utf8(e.Message()), test.Refused);
      }
      EXPECT_EQ(sheettest::DescribeWorkbook(book), before);
      continue;
    }
    ASSERT_NO_THROW(xlsxtest::Load(book, data, test.Format));
    EXPECT_EQ(Shown(book, test.Row, test.Column), test.Shows);
    const std::vector<String>& warnings = book.LoadWarnings();
    EXPECT_EQ(std::find(warnings.begin(), warnings.end(), circular) != warnings.end(), test.CircularWarning);
    // The text writers cost the rows and cells a sheet holds, not the area they span: a row ends
    // with its last cell and a row without cells is one line break.
    TdxSpreadSheetTableView* sheet = xlstest::Sheet(book);
    const int64_t rows = int64_t{sheet->Dimensions().Bottom} + 1;
    const int64_t columns = int64_t{sheet->Dimensions().Right} + 1;
    for (const TdxSpreadSheetCustomFormat* format :
         {dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(),
          dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>()}) {
      SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
      platform::MemoryStream text;
      ASSERT_NO_THROW(book.SaveToStream(text, format));
      EXPECT_LE(text.Size(), 64 * (rows + columns) + 4096)
          << "for " << rows << " rows and " << columns << " columns";
    }
    for (const TdxSpreadSheetCustomFormat* format : {xlsxtest::XLSX(), xlstest::XLS()}) {
      SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
      std::vector<uint8_t> saved;
      ASSERT_NO_THROW(saved = xlsxtest::Save(book, format));  // the warning was shown; the save goes on
      TdxSpreadSheet again;
      ASSERT_NO_THROW(xlsxtest::Load(again, saved, format));
      // An XLS sheet has 65536 rows of 256 columns: a cell beyond them is not written.
      const bool fits = format != xlstest::XLS() || (test.Row < 65536 && test.Column < 256);
      EXPECT_EQ(Shown(again, test.Row, test.Column), fits ? test.Shows : "(none)");
    }
  }
}
