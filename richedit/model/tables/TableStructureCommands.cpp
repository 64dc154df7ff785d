// Merging and splitting cells and splitting tables.

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"
#include "richedit/model/tables/TableCommands.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableGridNormalization.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace TableStructureCommandsDetail {

void CheckStructureCell(const TdxPieceTable& APieceTable, const TdxTableCell* ACell, const char16_t* AName) {
  if (ACell == nullptr || ACell->Row() == nullptr || ACell->IndexInRow() < 0 ||
      !APieceTable.Tables()->Contains(ACell->Table()) || ACell->RowIndex() < 0)
    TdxRichEditExceptions::RaiseInvalidObjectValue(AName, ACell);
}

bool IsEmptyCell(const TdxPieceTable& APieceTable, const TdxTableCell* ACell) {
  return ACell->StartParagraphIndex() == ACell->EndParagraphIndex() &&
         APieceTable.Paragraphs()->GetItem(ACell->StartParagraphIndex())->Length() == 1;
}

void AddAndExecute(TdxPieceTable& APieceTable, std::unique_ptr<TdxHistoryItem> AItem) {
  APieceTable.DocumentModel()->AddAndExecuteHistoryItem(std::move(AItem));
}

// The rows of the second table move to the end of the first and the second table leaves the
// collection; undo puts it back at its index and gives it its rows again. While it is out, the
// item owns the emptied table.
class TdxTablesJoinedHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxTablesJoinedHistoryItem(TdxPieceTable* APieceTable, TdxTable* AFirst, TdxTable* ASecond)
      : TdxRichEditHistoryItem(APieceTable), FFirst(AFirst), FSecond(ASecond) {}
  ~TdxTablesJoinedHistoryItem() override {
    if (FOwnSecond) delete FSecond;
  }
  void Execute() override { RedoCore(); }

 protected:
  TdxPieceTable* FullPieceTable() const { return static_cast<TdxPieceTable*>(PieceTable()); }
  void RedoCore() override {
    FMovedRows = FSecond->Rows()->Count();
    while (FSecond->Rows()->Count() > 0) {
      std::unique_ptr<TdxTableRow> row = FSecond->Rows()->ExtractRowCore(0);
      row->SetTable(FFirst);
      FFirst->Rows()->AddInternal(std::move(row));
    }
    FSecondIndex = FSecond->Index();
    FullPieceTable()->TableCellsManager()->RemoveTable(FSecond);
    FOwnSecond = true;
    ResetCaches();
  }
  void UndoCore() override {
    FSecond->SetIndex(FSecondIndex);
    FullPieceTable()->TableCellsManager()->InsertTable(FSecond);  // no rows yet: no cells added twice
    FOwnSecond = false;
    const int32_t first = FFirst->Rows()->Count() - FMovedRows;
    for (int32_t i = 0; i < FMovedRows; ++i) {
      std::unique_ptr<TdxTableRow> row = FFirst->Rows()->ExtractRowCore(first);
      row->SetTable(FSecond);
      FSecond->Rows()->AddInternal(std::move(row));
    }
    ResetCaches();
  }
  // Which rows are first and last, and so the conditional formatting, changed for both tables.
  void ResetCaches() {
    for (TdxTable* table : {FFirst, FSecond}) {
      table->ResetCachedLayoutInfo();
      if (table->Rows()->Count() > 0) TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
    }
  }

 private:
  TdxTable* FFirst;   // not owned
  TdxTable* FSecond;  // owned while FOwnSecond
  bool FOwnSecond = false;
  int32_t FMovedRows = 0;
  int32_t FSecondIndex = -1;
};

}  // namespace TableStructureCommandsDetail

using namespace TableStructureCommandsDetail;

// Model operations

void TdxPieceTable::MergeTableCellsHorizontally(TdxTableCell* ACell, int32_t ACount) {
  CheckStructureCell(*this, ACell, u"ACell");
  TdxPieceTableMergeTableCellsHorizontallyCommand(this, ACell, ACount).Execute();
}

void TdxPieceTable::SplitTableCellsHorizontally(TdxTableCell* ACell, int32_t APartsCount,
                                                TdxBoxMeasurer* AMeasurer, bool AForceVisible) {
  CheckStructureCell(*this, ACell, u"ACell");
  if (APartsCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"APartsCount", APartsCount);
  TdxPieceTableSplitTableCellsHorizontally(this, ACell, APartsCount, AForceVisible, AMeasurer).Execute();
}

void TdxPieceTable::SplitTableCellsVertically(TdxTableCell* APatternCell, int32_t APartsCount,
                                              int32_t AColumnsCount, bool AForceVisible) {
  CheckStructureCell(*this, APatternCell, u"APatternCell");
  if (APartsCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"APartsCount", APartsCount);
  if (AColumnsCount < 1) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"AColumnsCount", AColumnsCount);
  TdxPieceTableSplitTableCellsVertically(this, APatternCell, APartsCount, AColumnsCount, AForceVisible)
      .Execute();
}

TdxTable* TdxPieceTable::SplitTable(int32_t ATableIndex, int32_t ARowIndex, bool AForceVisible) {
  if (ATableIndex < 0 || ATableIndex >= Tables()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ATableIndex", ATableIndex);
  if (ARowIndex < 0 || ARowIndex >= Tables()->GetTable(ATableIndex)->Rows()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ARowIndex", ARowIndex);
  TdxPieceTableSplitTableCommand command(this, ATableIndex, ARowIndex, AForceVisible);
  command.Execute();
  return command.NewTable();
}

// Merging cells side by side

TdxPieceTableMergeTableCellsHorizontallyCommand::TdxPieceTableMergeTableCellsHorizontallyCommand(
    TdxPieceTable* APieceTable, TdxTableCell* ACell, int32_t ACount)
    : TdxPieceTableTableBaseCommand(APieceTable), FCell(ACell), FCount(ACount) {}

void TdxPieceTableMergeTableCellsHorizontallyCommand::EditCore() {
  TdxTableRow& row = *FCell->Row();
  const int32_t first = FCell->IndexInRow();
  int32_t last = first;
  int32_t rest = FCount;
  for (int32_t i = first; i < row.Cells()->Count(); ++i) {
    last = i;
    rest -= row.Cells()->Items(i)->ColumnSpan();
    if (rest <= 0) break;
  }
  if (last <= first) return;
  // From the right, each cell into its left neighbour.
  for (int32_t k = last - 1; k >= first; --k)
    TdxPieceTableMergeTwoTableCellsHorizontallyCommand(FullPieceTable(), row.Cells()->Items(k)).Execute();
  FCell->Table()->NormalizeCellColumnSpans();
  FCell->Table()->NormalizeRows();
}

void TdxPieceTableMergeTwoTableCellsHorizontallyCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTableCell* other = FCell->NextCellInRow();
  if (other == nullptr) return;
  FCell->SetColumnSpan(FCell->ColumnSpan() + other->ColumnSpan());
  TdxWidthUnit& width = *FCell->Properties()->PreferredWidth();
  width.SetValue(static_cast<int32_t>(std::clamp<int64_t>(
      static_cast<int64_t>(width.Value()) + other->Properties()->PreferredWidth()->Value(), 0, INT32_MAX)));
  const bool receiverEmpty = IsEmptyCell(pieceTable, FCell);
  const bool mergedEmpty = IsEmptyCell(pieceTable, other);
  // The other cell's paragraphs follow the receiver's: the receiver takes them over in place,
  // nested tables included. While its range changes it stays out of the cells tree, so that on
  // the way back in it gathers the tables the range holds.
  const int32_t end = other->EndParagraphIndex();
  AddAndExecute(pieceTable, std::make_unique<TdxTableCellTreeHistoryItem>(&pieceTable, FCell, false));
  pieceTable.ChangeCellEndParagraphIndex(FCell, end);
  pieceTable.DeleteEmptyTableCellCore(FCell->Table()->Index(), FCell->RowIndex(), other->IndexInRow());
  AddAndExecute(pieceTable, std::make_unique<TdxTableCellTreeHistoryItem>(&pieceTable, FCell, true));
  if (receiverEmpty) {
    // The receiver's empty paragraph goes: the merged cell starts with the other's content.
    pieceTable.DeleteContent(pieceTable.Paragraphs()->GetItem(FCell->StartParagraphIndex())->LogPosition(), 1,
                             false);
  } else if (mergedEmpty) {
    // The other cell brought only an empty paragraph: it joins the receiver's last one.
    pieceTable.DeleteContent(
        pieceTable.Paragraphs()->GetItem(FCell->EndParagraphIndex() - 1)->EndLogPosition(), 1, false);
  }
}

// Splitting a cell into columns

TdxPieceTableSplitTableCellsHorizontally::TdxPieceTableSplitTableCellsHorizontally(TdxPieceTable* APieceTable,
                                                                                   TdxTableCell* APatternCell,
                                                                                   int32_t APartsCount,
                                                                                   bool AForceVisible,
                                                                                   TdxBoxMeasurer* AMeasurer)
    : TdxPieceTableTableMeasuringCommand(APieceTable, AMeasurer),
      FPatternCell(APatternCell),
      FPartsCount(APartsCount),
      FForceVisible(AForceVisible) {}

void TdxPieceTableSplitTableCellsHorizontally::EditCore() {
  if (FPartsCount <= 1) return;
  TdxTable* table = FPatternCell->Table();
  const TdxTableCellList group = *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
      FPatternCell, FPatternCell->GetStartColumnIndexConsiderRowGrid(), false);
  TdxTableColumnWidthCalculator calculator(table, FMeasurer);
  std::vector<TdxTableGridColumn> columns = calculator.GetTableGridColumns();
  TdxNormalizeTableGridAfterSplitCellHelper helper(table, group, FPartsCount, columns, true);
  const int32_t value = FPatternCell->Properties()->PreferredWidth()->Value();
  for (TdxTableCell* cell : group) cell->Properties()->PreferredWidth()->SetValue(value / FPartsCount);
  for (int32_t i = 1; i < FPartsCount; ++i) {
    TdxPieceTableInsertTableCellToTheRight insert(FullPieceTable(), FPatternCell, FForceVisible, FMeasurer);
    insert.SetCanNormalizeTable(false);
    insert.SetCanNormalizeVerticalMerging(false);
    insert.EditCore();
  }
  // The remainder of the division goes to the first parts, one unit each.
  TdxTableCellCollection& cells = *FPatternCell->Row()->Cells();
  const int32_t first = FPatternCell->IndexInRow();
  int64_t sum = 0;
  for (int32_t i = first; i < first + FPartsCount && i < cells.Count(); ++i)
    sum += cells.Items(i)->Properties()->PreferredWidth()->Value();
  for (int64_t i = 0; i < value - sum && first + i < cells.Count(); ++i) {
    TdxWidthUnit& width = *cells.Items(first + static_cast<int32_t>(i))->Properties()->PreferredWidth();
    width.SetValue(width.Value() + 1);
  }
  helper.NormalizeGrid();
}

// Splitting cells into rows

TdxPieceTableSplitTableCellsVertically::TdxPieceTableSplitTableCellsVertically(TdxPieceTable* APieceTable,
                                                                               TdxTableCell* APatternCell,
                                                                               int32_t APartsCount,
                                                                               int32_t AColumnsCount,
                                                                               bool AForceVisible)
    : TdxPieceTableTableBaseCommand(APieceTable),
      FPatternCell(APatternCell),
      FPartsCount(APartsCount),
      FColumnsCount(AColumnsCount),
      FForceVisible(AForceVisible) {}

int32_t TdxPieceTableSplitTableCellsVertically::GetLastCellIndex() const {
  return std::min(FPatternCell->IndexInRow() + FColumnsCount - 1, FPatternCell->Row()->Cells()->Count() - 1);
}

void TdxPieceTableSplitTableCellsVertically::EditCore() {
  if (FPartsCount == 1) return;
  if (FPatternCell->VerticalMerging() == TdxMergingState::Restart)
    SplitMergedCells(FPatternCell->Row());
  else
    InsertSplitRows(FPatternCell->Row());
}

void TdxPieceTableSplitTableCellsVertically::SplitMergedCells(TdxTableRow* ARow) {
  // A merge cannot give more rows than it spans; nothing is changed before the refusal.
  for (int32_t i = FPatternCell->IndexInRow(); i <= GetLastCellIndex(); ++i) {
    TdxTableCell* cell = ARow->Cells()->Items(i);
    const size_t count = TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
                             cell, cell->GetStartColumnIndexConsiderRowGrid(), false)
                             ->size();
    if (count > 1 && static_cast<int32_t>(count) < FPartsCount)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"APartsCount", FPartsCount);
  }
  for (int32_t i = FPatternCell->IndexInRow(); i <= GetLastCellIndex(); ++i)
    SplitMergedCell(ARow->Cells()->Items(i));
}

void TdxPieceTableSplitTableCellsVertically::SplitMergedCell(TdxTableCell* ACell) {
  const TdxTableCellList group = *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
      ACell, ACell->GetStartColumnIndexConsiderRowGrid(), false);
  const int32_t count = static_cast<int32_t>(group.size());
  if (count <= 1) return;
  // Parts of count div parts rows each, the last part taking what the division leaves.
  const int32_t size = count / FPartsCount;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t part = std::min(k / size, FPartsCount - 1);
    const int32_t partStart = part * size;
    const int32_t partEnd = part == FPartsCount - 1 ? count - 1 : partStart + size - 1;
    TdxMergingState state = TdxMergingState::Continue;
    if (partStart == partEnd)
      state = TdxMergingState::None;
    else if (k == partStart)
      state = TdxMergingState::Restart;
    if (group[static_cast<size_t>(k)]->VerticalMerging() != state)
      group[static_cast<size_t>(k)]->SetVerticalMerging(state);
  }
}

void TdxPieceTableSplitTableCellsVertically::InsertSplitRows(TdxTableRow* APatternRow) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxHeightUnit& height = *APatternRow->Properties()->Height();
  height.SetValue(height.Value() / FPartsCount);
  for (int32_t i = 1; i < FPartsCount; ++i) pieceTable.InsertTableRowBelow(APatternRow, FForceVisible);
  // The cells beside the split ones span the new rows: they start a merge (or the merge they
  // belong to goes on) down to the last new row. The new rows are empty, so no content moves.
  TdxTableRowCollection& rows = *APatternRow->Table()->Rows();
  const int32_t patternIndex = APatternRow->IndexInTable();
  const int32_t firstSplit = FPatternCell->IndexInRow();
  const int32_t lastSplit = GetLastCellIndex();
  for (int32_t i = 0; i < APatternRow->Cells()->Count(); ++i) {
    if (i >= firstSplit && i <= lastSplit) continue;
    TdxTableCell* cell = APatternRow->Cells()->Items(i);
    if (cell->VerticalMerging() == TdxMergingState::None) cell->SetVerticalMerging(TdxMergingState::Restart);
    const int32_t column = cell->GetStartColumnIndexConsiderRowGrid();
    for (int32_t r = patternIndex + 1; r < patternIndex + FPartsCount && r < rows.Count(); ++r) {
      TdxTableCell* below =
          TdxTableCellVerticalBorderCalculator::GetCellByStartColumnIndex(rows.Items(r), column, false);
      if (below != nullptr && below->VerticalMerging() != TdxMergingState::Continue)
        below->SetVerticalMerging(TdxMergingState::Continue);
    }
  }
}

// Splitting a table

TdxPieceTableSplitTableCommand::TdxPieceTableSplitTableCommand(TdxPieceTable* APieceTable,
                                                               int32_t ATableIndex, int32_t ARowIndex,
                                                               bool AForceVisible)
    : TdxPieceTableTableBaseCommand(APieceTable),
      FTableIndex(ATableIndex),
      FRowIndex(ARowIndex),
      FForceVisible(AForceVisible) {}

void TdxPieceTableSplitTableCommand::InsertSeparatingParagraph(int32_t ALogPosition) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  pieceTable.InsertParagraph(ALogPosition, false);
  TdxParagraph& paragraph = *pieceTable.Paragraphs()->GetItem(pieceTable.FindParagraphIndex(ALogPosition));
  paragraph.ParagraphProperties()->Reset();
  if (paragraph.ParagraphStyleIndex() != TdxStyleCollectionBase::DefaultItemIndex)
    paragraph.SetParagraphStyleIndex(TdxStyleCollectionBase::DefaultItemIndex);
  static_cast<TdxTextRunBase*>(pieceTable.Runs()->GetItem(paragraph.FirstRunIndex()))
      ->ResetCharacterProperties();
}

void TdxPieceTableSplitTableCommand::InsertSeparatingParagraphBefore(TdxTableCell* AFirstCell) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t start = AFirstCell->StartParagraphIndex();
  const TdxTableCellList cells =
      pieceTable.TableCellsManager()->GetCellsByParagraphIndex(start, AFirstCell->Table()->NestedLevel());
  InsertSeparatingParagraph(pieceTable.Paragraphs()->GetItem(start)->LogPosition());
  // The new paragraph went into the cells that start there; it leaves them, innermost first.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->StartParagraphIndex() == start) pieceTable.ChangeCellStartParagraphIndex(*it, start + 1);
}

void TdxPieceTableSplitTableCommand::SplitAtFirstRow() {
  InsertSeparatingParagraphBefore(
      FullPieceTable()->Tables()->GetTable(FTableIndex)->Rows()->Items(0)->FirstCell());
}

void TdxPieceTableSplitTableCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTable* table = pieceTable.Tables()->GetTable(FTableIndex);
  if (FRowIndex == 0) {
    SplitAtFirstRow();
  } else {
    // The lower rows move into a new table in place, with their content, fields and bookmarks as
    // they are; the separating paragraph stands where the split row began.
    InsertSeparatingParagraphBefore(table->Rows()->Items(FRowIndex)->FirstCell());
    FNewTable = pieceTable.CreateTableCore(table->ParentCell());
    FNewTable->CopyProperties(*table);
    if (FNewTable->StyleIndex() != table->StyleIndex()) FNewTable->SetStyleIndex(table->StyleIndex());
    while (table->Rows()->Count() > FRowIndex)
      pieceTable.MoveTableRowToOtherTable(FNewTable, table->Rows()->Items(FRowIndex));
    FNewTable->NormalizeCellColumnSpans();
    FNewTable->NormalizeTableCellVerticalMerging();
  }
  table->NormalizeCellColumnSpans();
  table->NormalizeTableCellVerticalMerging();
  // The rows changed tables without their text changing: both tables lay out anew from the first
  // one's start. Otherwise the layout kept before the separating paragraph would still show one
  // table over it, and a caret put there would be looked for in a cell that no longer holds it.
  const TdxTable* last = FNewTable != nullptr ? FNewTable : table;
  const TdxParagraphCollection& paragraphs = *pieceTable.Paragraphs();
  pieceTable.ApplyChangesCore(CalculateTableFormattingChangeActions(1),
                              paragraphs.GetItem(table->StartParagraphIndex())->FirstRunIndex(),
                              paragraphs.GetItem(last->EndParagraphIndex())->LastRunIndex());
}

// Joining tables

TdxPieceTableJoinSeveralTablesCommand::TdxPieceTableJoinSeveralTablesCommand(TdxPieceTable* APieceTable,
                                                                             std::vector<TdxTable*> ATables)
    : TdxPieceTableTableBaseCommand(APieceTable), FTables(std::move(ATables)) {
  if (FTables.empty()) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATables", nullptr);
  // A table named again after the first is the first: nothing to join with.
  TdxTable* first = FTables.front();
  FTables.erase(std::remove(FTables.begin() + 1, FTables.end(), first), FTables.end());
  const TdxTableCell* last = FTables.front()->LastRow()->LastCell();
  FJoinPosition = APieceTable->Paragraphs()->GetItem(last->EndParagraphIndex())->EndLogPosition();
}

void TdxPieceTableJoinSeveralTablesCommand::EditCore() {
  if (FTables.size() < 2) return;
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxDocumentModel* model = pieceTable.DocumentModel();
  const auto joinRows = [&] {
    TdxHistoryTransaction::Run(model->History(), [&] {
      for (size_t i = 1; i < FTables.size(); ++i)
        AddAndExecute(pieceTable,
                      std::make_unique<TdxTablesJoinedHistoryItem>(&pieceTable, FTables.front(), FTables[i]));
    });
  };
  if (FTablesShareOneGrid) {
    joinRows();
    return;
  }
  // Each table's grid as it stands, so that the joined rows keep their edges.
  std::vector<std::unique_ptr<TdxTableGrid>> grids;
  std::vector<const TdxTableGrid*> gridList;
  std::vector<int32_t> rowCounts;
  for (TdxTable* table : FTables) {
    auto grid = std::make_unique<TdxTableGrid>();
    for (const TdxTableGridColumn& column :
         TdxTableColumnWidthCalculator(table, nullptr).GetTableGridColumns())
      grid->Columns().Add(std::make_unique<TdxTableGridColumn>(column));
    gridList.push_back(grid.get());
    grids.push_back(std::move(grid));
    rowCounts.push_back(table->Rows()->Count());
  }
  joinRows();
  TdxTableGridMerger(FTables).MergeGrids(gridList, rowCounts);
}

TdxPieceTableJoinTablesCommand::TdxPieceTableJoinTablesCommand(TdxPieceTable* APieceTable,
                                                               TdxTable* ATopTable, TdxTable* ABottomTable)
    : TdxPieceTableJoinSeveralTablesCommand(APieceTable, {ATopTable, ABottomTable}) {}

void TdxPieceTable::JoinTables(TdxTable* AFirstTable, TdxTable* ASecondTable) {
  if (!AFirstTable || !FTables->Contains(AFirstTable))
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"AFirstTable", AFirstTable);
  if (!ASecondTable || ASecondTable == AFirstTable || !FTables->Contains(ASecondTable) ||
      ASecondTable->NestedLevel() != AFirstTable->NestedLevel() ||
      ASecondTable->ParentCell() != AFirstTable->ParentCell() ||
      ASecondTable->StartParagraphIndex() != AFirstTable->EndParagraphIndex() + 1)
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASecondTable", ASecondTable);
  TdxPieceTableJoinTablesCommand(this, AFirstTable, ASecondTable).Execute();
}
