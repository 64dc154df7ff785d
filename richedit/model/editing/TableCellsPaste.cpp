#include "richedit/model/editing/TableCellsPaste.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"

namespace {

// One cell of the copied table, where the grid puts it.
struct TPastedSourceCell {
  const TdxTableCell* Cell;
  int32_t Row;
  int32_t Column;  // the first grid column it covers
  int32_t Span;
  TdxMergingState VerticalMerging;
};

// The cell of the row whose grid columns include AColumn; none past the row's end.
TdxTableCell* PasteCellCoveringGridColumn(const TdxTableRow& ARow, int32_t AColumn) {
  const TdxTableCellCollection& cells = *ARow.Cells();
  for (int32_t i = 0; i < cells.Count(); ++i) {
    TdxTableCell* cell = cells.Items(i);
    const int32_t start = cell->GetStartColumnIndexConsiderRowGrid();
    if (AColumn >= start && AColumn < start + cell->ColumnSpan()) return cell;
  }
  return nullptr;
}

// The cell that starts at AColumn of row ARow, or none where a wider cell covers it from the left.
TdxTableCell* PasteCellStartingAt(const TdxTable& ATable, int32_t ARow, int32_t AColumn) {
  if (ARow < 0 || ARow >= ATable.Rows()->Count()) return nullptr;
  TdxTableCell* cell = PasteCellCoveringGridColumn(*ATable.Rows()->Items(ARow), AColumn);
  return cell && cell->GetStartColumnIndexConsiderRowGrid() == AColumn ? cell : nullptr;
}

int32_t PasteCellStart(const TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.StartParagraphIndex())->LogPosition();
}

// The cell's text and paragraph marks, its own last mark included.
int32_t PasteCellLength(const TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return APieceTable.Paragraphs()->GetItem(ACell.EndParagraphIndex())->EndLogPosition() -
         PasteCellStart(APieceTable, ACell) + 1;
}

bool IsEmptyPasteCell(const TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  return ACell.StartParagraphIndex() == ACell.EndParagraphIndex() &&
         APieceTable.Paragraphs()->GetItem(ACell.StartParagraphIndex())->Length() == 1;
}

// Empties the cell; its last paragraph mark stays, as it ends the cell.
void ClearPasteTargetCell(TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  if (IsEmptyPasteCell(APieceTable, ACell)) return;
  APieceTable.DeleteContent(PasteCellStart(APieceTable, ACell), PasteCellLength(APieceTable, ACell), false);
}

// Puts the content of a source cell into an empty target cell, formatting and nested tables
// with it, the way a merge of two cells brings one's content into the other.
void CopyPastedCellContent(TdxPieceTable& ATarget, TdxTableCell& ATargetCell,
                           const TdxTableCell& ASourceCell) {
  auto* source = ASourceCell.PieceTable();
  if (IsEmptyPasteCell(*source, ASourceCell)) return;
  std::unique_ptr<TdxDocumentModel> copy = ATarget.DocumentModel()->CreateNew();
  copy->SetIntermediateModel(true);
  TdxDocumentModelCopyOptions options(PasteCellStart(*source, ASourceCell),
                                      PasteCellLength(*source, ASourceCell));
  copy->RunInUpdate([&] {
    TdxDocumentModelCopyCommand command(source, copy.get(), &options);
    command.SetTableCopyFromNestedLevel(ASourceCell.Table()->NestedLevel() + 1);
    command.Execute();
  });
  // A cell that holds text already (a wider cell that more than one copied cell falls in) takes
  // the copy in a paragraph of its own after that text.
  if (!IsEmptyPasteCell(ATarget, ATargetCell))
    ATarget.InsertParagraph(ATarget.Paragraphs()->GetItem(ATargetCell.EndParagraphIndex())->EndLogPosition(),
                            false);
  const int32_t position = ATarget.Paragraphs()->GetItem(ATargetCell.EndParagraphIndex())->EndLogPosition();
  TdxPieceTableInsertContentConvertedToDocumentModelCommand insert(
      &ATarget, copy.get(), position, ATarget.DocumentModel()->CopyPasteOptions().InsertOptions, false);
  insert.SetIsMergingTableCell(true);
  insert.Execute();
  // The target's own empty paragraph is left after the copy: the cell is to hold the copy alone.
  if (ATargetCell.EndParagraphIndex() != ATargetCell.StartParagraphIndex())
    ATarget.DeleteContent(ATarget.Paragraphs()->GetItem(ATargetCell.EndParagraphIndex())->LogPosition() - 1,
                          1, false);
}

}  // namespace

TdxTable* FindSingleCopiedTable(const TdxDocumentModel& ASource) {
  const auto* pieceTable = static_cast<const TdxPieceTable*>(ASource.MainPieceTable());
  const TdxParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  if (paragraphs.Count() < 2 || paragraphs.Last()->Length() != 1) return nullptr;
  const TdxTableCollection& tables = *pieceTable->Tables();
  for (int32_t i = 0; i < tables.Count(); ++i) {
    TdxTable* table = tables.GetTable(i);
    if (table->NestedLevel() != 0) continue;
    if (table->StartParagraphIndex() == 0 && table->EndParagraphIndex() == paragraphs.Count() - 2)
      return table;
    return nullptr;  // the first top-level table does not make up the whole copy
  }
  return nullptr;
}

TdxTableCell* PasteTableCellsOverCells(TdxPieceTable& ATarget, TdxTableCell* ATopLeft,
                                       const TdxTable& ASourceTable) {
  std::vector<TPastedSourceCell> sources;
  int32_t width = 0;
  const int32_t height = ASourceTable.Rows()->Count();
  for (int32_t r = 0; r < height; ++r) {
    const TdxTableCellCollection& cells = *ASourceTable.Rows()->Items(r)->Cells();
    for (int32_t c = 0; c < cells.Count(); ++c) {
      const TdxTableCell* cell = cells.Items(c);
      const int32_t start = cell->GetStartColumnIndexConsiderRowGrid();
      sources.push_back({cell, r, start, std::max(1, cell->ColumnSpan()), cell->VerticalMerging()});
      width = std::max(width, start + std::max(1, cell->ColumnSpan()));
    }
  }
  TdxTable& table = *ATopLeft->Table();
  const int32_t top = ATopLeft->RowIndex();
  const int32_t left = ATopLeft->GetStartColumnIndexConsiderRowGrid();

  // The table grows where the copy reaches past its last row or its last grid column.
  while (table.Rows()->Count() < top + height) ATarget.InsertTableRowBelow(table.LastRow());
  for (int32_t columns = table.FindTotalColumnsCountInTable(); columns < left + width;) {
    ATarget.InsertColumnToTheRight(table.Rows()->Items(top)->LastCell());
    const int32_t grown = table.FindTotalColumnsCountInTable();
    if (grown <= columns) break;
    columns = grown;
  }

  // Emptied first, so that the merges below bring no old text along.
  for (int32_t r = top; r < top + height; ++r) {
    const TdxTableRow& row = *table.Rows()->Items(r);
    for (int32_t c = 0; c < row.Cells()->Count(); ++c) {
      const TdxTableCell& cell = *row.Cells()->Items(c);
      const int32_t start = cell.GetStartColumnIndexConsiderRowGrid();
      if (start >= left && start < left + width) ClearPasteTargetCell(ATarget, cell);
    }
  }
  for (const TPastedSourceCell& source : sources) {
    TdxTableCell* cell = PasteCellStartingAt(table, top + source.Row, left + source.Column);
    if (cell && cell->ColumnSpan() < source.Span) ATarget.MergeTableCellsHorizontally(cell, source.Span);
  }
  for (const TPastedSourceCell& source : sources) {
    TdxTableCell* cell = PasteCellStartingAt(table, top + source.Row, left + source.Column);
    if (cell && cell->VerticalMerging() != source.VerticalMerging)
      cell->SetVerticalMerging(source.VerticalMerging);
  }
  // A merge of the table that ran on into the pasted rows ends above them.
  for (const TPastedSourceCell& source : sources) {
    if (source.Row != height - 1) continue;
    TdxTableCell* below = PasteCellStartingAt(table, top + height, left + source.Column);
    if (below && below->VerticalMerging() == TdxMergingState::Continue &&
        source.VerticalMerging == TdxMergingState::None)
      below->SetVerticalMerging(TdxMergingState::None);
  }

  TdxTableCell* last = ATopLeft;
  for (const TPastedSourceCell& source : sources) {
    TdxTableCell* cell = PasteCellStartingAt(table, top + source.Row, left + source.Column);
    // A wider cell of the table that the copied cell falls in keeps its merge and takes the text
    // too: nothing pasted is lost.
    if (!cell)
      cell = PasteCellCoveringGridColumn(*table.Rows()->Items(top + source.Row), left + source.Column);
    if (!cell) continue;
    if (source.VerticalMerging != TdxMergingState::Continue)
      CopyPastedCellContent(ATarget, *cell, *source.Cell);
    last = cell;
  }
  return last;
}

bool IsTableCellsSelection(const TdxSelection& ASelection) {
  if (!ASelection.IsWholeSelectionInOneTable()) return false;
  const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(ASelection.SelectedCells());
  return cells && cells->IsNotEmpty() &&
         (!cells->SelectedOnlyOneCell() || cells->IsWholeCellSelected(cells->FirstSelectedCell()));
}

bool IsTableCellsBlockSelection(const TdxSelection& ASelection) {
  if (ASelection.IsFloatingObjectSelected() || !IsTableCellsSelection(ASelection)) return false;
  const auto& cells = static_cast<const TdxSelectedCellsCollection&>(*ASelection.SelectedCells());
  const TdxTable* table = cells.FirstSelectedCell()->Table();
  return !(cells.RowsCount() == table->Rows()->Count() && cells.IsSelectedEntireTableRows());
}
