// The worksheet reader fills new cells in bulk: values and styles go in without a notice each,
// and each row and sheet is told once. These tests load the same packages that way and through
// the ordinary setters, cell by cell, and compare everything a user can see of the workbooks,
// then and after the same edits.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"
#include "spreadsheet/testing/DisplayStyleOwner.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

class TdxSpreadSheetXLSXBulkLoadTest : public ::testing::Test, private TEngineInstalled {};

// Loads APackage with the cells in bulk or one by one.
void LoadBulkOrNot(TdxSpreadSheet& ABook, const std::vector<uint8_t>& APackage, bool ABulk) {
  bool& bulk = TdxSpreadSheetXLSXReader::LoadCellsInBulk();
  const bool before = bulk;
  bulk = ABulk;
  try {
    Load(ABook, APackage);
  } catch (...) {
    bulk = before;
    throw;
  }
  bulk = before;
}

// What the user sees of every cell of the used area and one row and column past it: the shown
// text (formula results, number formats), the conditional formats' look, and each row's height.
std::string DescribeBulkShown(TdxSpreadSheet& ABook) {
  std::ostringstream out;
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    TdxSpreadSheetTableView* view = sheettest::Sheet(ABook, s);
    const TRect used = view->Dimensions();
    out << "sheet " << s << " used " << used.Right << "x" << used.Bottom << "\n";
    TDisplayStyleOwner owner(ABook);
    // The rows fitted as a paint of the sheet fits them first: as upkeep, no step to undo.
    view->RunUpkeep([&] { view->Rows().CheckBestFit(); });
    for (int32_t row = 0; row <= used.Bottom + 1; ++row) {
      out << " row " << row << " height " << view->Rows().GetItemSize(row) << " visible "
          << view->Rows().ItemState(row).Visible << "\n";
      for (int32_t column = 0; column <= used.Right + 1; ++column) {
        TdxSpreadSheetCell* cell = view->GetCell(row, column);
        TdxSpreadSheetCellDisplayStyle style(&owner, ABook.CellStyles().DefaultStyle());
        const bool matched = view->ConditionalFormatting().CalculateStyle(style, row, column, cell);
        if (cell == nullptr && !matched) continue;
        out << "  " << row << "," << column << " ";
        if (cell != nullptr) out << "[" << sheettest::Utf8(cell->DisplayText()) << "]";
        if (matched)
          out << " cf " << style.Brush().BackgroundColor() << " bold "
              << style.Font().Style().Contains(TFontStyle::fsBold) << " icon " << style.IconIndex << " show "
              << style.ShowCellValue << " bar " << style.DataBar().Position << "," << style.DataBar().Color1;
        out << "\n";
      }
    }
  }
  return out.str();
}

std::string DescribeBulkLoaded(TdxSpreadSheet& ABook) {
  std::string result = sheettest::DescribeWorkbook(ABook) + DescribeBulkShown(ABook);
  for (int32_t s = 0; s < ABook.SheetCount(); ++s)
    result += cftest::DescribeRules(*sheettest::Sheet(ABook, s));
  result += "undo " + std::to_string(ABook.History().UndoActionCount()) + " redo " +
            std::to_string(ABook.History().RedoActionCount()) + "\n";
  return result;
}

// The same edits on either workbook: a number, a text and an emptied cell in every sheet, a cell
// made past the used area, each undoable.
void EditBulkLoaded(TdxSpreadSheet& ABook) {
  TdxSpreadSheetHistory& history = ABook.History();
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    TdxSpreadSheetTableView* view = sheettest::Sheet(ABook, s);
    view->CreateCell(0, 0)->SetAsFloat(7.5);
    view->CreateCell(1, 0)->SetAsString(u"edited");
    if (TdxSpreadSheetCell* cell = view->GetCell(2, 0)) cell->Clear();
    view->CreateCell(view->Dimensions().Bottom + 1, 1)->SetAsFloat(-3);
  }
  history.EndAction();
  ABook.FormulaController().Calculate();
}

// Values of every kind, texts shared and inline and rich, styles that make rows taller, rows
// hidden and sized, formulas plain, shared and in arrays, names, merges and rules of every kind.
std::vector<uint8_t> BulkMadeWorkbook() {
  TdxSpreadSheet book;
  dxSpreadSheetUpdate(book, [&] {
    TdxSpreadSheetTableView* first = sheettest::Sheet(book);
    first->SetCaption(u"Made");
    cftest::AddEveryRuleKind(first);
    first->CreateCell(10, 0)->SetAsBoolean(true);
    first->CreateCell(10, 1)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecNA);
    first->CreateCell(10, 2)->SetAsDateTime(45000.25);
    first->CreateCell(10, 3)->SetAsCurrency(12.5);
    first->CreateCell(11, 0)->SetAsString(u"tall");
    first->GetCell(11, 0)->Style().Font().SetSize(28);
    first->CreateCell(11, 1)->SetAsString(u"wrapped\nover\nthree lines");
    first->GetCell(11, 1)->Style().SetWordWrap(true);
    first->CreateCell(12, 0)->Style().Brush().SetBackgroundColor(0x00FF00);  // a style, no value
    first->CreateCell(12, 1)->SetAsString(u"tall");                          // the same text again
    sheettest::SetBoldTailString(book, first->CreateCell(12, 2), u"Arial");
    first->CreateCell(13, 0)->SetText(u"=SUM(A1:A10)*B1", true);
    first->CreateCell(13, 1)->SetText(u"=Total+1", true);
    first->CreateCell(13, 2)->SetText(u"=Other!B2&\"!\"", true);
    first->AddArrayFormula(u"=A1:A3*2", TRect{4, 13, 4, 15});
    first->Rows().CreateItem(14)->SetVisible(false);
    first->Rows().CreateItem(15)->SetSize(44);
    first->CreateCell(15, 0)->SetAsFloat(1);
    first->MergedCells().Add(TRect{6, 10, 7, 11});
    auto* other = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Other"));
    other->CreateCell(1, 1)->SetAsString(u"other");
    other->CreateCell(2, 1)->SetText(u"=Made!A14/2", true);
    other->CreateCell(3, 1)->SetAsFloat(2);
    other->GetCell(3, 1)->Style().Font().SetSize(20);
    other->Rows().CreateItem(3)->SetSize(10);  // a height set by hand: no best fit
    other->CreateCell(4, 1)->SetAsString(u"wrapped\nin\nthe sheet not shown first");
    other->GetCell(4, 1)->Style().SetWordWrap(true);
    other->CreateCell(5, 0)->SetAsFloat(5);
    other->GetCell(5, 0)->Style().Font().SetSize(24);
    book.DefinedNames().Add(u"Total", u"=Made!$A$14");
    book.DefinedNames().Add(u"Local", u"=Other!$B$4", other);
  });
  return Save(book);
}

const char* const kBulkStrings =
    R"(<si><t>first</t></si><si><r><t>plain </t></r><r><rPr><b/><sz val="12"/></rPr><t>bold</t></r></si>)";
const char* const kBulkStyles =
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="26"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
    R"(<borders count="1"><border/></borders>)"
    R"(<cellXfs count="3"><xf fontId="0"/><xf fontId="1" applyFont="1"/><xf fontId="0" numFmtId="10" applyNumberFormat="1"/></cellXfs>)"
    R"(<dxfs count="1"><dxf><font><b/></font><fill><patternFill><bgColor rgb="FFFF0000"/></patternFill></fill></dxf></dxfs>)";

// A hand-written sheet: cells without references, repeated cells, rows with heights that are and
// are not their own, a shared group, an array, a style that is the default one, a value split by
// markup beside a child element with a value of its own, and a rule over what the cells hold.
std::vector<uint8_t> BulkHandWrittenSheet() {
  const std::string sheet =
      R"(<sheetFormatPr defaultRowHeight="15"/><sheetData>)"
      R"(<row r="1"><c r="A1"><v>1</v></c><c><v>2.5</v></c><c t="s"><v>0</v></c><c t="s" s="1"><v>1</v></c>)"
      R"(<c r="F1" t="inlineStr"><is><t>inline</t></is></c><c t="b"><v>0</v></c><c t="e"><v>#REF!</v></c>)"
      R"(<c t="str"><v>plain text</v></c><c s="0"><v>3</v></c><c s="2"><v>0.25</v></c>)"
      R"(<c r="L1"><!-- a note --><extLst><v>9</v></extLst><v>1<x/>5</v></c><c><v>-0.000125</v></c></row>)"
      R"(<row r="2" ht="30"><c r="A2"><v>4</v></c><c r="B2" s="1"><v>big</v></c></row>)"
      R"(<row r="3" ht="30" customHeight="1"><c r="A3" s="1"><v>5</v></c></row>)"
      R"(<row r="4" ht="40"><c r="A4"/><c r="B4" s="0"/></row>)"
      R"(<row r="5" hidden="1"><c r="A5"><v>6</v></c></row>)"
      R"(<row r="6"><c r="A6"><f t="shared" ref="A6:A8" si="0">A1*2</f><v>0</v></c><c r="B6"><v>1</v></c>)"
      R"(<c r="B6"><v>9</v></c><c r="C6"><f t="array" ref="C6:C7">A1:A2+1</f><v>0</v></c></row>)"
      R"(<row r="7"><c r="A7"><f t="shared" si="0"/><v>0</v></c><c r="C7"><v>0</v></c></row>)"
      R"(<row r="8"><c r="A8"><f t="shared" si="0"/><v>0</v></c><c r="B8" s="1"/></row>)"
      R"(<row r="2"><c r="D2"><v>11</v></c></row>)"
      R"(</sheetData><mergeCells count="1"><mergeCell ref="E2:F3"/></mergeCells>)"
      R"(<conditionalFormatting sqref="A1:A8"><cfRule type="cellIs" dxfId="0" priority="1" operator="greaterThan"><formula>3</formula></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="A1:D8"><cfRule type="top10" dxfId="0" priority="2" rank="2"/></conditionalFormatting>)";
  return SheetPackage(sheet, kBulkStrings, kBulkStyles);
}

struct TBulkCase {
  const char* Name;
  std::vector<uint8_t> (*Package)();
};

}  // namespace

TEST_F(TdxSpreadSheetXLSXBulkLoadTest, CellsLoadedInBulkEndAsCellsSetOneByOne) {
  const TBulkCase cases[] = {{"made and saved", BulkMadeWorkbook}, {"hand-written", BulkHandWrittenSheet}};
  for (const TBulkCase& item : cases) {
    SCOPED_TRACE(item.Name);
    const std::vector<uint8_t> package = item.Package();
    TdxSpreadSheet bulk, single;
    bulk.OptionsBehavior().SetHistory(true);
    single.OptionsBehavior().SetHistory(true);
    LoadBulkOrNot(bulk, package, true);
    LoadBulkOrNot(single, package, false);
    // Loading is no step to undo, by either route, also where the first calculation writes an
    // array's results over the values the file gave.
    EXPECT_EQ(bulk.History().UndoActionCount(), 0);
    EXPECT_EQ(single.History().UndoActionCount(), 0);
    EXPECT_FALSE(bulk.Modified());
    EXPECT_FALSE(single.Modified());
    const std::string loaded = DescribeBulkLoaded(single);
    EXPECT_EQ(DescribeBulkLoaded(bulk), loaded);
    // The same edits give the same results, and undo the same way.
    EditBulkLoaded(bulk);
    EditBulkLoaded(single);
    EXPECT_EQ(DescribeBulkLoaded(bulk), DescribeBulkLoaded(single));
    EXPECT_GT(bulk.History().UndoActionCount(), 0);
    bulk.History().Undo(bulk.History().UndoActionCount());
    single.History().Undo(single.History().UndoActionCount());
    bulk.FormulaController().Calculate();
    single.FormulaController().Calculate();
    EXPECT_EQ(DescribeBulkLoaded(bulk), DescribeBulkLoaded(single));
    // A full recalculation changes nothing that the load's own calculation gave.
    bulk.FormulaController().CalculateAll();
    single.FormulaController().CalculateAll();
    EXPECT_EQ(DescribeBulkLoaded(bulk), DescribeBulkLoaded(single));
  }
}

// The rows that a taller cell widens are fitted after the load by either route, and a row whose
// height the file set as its own is not.
TEST_F(TdxSpreadSheetXLSXBulkLoadTest, RowsFitTheirLoadedCells) {
  for (const bool inBulk : {true, false}) {
    SCOPED_TRACE(inBulk ? "in bulk" : "one by one");
    TdxSpreadSheet book;
    LoadBulkOrNot(book, BulkHandWrittenSheet(), inBulk);
    TdxSpreadSheetTableView* view = sheettest::Sheet(book);
    // Row 2's height is the file's until the row is fitted; row 3's is its own and stays.
    EXPECT_EQ(view->Rows().GetItemSize(1), TdxValueUnitsHelper::PointsToPixels(30.0));
    EXPECT_EQ(view->Rows().GetItemSize(2), TdxValueUnitsHelper::PointsToPixels(30.0));
    view->Rows().CheckBestFit();
    EXPECT_NE(view->Rows().GetItemSize(1), TdxValueUnitsHelper::PointsToPixels(30.0));
    EXPECT_EQ(view->Rows().GetItemSize(1), view->Rows().GetItemSize(0));  // no cell of it is taller
    EXPECT_EQ(view->Rows().GetItemSize(2), TdxValueUnitsHelper::PointsToPixels(30.0));
    EXPECT_FALSE(view->Rows().ItemState(4).Visible);
  }
}

// The strings that cells loaded in bulk hold are counted as the ordinary setters count them,
// also where a cell listed again gives up the string it took first, and the workbook can then
// drop every cell's string without freeing one that another cell still shows.
TEST_F(TdxSpreadSheetXLSXBulkLoadTest, SharedStringsHeldByBulkCellsAreCountedAsOneByOne) {
  struct TCase {
    const char* Name;
    const char* Row;
  };
  const TCase cases[] = {
      {"each string once", R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"},
      {"one string in many cells",
       R"(<c r="A1" t="s"><v>0</v></c><c t="s"><v>0</v></c><c t="s"><v>0</v></c>)"},
      {"a string, then a number",
       R"(<c r="A1" t="s"><v>0</v></c><c r="A1"><v>7</v></c><c r="B1" t="s"><v>0</v></c>)"},
      {"a string, then another", R"(<c r="A1" t="s"><v>0</v></c><c r="A1" t="s"><v>1</v></c>)"},
      {"a string, then plain text", R"(<c r="A1" t="s"><v>1</v></c><c r="A1" t="str"><v>typed</v></c>)"},
      {"the only holder gives it up", R"(<c r="A1" t="s"><v>1</v></c><c r="A1"><v>2</v></c>)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> package =
        SheetPackage(std::string("<sheetData><row r=\"1\">") + c.Row +
                         R"(</row><row r="2"><c r="C2" t="s"><v>0</v></c></row></sheetData>)",
                     kBulkStrings, kBulkStyles);
    std::string counts[2];
    for (const bool inBulk : {true, false}) {
      TdxSpreadSheet book;
      LoadBulkOrNot(book, package, inBulk);
      TdxSpreadSheetTableView* view = sheettest::Sheet(book);
      std::string& out = counts[inBulk ? 0 : 1];
      out = "references " + std::to_string(book.StringTable().Count()) + "\n";
      for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 4; ++column)
          if (TdxSpreadSheetCell* cell = view->GetCell(row, column))
            if (TdxSpreadSheetSharedString* text = cell->AsSharedString())
              out += std::to_string(row) + "," + std::to_string(column) + " [" +
                     sheettest::Utf8(text->Value()) + "] held " + std::to_string(text->RefCount()) + "\n";
      // Every cell lets go of its string; the one left in C2 must still be there to show.
      for (int32_t column = 0; column < 4; ++column)
        if (TdxSpreadSheetCell* cell = view->GetCell(0, column)) cell->SetAsFloat(1);
      ASSERT_NE(view->GetCell(1, 2), nullptr);
      EXPECT_EQ(view->GetCell(1, 2)->DisplayText(), u"first");
    }
    EXPECT_EQ(counts[0], counts[1]);
  }
}
