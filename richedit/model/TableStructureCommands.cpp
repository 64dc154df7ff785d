// Merging and splitting cells and splitting tables.

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "richedit/model/DocumentHistory.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/ParagraphProperties.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/StyleBase.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorderCalculator.h"
#include "richedit/model/TableCellProperties.h"
#include "richedit/model/TableCellsManager.h"
#include "richedit/model/TableColumnWidthCalculator.h"
#include "richedit/model/TableCommands.h"
#include "richedit/model/TableGridNormalization.h"
#include "richedit/model/TableHistoryItems.h"
#include "richedit/model/TableRowProperties.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/WidthUnit.h"
#include "richedit/model/utils/Exceptions.h"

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
  for (int32_t k = last - 1; k >= first; --k) MergeWithNext(row.Cells()->Items(k));
  FCell->Table()->NormalizeCellColumnSpans();
  FCell->Table()->NormalizeRows();
}

void TdxPieceTableMergeTableCellsHorizontallyCommand::MergeWithNext(TdxTableCell* ACell) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTableCell* other = ACell->NextCellInRow();
  if (other == nullptr) return;
  ACell->SetColumnSpan(ACell->ColumnSpan() + other->ColumnSpan());
  TdxWidthUnit& width = *ACell->Properties()->PreferredWidth();
  width.SetValue(static_cast<int32_t>(std::clamp<int64_t>(
      static_cast<int64_t>(width.Value()) + other->Properties()->PreferredWidth()->Value(), 0, INT32_MAX)));
  const bool receiverEmpty = IsEmptyCell(pieceTable, ACell);
  const bool mergedEmpty = IsEmptyCell(pieceTable, other);
  // The other cell's paragraphs follow the receiver's: the receiver takes them over in place,
  // nested tables included. While its range changes it stays out of the cells tree, so that on
  // the way back in it gathers the tables the range holds.
  const int32_t end = other->EndParagraphIndex();
  AddAndExecute(pieceTable, std::make_unique<TdxTableCellTreeHistoryItem>(&pieceTable, ACell, false));
  pieceTable.ChangeCellEndParagraphIndex(ACell, end);
  pieceTable.DeleteEmptyTableCellCore(ACell->Table()->Index(), ACell->RowIndex(), other->IndexInRow());
  AddAndExecute(pieceTable, std::make_unique<TdxTableCellTreeHistoryItem>(&pieceTable, ACell, true));
  if (receiverEmpty) {
    // The receiver's empty paragraph goes: the merged cell starts with the other's content.
    pieceTable.DeleteContent(pieceTable.Paragraphs()->GetItem(ACell->StartParagraphIndex())->LogPosition(), 1,
                             false);
  } else if (mergedEmpty) {
    // The other cell brought only an empty paragraph: it joins the receiver's last one.
    pieceTable.DeleteContent(
        pieceTable.Paragraphs()->GetItem(ACell->EndParagraphIndex() - 1)->EndLogPosition(), 1, false);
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
  std::vector<TdxTableCellList> groups;
  for (int32_t i = FPatternCell->IndexInRow(); i <= GetLastCellIndex(); ++i) {
    TdxTableCell* cell = ARow->Cells()->Items(i);
    TdxTableCellList group = *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
        cell, cell->GetStartColumnIndexConsiderRowGrid(), false);
    // A merge cannot give more rows than it spans; nothing is changed before the refusal.
    if (group.size() > 1 && static_cast<int32_t>(group.size()) < FPartsCount)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"APartsCount", FPartsCount);
    if (group.size() > 1) groups.push_back(std::move(group));
  }
  for (const TdxTableCellList& group : groups) {
    const int32_t count = static_cast<int32_t>(group.size());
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

void TdxPieceTableSplitTableCommand::InsertSeparatingParagraph(TdxTableCell* AFirstCell) {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t start = AFirstCell->StartParagraphIndex();
  const TdxTableCellList cells =
      pieceTable.TableCellsManager()->GetCellsByParagraphIndex(start, AFirstCell->Table()->NestedLevel());
  pieceTable.InsertParagraph(pieceTable.Paragraphs()->GetItem(start)->LogPosition(), FForceVisible);
  // The new paragraph went into the cells that start there; it leaves them, innermost first.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if ((*it)->StartParagraphIndex() == start) pieceTable.ChangeCellStartParagraphIndex(*it, start + 1);
  TdxParagraph& paragraph = *pieceTable.Paragraphs()->GetItem(start);
  paragraph.ParagraphProperties()->Reset();
  if (paragraph.ParagraphStyleIndex() != TdxStyleCollectionBase::DefaultItemIndex)
    paragraph.SetParagraphStyleIndex(TdxStyleCollectionBase::DefaultItemIndex);
  static_cast<TdxTextRunBase*>(pieceTable.Runs()->GetItem(paragraph.FirstRunIndex()))
      ->ResetCharacterProperties();
}

void TdxPieceTableSplitTableCommand::EditCore() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  TdxTable* table = pieceTable.Tables()->GetTable(FTableIndex);
  TdxTableRow* splitRow = table->Rows()->Items(FRowIndex);
  InsertSeparatingParagraph(splitRow->FirstCell());
  if (FRowIndex > 0) {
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
}
