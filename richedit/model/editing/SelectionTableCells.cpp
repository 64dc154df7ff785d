// The table-cell side of the selection: which cells a selection covers while it grows through
// tables, and the items (one per row of cells) that stand for them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"

namespace SelectionTableCellsDetail {

TdxPieceTable* FullPieceTable(TdxCustomPieceTable* APieceTable) {
  return dynamic_cast<TdxPieceTable*>(APieceTable);
}

int32_t CellStart(const TdxTableCell& ACell) {
  return ACell.PieceTable()->Paragraphs()->GetItem(ACell.StartParagraphIndex())->LogPosition();
}

int32_t CellEnd(const TdxTableCell& ACell) {
  return ACell.PieceTable()->Paragraphs()->GetItem(ACell.EndParagraphIndex())->EndLogPosition();
}

// The cell itself, or its ancestor, at the nesting level.
TdxTableCell* LiftToLevel(TdxTableCell* ACell, int32_t ALevel) {
  while (ACell != nullptr && ACell->Table()->NestedLevel() > ALevel) ACell = ACell->Table()->ParentCell();
  return ACell;
}

}  // namespace SelectionTableCellsDetail

using namespace SelectionTableCellsDetail;

void TdxSelection::SetSelectedCells(std::unique_ptr<TdxSelectedTableStructureBase> AValue) {
  TCellsUpdate update(*this);
  SetSelectedCellsCore(std::move(AValue));
}

void TdxSelection::SetSelectedCellsCore(std::unique_ptr<TdxSelectedTableStructureBase> AValue) {
  FSelectedCells = AValue ? std::move(AValue) : std::make_unique<TdxSelectedCellsCollection>();
  FSelectedCellsDropped = false;
}

void TdxSelection::SynchronizeSelectedCells() {
  const bool restored = FRestoredBounds;
  FRestoredBounds = false;
  TCellsUpdate update(*this);
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr) return;
  // In a bracket of its own, so that what moves is reported once, when the cells are whole.
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // The rows of the old cells are no part of the new bounds.
        ClearSelectionInTable();
        ActiveSelection()->SetIsSelectionInTable(false);
        const int32_t start = Start();
        const int32_t end = End();
        const int32_t startCell = std::clamp(start, 0, pieceTable->DocumentEndLogPosition());
        SetStartCell(startCell);
        // Ranges of other steps beside the active one: the commands read their cells from the ranges.
        if (start == end || ItemCount() > 1) return;
        UpdateTableSelectionEnd(end);
        UpdateTableSelectionStart(start);
        // The cells may split the range into its rows of cells; they never take in more or less
        // than the bounds hold (a range into a table from outside, part of a cell), and restored
        // bounds stay as they were. Otherwise the bounds stay and the cells are the start's.
        int32_t from = INT32_MAX;
        int32_t to = INT32_MIN;
        for (int32_t i = 0; i < ItemCount(); ++i) {
          from = std::min(from, Items(i)->NormalizedStart());
          to = std::max(to, Items(i)->NormalizedEnd());
        }
        const bool moved = Start() != start || End() != end || ItemCount() != 1;
        if (from == std::min(start, end) && to == std::max(start, end) && !(restored && moved)) return;
        ClearSelectionInTable();
        TdxSelectionItem& active = *ActiveSelection();
        active.SetIsSelectionInTable(false);
        active.SetStart(start);
        active.SetEnd(end);
        // The start cell alone, as the start of a selection still to grow: not a selection of
        // cells, so that a command on cells finds them from the bounds itself.
        SetSelectedCells(std::make_unique<TdxStartSelectedCellInTable>(CellAt(startCell), startCell));
      },
      [this] { EndUpdate(); });
}

void TdxSelection::SynchronizeSelectedCellsWhenRead() const {
  // Inside an update the tables may be half edited: the cells are found at its end.
  if (IsUpdateLocked() || !ShouldSynchronizeSelectedCells()) return;
  // The cells belong to the bounds: finding them is part of reading them.
  const_cast<TdxSelection*>(this)->SynchronizeSelectedCells();
}

TdxSelectedTableStructureBase* TdxSelection::SelectedCells() const {
  SynchronizeSelectedCellsWhenRead();
  return FSelectedCells.get();
}

void TdxSelection::OnTableItemLeaving(const TdxTable* ATable, const TdxTableRow* ARow,
                                      const TdxTableCell* ACell) {
  if (!FSelectedCells) return;
  // Everything the structure points at is still in the document here, so reading it is safe.
  const auto refersTo = [&](const TdxTableRow* ARowOfStructure) {
    return ARowOfStructure != nullptr &&
           (ARowOfStructure == ARow || (ATable != nullptr && ARowOfStructure->Table() == ATable));
  };
  bool refers = false;
  if (const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(FSelectedCells.get())) {
    // A row interval holds its row and cell indices, never a cell: a cell leaving a selected row
    // leaves no pointer behind (the cell deletion corrects the indices itself).
    for (int32_t i = 0; i < cells->RowsCount() && !refers; ++i) refers = refersTo(cells->GetItem(i)->Row());
  } else if (const TdxTableCell* cell = FSelectedCells->FirstSelectedCell()) {
    refers = cell == ACell || refersTo(cell->Row());
  }
  if (!refers) return;
  // Not a setting of the cells for the bounds: bounds set before still want the cells found.
  SetSelectedCellsCore(
      std::make_unique<TdxStartSelectedCellInTable>(nullptr, FSelectedCells->OriginalStartLogPosition()));
  FSelectedCellsDropped = true;
}

TdxTableCell* TdxSelection::CellAt(int32_t ALogPosition) const {
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr || ALogPosition < 0 || ALogPosition > pieceTable->DocumentEndLogPosition())
    return nullptr;
  const int32_t paragraph = pieceTable->FindParagraphIndex(ALogPosition);
  return paragraph < 0 ? nullptr : pieceTable->TableCellsManager()->GetCell(paragraph);
}

void TdxSelection::SetStartCell(int32_t ALogPosition) {
  TCellsUpdate update(*this);
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr) return;
  SetSelectedCells(TdxTableStructureBySelectionCalculator(pieceTable).SetStartCell(ALogPosition));
}

bool TdxSelection::FirstCellIsParentCellForSecondCellsTable(const TdxTableCell* AFirstCell,
                                                            const TdxTableCell* ASecondCell) {
  if (AFirstCell == nullptr || ASecondCell == nullptr) return false;
  for (const TdxTableCell* parent = ASecondCell->Table()->ParentCell(); parent != nullptr;
       parent = parent->Table()->ParentCell())
    if (parent == AFirstCell) return true;
  return false;
}

bool TdxSelection::FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(
    TdxTableCell* AFirstCell, TdxTableCell* ASecondCell) {
  if (AFirstCell == nullptr || ASecondCell == nullptr) return false;
  const int32_t level = std::min(AFirstCell->Table()->NestedLevel(), ASecondCell->Table()->NestedLevel());
  TdxTableCell* first = LiftToLevel(AFirstCell, level);
  TdxTableCell* second = LiftToLevel(ASecondCell, level);
  if (first == second) return false;
  while (first != nullptr && second != nullptr) {
    if (first->Table() == second->Table()) return true;
    first = first->Table()->ParentCell();
    second = second->Table()->ParentCell();
  }
  return false;
}

bool TdxSelection::IsWholeSelectionInOneTable() const {
  SynchronizeSelectedCellsWhenRead();
  const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(FSelectedCells.get());
  return cells != nullptr && cells->IsNotEmpty();
}

std::vector<TdxTableRow*> TdxSelection::GetSelectedTableRows() const {
  SynchronizeSelectedCellsWhenRead();
  const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(FSelectedCells.get());
  return cells != nullptr ? cells->GetSelectedTableRows() : std::vector<TdxTableRow*>{};
}

void TdxSelection::UpdateTableSelectionStart(int32_t ALogPosition) {
  TCellsUpdate update(*this);
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  TdxTableCell* first = FSelectedCells ? FSelectedCells->FirstSelectedCell() : nullptr;
  if (pieceTable == nullptr || first == nullptr) return;
  TdxTableCell* found = CellAt(ALogPosition);
  const bool forward = Start() < End();
  const auto moveToRowOf = [&](TdxTableCell* ACell) {
    if (ACell == nullptr) return;
    TdxTableRow* row = ACell->Row();
    SetStart(forward ? CellStart(*row->FirstCell()) : CellEnd(*row->LastCell()) + 1);
  };
  TdxTableCellsManager& manager = *pieceTable->TableCellsManager();
  if (found == nullptr || FirstCellIsParentCellForSecondCellsTable(found, first)) {
    const int32_t level = found != nullptr ? found->Table()->NestedLevel() + 1 : 0;
    moveToRowOf(manager.GetCellByNestingLevel(first->StartParagraphIndex(), level));
    return;
  }
  TdxTableCell* topFirst = manager.GetCellByNestingLevel(first->StartParagraphIndex(), 0);
  TdxTableCell* topFound = manager.GetCellByNestingLevel(found->StartParagraphIndex(), 0);
  if (topFirst != nullptr && topFound != nullptr && topFirst->Table() != topFound->Table())
    moveToRowOf(topFirst);
}

void TdxSelection::MoveEndToRowBoundary(TdxTableCell* ACell, int32_t ANestingLevel, bool ABackward) {
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr || ACell == nullptr) return;
  TdxTableCell* cell =
      pieceTable->TableCellsManager()->GetCellByNestingLevel(ACell->StartParagraphIndex(), ANestingLevel);
  if (cell == nullptr) return;
  // Cells that only continue a merge from above hold nothing of the row: the boundary skips them.
  const TdxTableCellCollection& cells = *cell->Row()->Cells();
  int32_t firstIndex = 0;
  int32_t lastIndex = cells.Count() - 1;
  while (firstIndex < lastIndex && cells.Items(firstIndex)->VerticalMerging() == TdxMergingState::Continue)
    ++firstIndex;
  while (lastIndex > firstIndex && cells.Items(lastIndex)->VerticalMerging() == TdxMergingState::Continue)
    --lastIndex;
  SetEnd(ABackward ? CellStart(*cells.Items(firstIndex)) : CellEnd(*cells.Items(lastIndex)) + 1);
}

void TdxSelection::UpdateTableSelectionEnd(int32_t ALogPosition, bool AConsiderCellStart) {
  TCellsUpdate update(*this);
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr) return;
  if (!FSelectedCells) SetSelectedCells(nullptr);
  TdxTableCell* first = FSelectedCells->FirstSelectedCell();
  const int32_t p = ALogPosition;
  // 1. The anchor: where the selection started when that lies in the first selected cell. The
  // first item cannot tell it once cells of several rows were selected: moving the end back
  // over them takes the items it crosses away.
  int32_t anchor = FItems.First()->Start();
  if (first != nullptr) {
    const int32_t original = FSelectedCells->OriginalStartLogPosition();
    if (original >= CellStart(*first) && original <= CellEnd(*first) + 1)
      anchor = original;
    else if (FSelectedCells->SelectedOnlyOneCell() && p < anchor && anchor == CellEnd(*first) + 1)
      anchor = anchor - 1;
  }
  const bool forward = p > anchor;
  // 2. The end cell.
  TdxTableCell* endCell = nullptr;
  if (p == anchor) {
    endCell = first;
  } else {
    TdxTableCell* cell = CellAt(p);
    if (cell == nullptr && forward) {
      const int32_t paragraph = pieceTable->FindParagraphIndex(p);
      if (paragraph > 0 && pieceTable->Paragraphs()->GetItem(paragraph)->LogPosition() == p)
        cell = pieceTable->TableCellsManager()->GetCell(paragraph - 1);
    }
    if (cell != nullptr && cell == first) {
      endCell = cell;
    } else if (cell != nullptr) {
      const auto* collection = dynamic_cast<const TdxSelectedCellsCollection*>(FSelectedCells.get());
      TdxTableCell* last =
          collection != nullptr && collection->Last() != nullptr ? collection->Last()->EndCell() : first;
      if (last == nullptr || (last != cell && last->GetStartColumnIndexConsiderRowGrid() ==
                                                  cell->GetStartColumnIndexConsiderRowGrid())) {
        endCell = cell;
      } else {
        const int32_t far = std::max(anchor, p);
        const bool startsBeyond = AConsiderCellStart ? CellStart(*cell) > far : CellStart(*cell) >= far;
        const bool uncovered =
            cell == last && !(std::min(anchor, p) <= CellStart(*cell) && far >= CellEnd(*cell) + 1);
        if (startsBeyond || uncovered) {
          TdxTableCellsManager& manager = *pieceTable->TableCellsManager();
          const int32_t neighbourParagraph =
              forward ? cell->StartParagraphIndex() - 1 : cell->EndParagraphIndex() + 1;
          if (neighbourParagraph >= 0 && neighbourParagraph < pieceTable->Paragraphs()->Count())
            if (TdxTableCell* neighbour = manager.GetCell(neighbourParagraph)) cell = neighbour;
        }
        if (cell->Row() == last->Row()) {
          endCell = cell;
        } else {
          const int32_t lastColumn = last->GetStartColumnIndexConsiderRowGrid();
          const int32_t cellColumn = cell->GetStartColumnIndexConsiderRowGrid();
          const int32_t column =
              forward ? std::max(lastColumn, cellColumn) : std::min(lastColumn, cellColumn);
          TdxTableCell* inRow =
              TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(cell->Row(), column);
          endCell = inRow != nullptr ? inRow : cell;
        }
      }
    }
  }
  // 3. Back inside the start cell: a text selection within it.
  if (endCell != nullptr && endCell == first) {
    const int32_t outside = CellEnd(*first) + 1;
    const int32_t end = End();
    if (!(std::min(anchor, end) <= outside && outside <= std::max(anchor, end))) {
      SetSelectedCells(
          std::make_unique<TdxSelectedCellsCollection>(first, FSelectedCells->OriginalStartLogPosition()));
      SetStart(anchor);
      ClearSelectionInTable();
      return;
    }
  }
  // 4. Outside every cell, or out into a parent cell of the start's table.
  if (endCell == nullptr || FirstCellIsParentCellForSecondCellsTable(endCell, first)) {
    if (dynamic_cast<TdxSelectedCellsCollection*>(FSelectedCells.get()) != nullptr)
      SetSelectedCells(std::make_unique<TdxStartSelectedCellInTable>(*FSelectedCells));
    return;
  }
  // 5. Whether the end just came into a table from outside.
  const bool enteredTable =
      CellAt(End()) != nullptr && End() > 0 && CellAt(End() - 1) == nullptr && IsSelectionChanged();
  // 6. From outside (or from a parent cell) into a table: whole rows.
  if (!FSelectedCells->IsNotEmpty() || FirstCellIsParentCellForSecondCellsTable(first, endCell)) {
    SetSelectedCells(std::make_unique<TdxStartSelectedCellInTable>(*FSelectedCells));
    if (!enteredTable)
      MoveEndToRowBoundary(endCell, first != nullptr ? first->Table()->NestedLevel() + 1 : 0, p < Start());
    return;
  }
  // 7. Cells of different tables: their common table, when they have one.
  if (first->Table() != endCell->Table()) {
    if (!FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(first, endCell)) {
      SetSelectedCells(std::make_unique<TdxStartSelectedCellInTable>(*FSelectedCells));
      if (!enteredTable) MoveEndToRowBoundary(endCell, 0, p < Start());
      return;
    }
    const int32_t level = std::min(first->Table()->NestedLevel(), endCell->Table()->NestedLevel());
    TdxTableCell* start = LiftToLevel(first, level);
    TdxTableCell* end = LiftToLevel(endCell, level);
    while (start != nullptr && end != nullptr && start->Table() != end->Table()) {
      start = start->Table()->ParentCell();
      end = end->Table()->ParentCell();
    }
    if (start == nullptr || end == nullptr) return;
    ManuallySetTableSelectionStructureAndChangeSelection(start, end);
    return;
  }
  // 8. Both in one table.
  ManuallySetTableSelectionStructureAndChangeSelection(first, endCell);
}

void TdxSelection::ManuallySetTableSelectionStructureAndChangeSelection(TdxTableCell* AStartCell,
                                                                        TdxTableCell* AEndCell,
                                                                        bool AIsColumnSelected) {
  TCellsUpdate update(*this);
  TdxPieceTable* pieceTable = FullPieceTable(PieceTable());
  if (pieceTable == nullptr || AStartCell == nullptr || AEndCell == nullptr) return;
  std::unique_ptr<TdxSelectedCellsCollection> cells =
      TdxTableStructureBySelectionCalculator(pieceTable).Calculate(AStartCell, AEndCell, AIsColumnSelected);
  if (FSelectedCells) cells->SetOriginalStartLogPosition(FSelectedCells->OriginalStartLogPosition());
  ChangeSelectionFromCells(*cells);
  SetSelectedCells(std::move(cells));
}

void TdxSelection::ChangeSelectionFromCells(const TdxSelectedCellsCollection& ACells) {
  if (ACells.RowsCount() == 0) return;
  BeginUpdate();
  ClearSelectionInTable();
  const TdxSelectedCellsIntervalInRow& firstRow = *ACells.First();
  const TdxSelectedCellsIntervalInRow& lastRow = *ACells.Last();
  const bool forward =
      (ACells.SelectedOnlyOneCell() && End() >= Start()) ||
      firstRow.Row()->IndexInTable() < lastRow.Row()->IndexInTable() ||
      (firstRow.Row() == lastRow.Row() && firstRow.EndCellIndex() >= firstRow.StartCellIndex());
  for (int32_t i = 0; i < ACells.RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow& row = *ACells.GetItem(i);
    if (row.StartCell() == nullptr || row.EndCell() == nullptr) continue;
    if (i > 0) AddSelection(CreateSelectionItem(PieceTable()));
    TdxSelectionItem& item = *ActiveSelection();
    item.SetIsSelectionInTable(true);
    item.SetGeneration(FSelectionGeneration);
    if (forward) {
      item.SetStart(CellStart(*row.StartCell()));
      item.SetEnd(CellEnd(*row.EndCell()) + 1);
    } else {
      item.SetStart(CellEnd(*row.StartCell()) + 1);
      item.SetEnd(CellStart(*row.EndCell()));
    }
  }
  RemoveIntersectedSelectionItems(ACells.RowsCount());
  EndUpdate();
}
