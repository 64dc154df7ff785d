// Workbooks in the XML Spreadsheet 2003 vocabulary exchanged with LibreOffice: ours opened there
// (and its recalculation of our R1C1 formulas compared), and its own read here, compared by value.
// Runs `soffice --headless --convert-to`; without soffice on the PATH the tests are skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace xmlssinterop {

namespace fs = std::filesystem;
using namespace officeinterop;

void Fill(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView* view = ABook.ActiveSheetAsTable();
  const double numbers[] = {0, 1.5, -2.25, 1e15, 0.1, 123456789.125};
  const char16_t* texts[] = {u"plain",  u"two  spaces", u"line\nbreak", u"\u00FCn\u00EFc\u00F6d\u00E9 \u20AC",
                             u"<&>\"'", u" lead"};
  for (int32_t row = 0; row < 6; ++row) {
    view->CreateCell(row, 0)->SetAsFloat(numbers[row]);
    view->CreateCell(row, 1)->SetAsString(texts[row]);
    view->CreateCell(row, 2)->SetAsBoolean(row % 2 == 0);
    view->CreateCell(row, 4)->SetAsFloat(row * 1000.5);  // a gap in column D
  }
  view->CreateCell(9, 0)->SetAsString(u"after a gap");
}

void SaveXmlss(TdxSpreadSheet& ABook, const fs::path& AFile) {
  platform::FileStream file(platform::FromUtf8(AFile.string()), platform::FileMode::Create);
  ABook.SaveToStream(file, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
}

// ABooleans false: LibreOffice's import of the vocabulary leaves Boolean data out, so those
// cells are not compared.
void ExpectSameValues(TdxSpreadSheetTableView* AMine, TdxSpreadSheetTableView* AOther, bool ABooleans) {
  ASSERT_NE(AOther, nullptr);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      SCOPED_TRACE(std::to_string(row + 1) + ":" + std::to_string(column + 1));
      TdxSpreadSheetCell* mine = AMine->GetCell(row, column);
      TdxSpreadSheetCell* other = AOther->GetCell(row, column);
      if (!ABooleans && mine != nullptr && mine->DataType() == TdxSpreadSheetCellDataType::cdtBoolean)
        continue;
      if (mine == nullptr || mine->IsEmpty()) {
        EXPECT_TRUE(other == nullptr || other->IsEmpty());
        continue;
      }
      ASSERT_NE(other, nullptr);
      if (mine->DataType() == TdxSpreadSheetCellDataType::cdtBoolean)
        EXPECT_EQ(other->AsBoolean(), mine->AsBoolean());
      else if (mine->IsNumericValue())
        EXPECT_DOUBLE_EQ(other->AsFloat(), mine->AsFloat());
      else
        EXPECT_EQ(platform::ToUtf8(other->AsString()), platform::ToUtf8(mine->AsString()));
    }
}

TEST(TdxSpreadSheetXMLSSInterop, OurDocumentOpensInLibreOfficeWithItsFormulasRecalculated) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("xmlss-interop");
  TdxSpreadSheet book;
  Fill(book);
  TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
  view->CreateCell(7, 0)->SetText(u"=A2*4+SUM(E1:E6)", true);
  view->CreateCell(7, 1)->SetAsString(u"merged");
  view->MergedCells().Add(u"B8:C9");
  book.FormulaController().CalculateAll();
  const fs::path ours = scratch.Folder / "ours.xml";
  SaveXmlss(book, ours);
  ASSERT_TRUE(Convert(scratch, ours, "xlsx", scratch.Folder / "theirs"));
  TdxSpreadSheet theirs;
  theirs.LoadFromFile(platform::FromUtf8((scratch.Folder / "theirs" / "ours.xlsx").string()));
  TdxSpreadSheetTableView* read = theirs.ActiveSheetAsTable();
  ExpectSameValues(view, read, false);
  ASSERT_NE(read->GetCell(7, 0), nullptr);
  EXPECT_DOUBLE_EQ(read->GetCell(7, 0)->AsFloat(), 1.5 * 4 + 15007.5);
  ASSERT_NE(read->MergedCells().FindCell(8, 2), nullptr);
  EXPECT_EQ(read->MergedCells().FindCell(8, 2)->Area().Left, 1);
}

TEST(TdxSpreadSheetXMLSSInterop, LibreOfficesDocumentOpensHereWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  TScratch scratch("xmlss-interop");
  TdxSpreadSheet book;
  Fill(book);
  book.ActiveSheetAsTable()->CreateCell(7, 0)->SetText(u"=A2*4", true);
  book.FormulaController().CalculateAll();
  // LibreOffice writes the vocabulary from a sheet it read in the same vocabulary (its export
  // fails on the full-width column lists its other imports give). Its formulas come in its own
  // notation, which is not ours: those cells keep the values the document gives.
  const fs::path source = scratch.Folder / "source" / "ours.xml";
  fs::create_directories(source.parent_path());
  SaveXmlss(book, source);
  ASSERT_TRUE(Convert(scratch, source, "xml:MS Excel 2003 XML", scratch.Folder / "theirs"));
  TdxSpreadSheet theirs;
  platform::FileStream file(platform::FromUtf8((scratch.Folder / "theirs" / "ours.xml").string()),
                            platform::FileMode::OpenRead);
  theirs.LoadFromStream(file, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
  // LibreOffice's round of the vocabulary leaves line breaks out of texts.
  book.ActiveSheetAsTable()->GetCell(2, 1)->SetAsString(u"linebreak");
  ExpectSameValues(book.ActiveSheetAsTable(), theirs.ActiveSheetAsTable(), false);
  ASSERT_NE(theirs.ActiveSheetAsTable()->GetCell(7, 0), nullptr);
  EXPECT_DOUBLE_EQ(theirs.ActiveSheetAsTable()->GetCell(7, 0)->AsFloat(), 6);
}

}  // namespace xmlssinterop
