// Cells inside a real workbook: the worksheet as their sheet, the workbook's caches and history.
#include <gtest/gtest.h>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {
struct TWorkbookFixture : ::testing::Test {
  TWorkbookFixture() { SpreadSheet.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheet SpreadSheet;
  TdxSpreadSheetTableView& Sheet = *SpreadSheet.ActiveSheetAsTable();
};
}  // namespace

using TdxSpreadSheetCellInWorkbook = TWorkbookFixture;

TEST_F(TdxSpreadSheetCellInWorkbook, ValueChangesAreUndoneAndRedone) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(2, 3);
  cell->SetAsFloat(5);
  SpreadSheet.History().Clear();
  cell->SetAsString(u"later");
  ASSERT_GE(SpreadSheet.History().UndoActionCount(), 1);
  SpreadSheet.History().Undo();
  cell = Sheet.GetCell(2, 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(cell->AsFloat(), 5.0);
  SpreadSheet.History().Redo();
  EXPECT_EQ(Sheet.GetCell(2, 3)->AsString(), u"later");
}

TEST_F(TdxSpreadSheetCellInWorkbook, TypedTextUsesTheWorkbookCachesAndSettings) {
  TdxSpreadSheetCell* a = Sheet.CreateCell(0, 0);
  TdxSpreadSheetCell* b = Sheet.CreateCell(0, 1);
  a->SetText(u"shared");
  b->SetText(u"shared");
  EXPECT_EQ(a->AsSharedString(), b->AsSharedString());
  EXPECT_EQ(a->View(), &Sheet);
  a->SetText(u"42");
  EXPECT_EQ(a->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(a->DisplayText(), u"42");
  b->SetText(u"=1+1", true);
  EXPECT_EQ(b->DataType(), TdxSpreadSheetCellDataType::cdtFormula);
  EXPECT_EQ(b->AsFormula()->Cell(), b);
}

TEST_F(TdxSpreadSheetCellInWorkbook, RowsAndColumnsReportToTheSheet) {
  TdxSpreadSheetTableRow* row = Sheet.Rows().CreateItem(4);
  row->SetSize(40);
  EXPECT_EQ(Sheet.Rows().GetPosition(5), Sheet.Rows().DefaultSize() * 4 + 40);
  Sheet.Columns().Groups().Add(2, 3);
  Sheet.Columns().Groups().Items(0)->SetExpanded(false);
  EXPECT_FALSE(Sheet.Columns().ItemState(3).Visible);
}
