// Merging cells one above the other and shifting cell contents up and down a column. Content
// moves through an intermediate document, so that it keeps its fields, formatting and tables.

#include <algorithm>
#include <memory>
#include <vector>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCommands.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace TableShiftCommandsDetail {

void CheckShiftCell(const TdxPieceTable& APieceTable, const TdxTableCell* ACell, const char16_t* AName) {
  if (ACell == nullptr || ACell->Row() == nullptr || ACell->IndexInRow() < 0 ||
      !APieceTable.Tables()->Contains(ACell->Table()) || ACell->RowIndex() < 0)
    TdxRichEditExceptions::RaiseInvalidObjectValue(AName, ACell);
}

// The cell of ARow that covers the grid column (counted with the row's grid-before); none when
// the row is short of it.
TdxTableCell* CellCoveringColumn(TdxTableRow* ARow, int32_t AColumn) {
  if (ARow == nullptr || ARow->Cells()->Count() == 0) return nullptr;
  const int32_t index = ARow->Table()->GetAbsoluteCellIndexInRow(ARow, AColumn, false);
  if (index < 0 || index >= ARow->Cells()->Count()) return nullptr;
  TdxTableCell* cell = ARow->Cells()->Items(index);
  const int32_t start = cell->GetStartColumnIndexConsiderRowGrid();
  return AColumn >= start && AColumn < start + cell->ColumnSpan() ? cell : nullptr;
}

}  // namespace TableShiftCommandsDetail

using namespace TableShiftCommandsDetail;

// Model operations

void TdxPieceTable::MergeTableCellsVertically(TdxTableCell* ACell, int32_t ACount) {
  CheckShiftCell(*this, ACell, u"ACell");
  TdxPieceTableMergeTableCellsVerticallyCommand(this, ACell, ACount).Execute();
}

void TdxPieceTable::DeleteTableCellWithShiftToTheUp(TdxTableCell* ACell) {
  CheckShiftCell(*this, ACell, u"ACell");
  TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand(this, ACell).Execute();
}

void TdxPieceTable::DeleteTableCellsWithShiftToTheUp(const TdxSelectedCellsCollection* ASelectedCells) {
  if (ASelectedCells == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ASelectedCells", nullptr);
  for (int32_t i = 0; i < ASelectedCells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow* interval = ASelectedCells->GetItem(i);
    for (int32_t k = interval->NormalizedStartCellIndex(); k <= interval->NormalizedEndCellIndex(); ++k) {
      const TdxTableCellCollection& cells = *interval->Row()->Cells();
      CheckShiftCell(*this, k >= 0 && k < cells.Count() ? cells.Items(k) : nullptr, u"ASelectedCells");
    }
  }
  TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand(this, ASelectedCells).Execute();
}

void TdxPieceTable::InsertTableCellWithShiftToTheDown(TdxTableCell* APatternCell, bool AForceVisible,
                                                      TdxBoxMeasurer* AMeasurer) {
  CheckShiftCell(*this, APatternCell, u"APatternCell");
  TdxPieceTableInsertTableCellWithShiftToTheDownCommand(this, APatternCell, AForceVisible, AMeasurer)
      .Execute();
}

// Two-cell merge

TdxPieceTableMergeTableCellsCommandBase::TdxPieceTableMergeTableCellsCommandBase(TdxPieceTable* APieceTable,
                                                                                 TdxTableCell* ACell)
    : TdxPieceTableTableBaseCommand(APieceTable), FCell(ACell) {}

TdxPieceTableMergeTableCellsCommandBase::~TdxPieceTableMergeTableCellsCommandBase() = default;

TdxSelectionRange TdxPieceTableMergeTableCellsCommandBase::GetCellContentRange(
    const TdxTableCell* ACell) const {
  const TdxParagraphCollection& paragraphs = *FullPieceTable()->Paragraphs();
  const int32_t start = paragraphs.GetItem(ACell->StartParagraphIndex())->LogPosition();
  const int32_t end = paragraphs.GetItem(ACell->EndParagraphIndex())->EndLogPosition();
  return TdxSelectionRange{start, end - start + 1};
}

bool TdxPieceTableMergeTableCellsCommandBase::IsEmptyCell(const TdxTableCell* ACell) const {
  return ACell->StartParagraphIndex() == ACell->EndParagraphIndex() &&
         FullPieceTable()->Paragraphs()->GetItem(ACell->StartParagraphIndex())->Length() == 1;
}

void TdxPieceTableMergeTableCellsCommandBase::CopyCellContent(const TdxSelectionRange& ARange) {
  FCopyDocumentModel = FullDocumentModel()->CreateNew();
  FCopyDocumentModel->SetIntermediateModel(true);
  TdxDocumentModelCopyOptions options(ARange.Start, ARange.Length);
  FCopyDocumentModel->RunInUpdate([&] {
    TdxDocumentModelCopyCommand command(FullPieceTable(), FCopyDocumentModel.get(), &options);
    command.SetTableCopyFromNestedLevel(FCell->Table()->NestedLevel() + 1);
    command.Execute();
  });
}

void TdxPieceTableMergeTableCellsCommandBase::DeleteRange(const TdxSelectionRange& ARange) {
  // The cell's last paragraph mark stays: it ends the cell.
  if (ARange.Length > 0) FullPieceTable()->DeleteContent(ARange.Start, ARange.Length, false);
}

void TdxPieceTableMergeTableCellsCommandBase::DeleteMergedCellContent(TdxTableCell*,
                                                                      const TdxSelectionRange& ARange) {
  DeleteRange(ARange);
}

void TdxPieceTableMergeTableCellsCommandBase::InsertCopiedContent() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t position = pieceTable.Paragraphs()->GetItem(FCell->EndParagraphIndex())->EndLogPosition();
  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&pieceTable, FCopyDocumentModel.get(),
                                                                    position, false);
  command.SetIsMergingTableCell(true);
  command.Execute();
}

void TdxPieceTableMergeTableCellsCommandBase::DeleteEmptyParagraph(bool AReceiverWasEmpty,
                                                                   bool AMergedCellWasEmpty) {
  // An empty other cell brought nothing; an empty receiver's one paragraph goes, so that the
  // merged cell starts with the content that came in.
  if (AMergedCellWasEmpty || !AReceiverWasEmpty) return;
  if (FCell->EndParagraphIndex() == FCell->StartParagraphIndex()) return;
  TdxPieceTable& pieceTable = *FullPieceTable();
  pieceTable.DeleteContent(pieceTable.Paragraphs()->GetItem(FCell->StartParagraphIndex())->LogPosition(), 1,
                           false);
}

void TdxPieceTableMergeTableCellsCommandBase::EditCore() {
  TdxTableCell* other = GetCellToMerge();
  if (other == nullptr || other == FCell) return;
  UpdateMergedCellProperties(other);
  const TdxSelectionRange range = GetCellContentRange(other);
  const bool receiverEmpty = IsEmptyCell(FCell);
  const bool mergedEmpty = IsEmptyCell(other);
  // An empty cell has nothing to bring; its content is only its cell-end mark.
  if (!mergedEmpty) CopyCellContent(range);
  DeleteMergedCellContent(other, range);
  if (!mergedEmpty) InsertCopiedContent();
  DeleteEmptyParagraph(receiverEmpty, mergedEmpty);
  TdxTable* table = FCell->Table();
  table->NormalizeCellColumnSpans();
  if (!FSuppressNormalizeTableRows) table->NormalizeRows();
}

TdxTableCell* TdxPieceTableMergeTwoTableCellsVerticallyCommand::GetCellToMerge() {
  return CellCoveringColumn(FCell->Row()->Next(), FCell->GetStartColumnIndexConsiderRowGrid());
}

void TdxPieceTableMergeTwoTableCellsVerticallyCommand::UpdateMergedCellProperties(TdxTableCell* ACell) {
  if (FCell->VerticalMerging() != TdxMergingState::Restart)
    FCell->SetVerticalMerging(TdxMergingState::Restart);
  if (ACell->VerticalMerging() != TdxMergingState::Continue)
    ACell->SetVerticalMerging(TdxMergingState::Continue);
}

// Shift up, one cell

TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand::
    TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell)
    : TdxPieceTableMergeTwoTableCellsVerticallyCommand(APieceTable, ACell),
      FRunInfo(std::make_unique<TdxRunInfo>(APieceTable)) {
  const TdxSelectionRange range = GetCellContentRange(ACell);
  APieceTable->CalculateRunInfoStart(range.Start, *FRunInfo);
  APieceTable->CalculateRunInfoEnd(range.Start + range.Length - 1, *FRunInfo);
}

TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand::
    ~TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand() = default;

void TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand::DeleteOwnContent() {
  const int32_t start = FRunInfo->Start().LogPosition();
  DeleteRange(TdxSelectionRange{start, FRunInfo->End().LogPosition() - start + 1});
}

void TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand::EditCore() {
  // No cell below (the last row, or a shorter row below): the cell is only emptied.
  if (GetCellToMerge() == nullptr) {
    DeleteOwnContent();
    return;
  }
  // The merge base would take the cell below's emptiness for the receiver's paragraph to delete;
  // here the receiver's own content goes whole, so the flags do not matter.
  SetSuppressNormalizeTableRows(true);
  TdxPieceTableMergeTwoTableCellsVerticallyCommand::EditCore();
}

// Shift down, one cell

TdxTableCell* TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand::GetCellToMerge() {
  TdxTableRow* previous = FCell->Row()->Previous();
  if (previous == nullptr || FCell->IndexInRow() >= previous->Cells()->Count()) return nullptr;
  return previous->Cells()->Items(FCell->IndexInRow());
}

void TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand::UpdateMergedCellProperties(
    TdxTableCell* ACell) {
  TdxTableCellProperties& target = *FCell->Properties();
  const TdxTableCellProperties& source = *ACell->Properties();
  target.Borders()->CopyFrom(*source.Borders());
  if (target.BackgroundColor() != source.BackgroundColor())
    target.SetBackgroundColor(source.BackgroundColor());
  if (target.VerticalAlignment() != source.VerticalAlignment())
    target.SetVerticalAlignment(source.VerticalAlignment());
}

void TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand::DeleteMergedCellContent(
    TdxTableCell*, const TdxSelectionRange&) {
  // The receiver's own content makes room for the upper cell's; the upper cell keeps its own.
  DeleteRange(GetCellContentRange(FCell));
}

void TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand::DeleteEmptyParagraph(
    bool, bool AMergedCellWasEmpty) {
  // The receiver was emptied above: its one empty paragraph goes when content came in.
  TdxPieceTableMergeTableCellsCommandBase::DeleteEmptyParagraph(true, AMergedCellWasEmpty);
}

// Merge N cells vertically

TdxPieceTableMergeTableCellsVerticallyCommand::TdxPieceTableMergeTableCellsVerticallyCommand(
    TdxPieceTable* APieceTable, TdxTableCell* ACell, int32_t ACount)
    : TdxPieceTableTableBaseCommand(APieceTable), FCell(ACell), FCount(ACount) {}

void TdxPieceTableMergeTableCellsVerticallyCommand::EditCore() {
  TdxTable* table = FCell->Table();
  const int32_t column = FCell->GetStartColumnIndexConsiderRowGrid();
  const int32_t first = FCell->RowIndex();
  const int32_t last =
      std::min<int64_t>(static_cast<int64_t>(first) + FCount - 1, table->Rows()->Count() - 1);
  // From the bottom up, each cell into the one above it, so that the top cell ends with all.
  for (int32_t r = last - 1; r >= first; --r) {
    TdxTableCell* cell = CellCoveringColumn(table->Rows()->Items(r), column);
    if (cell == nullptr) continue;
    TdxPieceTableMergeTwoTableCellsVerticallyCommand merge(FullPieceTable(), cell);
    merge.SetSuppressNormalizeTableRows(true);
    merge.Execute();
  }
  table->NormalizeRows();
}

// Shift up

TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand::
    TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell)
    : TdxPieceTableTableBaseCommand(APieceTable), FCell(ACell) {}

void TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand::EditCore() {
  TdxTable* table = FCell->Table();
  const int32_t column = FCell->GetStartColumnIndexConsiderRowGrid();
  for (int32_t r = FCell->RowIndex(); r < table->Rows()->Count(); ++r) {
    TdxTableCell* cell = CellCoveringColumn(table->Rows()->Items(r), column);
    if (cell == nullptr) continue;
    // Created just before it runs: the cell's own range is read after the rows above moved.
    TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand(FullPieceTable(), cell).Execute();
  }
}

TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand::TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand(
    TdxPieceTable* APieceTable, const TdxSelectedCellsCollection* ASelectedCells)
    : TdxPieceTableTableBaseCommand(APieceTable) {
  for (int32_t i = ASelectedCells->RowsCount() - 1; i >= 0; --i) {
    const TdxSelectedCellsIntervalInRow* interval = ASelectedCells->GetItem(i);
    for (int32_t k = interval->NormalizedEndCellIndex(); k >= interval->NormalizedStartCellIndex(); --k)
      FCells.push_back(interval->Row()->Cells()->Items(k));
  }
}

void TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand::EditCore() {
  for (TdxTableCell* cell : FCells)
    TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand(FullPieceTable(), cell).Execute();
}

// Shift down

TdxPieceTableInsertTableCellWithShiftToTheDownCommand::TdxPieceTableInsertTableCellWithShiftToTheDownCommand(
    TdxPieceTable* APieceTable, TdxTableCell* APatternCell, bool AForceVisible, TdxBoxMeasurer* AMeasurer)
    : TdxPieceTableTableMeasuringCommand(APieceTable, AMeasurer),
      FPatternCell(APatternCell),
      FForceVisible(AForceVisible) {}

void TdxPieceTableInsertTableCellWithShiftToTheDownCommand::AddCellsToRow(TdxTableCell* ALastCell,
                                                                          int32_t ACount,
                                                                          const TdxWidthUnit& AWidth) {
  TdxTableRow* row = ALastCell->Row();
  const int32_t index = ALastCell->IndexInRow();
  for (int32_t k = 0; k < ACount; ++k) {
    TdxPieceTableInsertTableCellToTheRight insert(FullPieceTable(), row->Cells()->Items(index + k),
                                                  FForceVisible, FMeasurer);
    insert.SetCanNormalizeTable(false);
    insert.SetCanCopyProperties(false);
    insert.SetCanNormalizeVerticalMerging(false);
    insert.Execute();
    TdxWidthUnit& width = *row->Cells()->Items(index + k + 1)->Properties()->PreferredWidth();
    width.SetType(AWidth.Type());
    width.SetValue(AWidth.Value());
  }
}

void TdxPieceTableInsertTableCellWithShiftToTheDownCommand::ClearPatternCell() {
  TdxPieceTable& pieceTable = *FullPieceTable();
  const int32_t start = pieceTable.Paragraphs()->GetItem(FPatternCell->StartParagraphIndex())->LogPosition();
  const int32_t end = pieceTable.Paragraphs()->GetItem(FPatternCell->EndParagraphIndex())->EndLogPosition();
  pieceTable.DeleteContent(start, end - start + 1, false);
}

// The column's cell in the last row has nowhere to go: the cell above it (or the pattern cell,
// when that is in the last row) takes its place. Its content is the user's text, so a new last
// row receives it; an empty cell is overwritten as it stands.
void TdxPieceTableInsertTableCellWithShiftToTheDownCommand::GrowTableForLastCell() {
  TdxTable* table = FPatternCell->Table();
  const int32_t index = FPatternCell->IndexInRow();
  const int32_t lastIndex = table->Rows()->Count() - 1;
  TdxTableRow* last = table->Rows()->Items(lastIndex);
  if (index >= last->Cells()->Count()) return;
  const bool overwritten =
      lastIndex == FPatternCell->RowIndex() || index < table->Rows()->Items(lastIndex - 1)->Cells()->Count();
  if (!overwritten) return;
  const TdxTableCell& cell = *last->Cells()->Items(index);
  const bool empty = cell.StartParagraphIndex() == cell.EndParagraphIndex() &&
                     FullPieceTable()->Paragraphs()->GetItem(cell.StartParagraphIndex())->Length() <= 1;
  if (!empty) FullPieceTable()->InsertTableRowBelow(last, FForceVisible);
}

void TdxPieceTableInsertTableCellWithShiftToTheDownCommand::EditCore() {
  GrowTableForLastCell();
  TdxTable* table = FPatternCell->Table();
  const int32_t index = FPatternCell->IndexInRow();
  const int32_t patternRow = FPatternCell->RowIndex();
  for (int32_t r = table->Rows()->Count() - 1; r > patternRow; --r) {
    TdxTableRow* row = table->Rows()->Items(r);
    TdxTableRow* previous = table->Rows()->Items(r - 1);
    if (index >= previous->Cells()->Count()) continue;
    if (row->Cells()->Count() < index + 1) {
      // The row is short of the column: it gets cells as wide as the row above's last one.
      AddCellsToRow(row->LastCell(), index - row->Cells()->Count() + 1,
                    *previous->LastCell()->Properties()->PreferredWidth());
    }
    TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand shift(FullPieceTable(),
                                                                    row->Cells()->Items(index));
    shift.SetSuppressNormalizeTableRows(true);
    shift.Execute();
  }
  ClearPatternCell();
  table->NormalizeTableGrid();
  table->NormalizeCellColumnSpans();
}
