#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XLSXFormat.h"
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

std::string FileText(const std::filesystem::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves the workbook as CSV, TXT, HTML, the XML document and XLSX over a file that is there
// already, as the program saves: each is written and reads back with A1 and the far cell (HTML:
// shows it), or is refused by the text writers' bound with its message, the file and the workbook
// as they were.
void SaveToFilesWithinTheBound(TdxSpreadSheet& ABook, int32_t ARow, int32_t AColumn, const char* AShows) {
  dxSpreadSheetRegisterTextFormats();
  dxSpreadSheetRegisterXLSXFormats();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hostile-workbook-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string before = sheettest::DescribeWorkbook(ABook);
  const std::string kept = "the file saved before";
  for (const TdxSpreadSheetCustomFormat* format :
       {dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(),
        dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(),
        xlsxtest::XLSX()}) {
    SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
    const std::filesystem::path target = folder / ("saved" + xlstest::Utf8(format->GetExt()));
    std::ofstream(target, std::ios::binary) << kept;
    bool refused = false;
    try {
      ABook.SaveToFile(platform::FromUtf8(target.string()));
    } catch (const EdxSpreadSheetError& e) {
      refused = true;
      EXPECT_EQ(e.Message(), platform::Format(platform::GetResourceString(sdxErrorTextFileTooLarge),
                                              {format->GetDescription(), 512}));
      EXPECT_EQ(FileText(target), kept);
      // No temporary is left (the XML document's style sheet goes beside it, complete, either way).
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(entry.path() == target || entry.path().extension() == ".xsl") << entry.path();
    }
    EXPECT_EQ(sheettest::DescribeWorkbook(ABook), before);
    if (refused) {
      // Only a text without a short form for its blanks is refused: 16,383 blanks a row as TXT
      // (655 MB), as cell elements of the XML document (more than 6 GB).
      EXPECT_TRUE(format == dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>() ||
                  format == dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>());
      std::filesystem::remove(target);
      continue;
    }
    if (format == dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>()) {
      const std::string page = FileText(target);
      EXPECT_LT(page.size(), size_t{8} << 20);
      // The far cell comes last, and every row's blanks are one span.
      EXPECT_EQ(page.rfind("<nobr>"), page.find(std::string("<nobr>") + AShows + "</nobr>"));
      size_t spans = 0;
      for (size_t at = page.find(" colspan=\""); at != std::string::npos;
           at = page.find(" colspan=\"", at + 1))
        ++spans;
      EXPECT_EQ(spans, size_t(ARow) + 1);
    } else {
      TdxSpreadSheet again;
      ASSERT_NO_THROW(again.LoadFromFile(platform::FromUtf8(target.string())));
      EXPECT_EQ(Shown(again, 0, 0), "1");
      EXPECT_EQ(Shown(again, ARow, AColumn), AShows);
    }
    std::filesystem::remove(target);
  }
  std::filesystem::remove_all(folder);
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
    // A1 and a cell in the last column of many rows: the text formats go to files (SaveToFile),
    // where their size is bounded, each within the bound or refused.
    bool TextsToFiles = false;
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
      // Blanks without a short form in CSV and TXT: 16,383 a row, 10,000 rows.
      {"far-right-cell-in-10000-rows.xlsx", xlsxtest::XLSX(), nullptr, 9999, 16383, "10000", false, true},
      // SUMPRODUCT((A:A>0)*(B:B)) in 1, 10 and 100 cells, over 100 rows: whole columns cost their
      // used cells.
      {"slow-sheet-1-whole-column-sumproduct-comparisons.xlsx", xlsxtest::XLSX(), nullptr, 199, 3, "10100",
       false},
      {"slow-sheet-10-whole-column-sumproduct-comparisons.xlsx", xlsxtest::XLSX(), nullptr, 208, 3, "10100",
       false},
      {"slow-sheet-100-whole-column-sumproduct-comparisons.xlsx", xlsxtest::XLSX(), nullptr, 298, 3, "10100",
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
    int64_t cells = 0;
    sheet->ForEachCell([&](TdxSpreadSheetCell*) { ++cells; });
    std::vector<const TdxSpreadSheetCustomFormat*> texts{
        dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(), dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>(),
        dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>()};
    if (test.TextsToFiles) {
      SaveToFilesWithinTheBound(book, test.Row, test.Column, test.Shows);
      texts.clear();
    }
    for (const TdxSpreadSheetCustomFormat* format : texts) {
      SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
      platform::MemoryStream text;
      ASSERT_NO_THROW(book.SaveToStream(text, format));
      EXPECT_LE(text.Size(), 64 * (rows + columns) + 160 * cells + 4096)
          << "for " << rows << " rows, " << columns << " columns and " << cells << " cells";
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

namespace {

// Every sheet's cells as "A1 value" lines, a value as its formula's text, its string or its number
// to the last digit; XML Spreadsheet keeps no control character of a text but tab and line breaks.
std::string HostileCells(TdxSpreadSheet& ABook, bool AControlsKept) {
  std::string result;
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    TdxSpreadSheetTableView* sheet = xlstest::Sheet(ABook, s);
    result += "sheet\n";
    if (sheet == nullptr) continue;
    sheet->ForEachCell([&](TdxSpreadSheetCell* ACell) {
      std::string value;
      if (TdxSpreadSheetFormula* formula = ACell->AsFormula()) {
        value = xlstest::Utf8(formula->AsText());
      } else if (ACell->DataType() == TdxSpreadSheetCellDataType::cdtString) {
        String text;
        for (const Char c : ACell->AsString())
          if (AControlsKept || c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') text += c;
        value = "'" + xlstest::Utf8(text);
      } else {
        char number[40];
        std::snprintf(number, sizeof number, "%.17g", ACell->AsFloat());
        value = number;
      }
      result +=
          std::to_string(ACell->RowIndex()) + "," + std::to_string(ACell->ColumnIndex()) + " " + value + "\n";
    });
  }
  return result;
}

}  // namespace

// Inputs that once changed through one of our writers: each reads back from XLSX, XLS and XML
// Spreadsheet with the cells it had.
TEST(TdxSpreadSheetHostileWorkbooks, CellsComeBackThroughEveryWriter) {
  xlstest::TEngineInstalled engine;
  RegisterSpreadSheetCoreTexts();
  const struct {
    const char* File;
    const TdxSpreadSheetCustomFormat* Format;
  } cases[] = {
      // 3.333 ms after the epoch: whole milliseconds came back as 3 ms.
      {"xmlss-writer-cuts-a-time-to-whole-milliseconds.xml", XMLSS()},
      // An unknown function of a name nothing defines: our XLS made it a text constant.
      {"xmlss-xls-writer-formula-not-compiled-comes-back-as-text-formula.xml", XMLSS()},
      // "8589934~592" taken for a name: our XLSX gave it back as two arguments.
      {"xmlss-xlsx-uncompiled-formula-text-changes.xml", XMLSS()},
      // "XC[-1]" taken for a name: our XLSX gave it back as an error value.
      {"xmlss-xlsx-uncompiled-formula-r1c1-brackets-become-an-error.xml", XMLSS()},
      {"xmlss-xlsx-unknown-function-with-a-bracket-becomes-an-error.xml", XMLSS()},
      // DAY of two arguments: our XLS wrote the fixed call of one, and the formula did not read back.
      {"xmlss-xls-writer-names-and-division-come-back-as-name-error-text.xml", XMLSS()},
      // A quotient in a union: our XLS gave the item back in parentheses.
      {"xmlss-xls-writer-union-of-a-quotient-comes-back-in-parentheses.xml", XMLSS()},
      // A union whose last item is its own cell: reading its value read the union again, without end.
      {"xmlss-union-of-its-own-cell-reads-itself-without-end.xml", XMLSS()},
      // A whole column off the sheet, "#REF!:#REF!": our XML Spreadsheet's R1C1 text made it one "#REF!".
      {"xmlss-xmlss-writer-lost-whole-column-comes-back-as-one-ref-error.xml", XMLSS()},
      // A name defined as "rate" typed "Rate": our XLS, which stores the name's index, gave "rate".
      {"xmlss-xls-writer-name-comes-back-in-its-defined-case.xml", XMLSS()},
      // A formula of nothing but "=": our XLSX wrote an empty formula, which reads back as no cell.
      {"xmlss-xlsx-writer-empty-formula-is-lost.xml", XMLSS()},
      // "u!e89934~592", a name after a sheet that is not there: our XLSX gave it back as two arguments.
      {"xmlss-xlsx-writer-name-after-a-lost-sheet-with-a-tilde-changes.xml", XMLSS()},
      // "B/C:4967296": the range taken as looser than the quotient, which our XLS gave in parentheses.
      {"xmlss-xls-writer-range-of-a-quotient-comes-back-in-parentheses.xml", XMLSS()},
      // A formatted text of controls whose runs are out of order: our XLSX wrote characters twice.
      {"xls-xlsx-text-with-controls-changes.xls", xlstest::XLS()},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.File);
    TdxSpreadSheet book;
    ASSERT_NO_THROW(xlsxtest::Load(book, ReadData(test.File), test.Format));
    for (const TdxSpreadSheetCustomFormat* format : {xlsxtest::XLSX(), xlstest::XLS(), XMLSS()}) {
      SCOPED_TRACE(xlstest::Utf8(format->GetExt()));
      const bool controls = format != XMLSS();
      const std::string before = HostileCells(book, controls);
      TdxSpreadSheet again;
      ASSERT_NO_THROW(xlsxtest::Load(again, xlsxtest::Save(book, format), format));
      EXPECT_EQ(HostileCells(again, controls), before);
    }
  }
}
