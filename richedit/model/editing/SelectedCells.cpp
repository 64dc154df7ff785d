#include "richedit/model/editing/SelectedCells.h"

#include <algorithm>
#include <climits>

#include "platform/core/Math.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

int64_t SelectedCellEndColumn(const TdxTableCell* ACell) {
  return static_cast<int64_t>(ACell->GetStartColumnIndexConsiderRowGrid()) + ACell->ColumnSpan() - 1;
}

}  // namespace

// Row intervals

TdxTable* TdxSelectedCellsIntervalInRow::Table() const { return FRow->Table(); }

TdxTableCell* TdxSelectedCellsIntervalInRow::CellAt(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < FRow->Cells()->Count() ? FRow->Cells()->Items(AIndex) : nullptr;
}

int32_t TdxSelectedCellsIntervalInRow::GetNormalizedColumnSpan() const {
  int64_t span = 0;
  for (int32_t i = NormalizedStartCellIndex(); i <= NormalizedEndCellIndex(); ++i)
    if (const TdxTableCell* cell = CellAt(i)) span += cell->ColumnSpan();
  return static_cast<int32_t>(std::clamp<int64_t>(span, 0, INT32_MAX));
}

bool TdxSelectedCellsIntervalInRow::ContainsCell(const TdxTableCell* ACell) const {
  for (int32_t i = NormalizedStartCellIndex(); i <= NormalizedEndCellIndex(); ++i)
    if (CellAt(i) == ACell && ACell != nullptr) return true;
  return false;
}

// Collection

TdxSelectedCellsCollection::TdxSelectedCellsCollection(const TdxStartSelectedCellInTable& AStart)
    : TdxSelectedTableStructureBase(AStart.OriginalStartLogPosition()) {
  if (AStart.FirstSelectedCell())
    SetFirstSelectedCell(AStart.FirstSelectedCell(), AStart.OriginalStartLogPosition());
}

TdxSelectedCellsCollection::TdxSelectedCellsCollection(TdxTableCell* AFirstSelectedCell,
                                                       int32_t AStartLogPosition)
    : TdxSelectedTableStructureBase(AStartLogPosition) {
  SetFirstSelectedCell(AFirstSelectedCell, AStartLogPosition);
}

TdxTableCell* TdxSelectedCellsCollection::FirstSelectedCell() const {
  return First() ? First()->StartCell() : nullptr;
}

bool TdxSelectedCellsCollection::IsNotEmpty() const {
  if (FItems.empty()) return false;
  for (const auto& item : FItems)
    if (item->StartCell() == nullptr || item->EndCell() == nullptr) return false;
  return true;
}

bool TdxSelectedCellsCollection::SelectedOnlyOneCell() const {
  return FItems.size() == 1 && FItems.front()->NormalizedLength() == 0;
}

void TdxSelectedCellsCollection::SetFirstSelectedCell(TdxTableCell* AStartCell, int32_t APos) {
  FItems.clear();
  if (AStartCell != nullptr) {
    const int32_t index = AStartCell->IndexInRow();
    AddSelectedCells(AStartCell->Row(), index, index);
  }
  SetOriginalStartLogPosition(APos);
}

int32_t TdxSelectedCellsCollection::GetVerticalSpanCellCount(TdxTableCell* ACell) const {
  return static_cast<int32_t>(
      TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(ACell, false)->size());
}

int32_t TdxSelectedCellsCollection::GetCellRowSpan(TdxTableCell* ACell) const {
  switch (ACell->VerticalMerging()) {
    case TdxMergingState::Continue:
      return 0;
    case TdxMergingState::Restart:
      return GetVerticalSpanCellCount(ACell);
    default:
      return 1;
  }
}

void TdxSelectedCellsCollection::AddSelectedCells(TdxTableRow* ARow, int32_t AStartCellIndex,
                                                  int32_t AEndCellIndex) {
  FItems.push_back(std::make_unique<TdxSelectedCellsIntervalInRow>(ARow, AStartCellIndex, AEndCellIndex));
}

void TdxSelectedCellsCollection::Remove(const TdxSelectedCellsIntervalInRow* AInterval) {
  std::erase_if(FItems, [&](const auto& AItem) { return AItem.get() == AInterval; });
}

int32_t TdxSelectedCellsCollection::GetTopRowIndex() const { return FItems.empty() ? -1 : 0; }

int32_t TdxSelectedCellsCollection::GetBottomRowIndex() const { return RowsCount() - 1; }

int32_t TdxSelectedCellsCollection::GetNormalizedTopRowIndex() const {
  if (FItems.empty()) return -1;
  return First()->Row()->IndexInTable() < Last()->Row()->IndexInTable() ? 0 : RowsCount() - 1;
}

int32_t TdxSelectedCellsCollection::GetNormalizedBottomRowIndex() const {
  if (FItems.empty()) return -1;
  return First()->Row()->IndexInTable() < Last()->Row()->IndexInTable() ? RowsCount() - 1 : 0;
}

TdxSelectedCellsIntervalInRow* TdxSelectedCellsCollection::NormalizedFirst() const {
  return FItems.empty() ? nullptr : GetItem(GetNormalizedTopRowIndex());
}

TdxSelectedCellsIntervalInRow* TdxSelectedCellsCollection::NormalizedLast() const {
  return FItems.empty() ? nullptr : GetItem(GetNormalizedBottomRowIndex());
}

TdxTableCell* TdxSelectedCellsCollection::TopLeftCell() const {
  return NormalizedFirst() ? NormalizedFirst()->NormalizedStartCell() : nullptr;
}

int32_t TdxSelectedCellsCollection::GetSelectedRowsCount(int32_t AColumnIndex) const {
  const int32_t top = std::min(GetNormalizedTopRowIndex(), GetNormalizedBottomRowIndex());
  const int32_t bottom = std::max(GetNormalizedTopRowIndex(), GetNormalizedBottomRowIndex());
  int32_t count = 0;
  for (int32_t i = std::max(0, top); i <= bottom; ++i)
    if (TdxTableCell* cell =
            TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(GetItem(i)->Row(), AColumnIndex))
      count += GetCellRowSpan(cell);
  return count;
}

bool TdxSelectedCellsCollection::IsSquare() const {
  if (FItems.empty() || TopLeftCell() == nullptr || NormalizedFirst()->NormalizedEndCell() == nullptr)
    return false;
  const int64_t left = TopLeftCell()->GetStartColumnIndexConsiderRowGrid();
  const int64_t right = SelectedCellEndColumn(NormalizedFirst()->NormalizedEndCell());
  for (const auto& item : FItems) {
    const TdxTableCell* start = item->NormalizedStartCell();
    const TdxTableCell* end = item->NormalizedEndCell();
    if (start == nullptr || end == nullptr || start->GetStartColumnIndexConsiderRowGrid() != left ||
        SelectedCellEndColumn(end) != right)
      return false;
  }
  const int32_t rows = GetSelectedRowsCount(static_cast<int32_t>(left));
  for (int64_t column = left + 1; column <= right; ++column)
    if (GetSelectedRowsCount(static_cast<int32_t>(column)) != rows) return false;
  return true;
}

bool TdxSelectedCellsCollection::IsSelectedEntireTable() const {
  if (FItems.empty()) return false;
  const TdxTable* table = First()->Table();
  const TdxTableCell* first = NormalizedFirst()->NormalizedStartCell();
  const TdxTableCell* last = NormalizedLast()->NormalizedEndCell();
  return first != nullptr && last != nullptr && first == table->FirstRow()->FirstCell() &&
         last == table->LastRow()->LastCell();
}

bool TdxSelectedCellsCollection::IsSelectedEntireTableRows() const {
  if (FItems.empty()) return false;
  for (const auto& item : FItems)
    if (item->NormalizedStartCell() != item->Row()->FirstCell() ||
        item->NormalizedEndCell() != item->Row()->LastCell())
      return false;
  return true;
}

bool TdxSelectedCellsCollection::IsSelectedEntireTableColumns() const {
  const TdxTableCell* first = FirstSelectedCell();
  return !FItems.empty() && first != nullptr && RowsCount() == first->Table()->Rows()->Count();
}

bool TdxSelectedCellsCollection::IsWholeCellSelected(const TdxTableCell* ACell) const {
  if (FItems.empty() || ACell == nullptr || ACell->Table() != First()->Table()) return false;
  if (SelectedOnlyOneCell()) {
    if (First()->StartCell() != ACell) return false;
    const TdxPieceTable& pieceTable = *ACell->PieceTable();
    const TdxSimpleSelection* selection = pieceTable.DocumentModel()->Selection();
    if (selection == nullptr || selection->PieceTable() != &pieceTable) return false;
    const int32_t start = pieceTable.Paragraphs()->GetItem(ACell->StartParagraphIndex())->LogPosition();
    const int32_t end = pieceTable.Paragraphs()->GetItem(ACell->EndParagraphIndex())->EndLogPosition();
    return selection->NormalizedStart() == start && selection->Length() == end - start + 1;
  }
  for (const auto& item : FItems)
    if (item->Row() == ACell->Row()) return item->ContainsCell(ACell);
  return false;
}

std::vector<TdxTableRow*> TdxSelectedCellsCollection::GetSelectedTableRows() const {
  std::vector<TdxTableRow*> rows;
  const int32_t top = std::min(GetTopRowIndex(), GetBottomRowIndex());
  const int32_t bottom = std::max(GetTopRowIndex(), GetBottomRowIndex());
  for (int32_t i = std::max(0, top); i <= bottom; ++i) rows.push_back(GetItem(i)->Row());
  return rows;
}

// Calculator

std::unique_ptr<TdxSelectedTableStructureBase> TdxTableStructureBySelectionCalculator::SetStartCell(
    int32_t ALogPosition) const {
  const int32_t paragraph = FPieceTable->FindParagraphIndex(ALogPosition);
  auto* cell = const_cast<TdxTableCell*>(FPieceTable->GetParagraphTableCell(paragraph));
  if (cell == nullptr) return std::make_unique<TdxStartSelectedCellInTable>(nullptr, ALogPosition);
  return std::make_unique<TdxSelectedCellsCollection>(cell, ALogPosition);
}

std::unique_ptr<TdxSelectedCellsCollection> TdxTableStructureBySelectionCalculator::Calculate(
    TdxTableCell* AStartCell, TdxTableCell* AEndCell, bool AIsColumnSelected) const {
  if (AStartCell == nullptr || AEndCell == nullptr || AStartCell->Table() != AEndCell->Table())
    TdxRichEditExceptions::RaiseInternalError();
  TdxTable* table = AStartCell->Table();
  const int32_t startColumn = AStartCell->GetStartColumnIndexConsiderRowGrid();
  const int32_t endColumn = AEndCell->GetStartColumnIndexConsiderRowGrid();
  const int32_t startRow = AStartCell->RowIndex();
  int32_t endRow = AEndCell->RowIndex();
  // Columns run from the start cell's row down to the last row whatever row the end cell was
  // found in: a short row above may have given it, and the rows would then be walked upwards
  // from the start to the last row, that is not at all.
  const bool forward =
      AIsColumnSelected || (startRow == endRow ? endColumn >= startColumn : endRow >= startRow);
  const int32_t left = std::min(startColumn, endColumn);
  const int64_t anchor = std::max(startColumn, endColumn);
  if (AIsColumnSelected) endRow = table->Rows()->Count() - 1;
  auto result = std::make_unique<TdxSelectedCellsCollection>();
  const TdxTableCell* spanning = forward && !AIsColumnSelected ? AEndCell : AStartCell;
  const int32_t right = platform::SaturateToInt32(anchor + spanning->ColumnSpan() - 1);
  if (forward) {
    for (int32_t r = startRow; r <= endRow; ++r)
      if (!CalculateSelectedCells(*result, table->Rows()->Items(r), true, right, left)) break;
  } else {
    for (int32_t r = startRow; r >= endRow; --r)
      if (!CalculateSelectedCells(*result, table->Rows()->Items(r), false, right, left)) break;
  }
  return result;
}

bool TdxTableStructureBySelectionCalculator::CalculateSelectedCells(TdxSelectedCellsCollection& AResult,
                                                                    TdxTableRow* ARow, bool AForward,
                                                                    int32_t ARightColumnIndex,
                                                                    int32_t ALeftColumnIndex) const {
  const int32_t count = ARow->Cells()->Count();
  if (count == 0) return false;
  int64_t column = ARow->GridBefore();
  int32_t leftIndex = -1, lastIndex = -1;
  for (int32_t i = 0; i < count; ++i) {
    column += ARow->Cells()->Items(i)->ColumnSpan();  // now the cell's end column + 1
    if (leftIndex < 0 && column > ALeftColumnIndex) leftIndex = i;
    if (column > ARightColumnIndex) {
      lastIndex = i;
      break;
    }
  }
  if (leftIndex < 0) return false;
  if (lastIndex < 0) lastIndex = count - 1;
  if (AForward)
    AResult.AddSelectedCells(ARow, leftIndex, lastIndex);
  else
    AResult.AddSelectedCells(ARow, lastIndex, leftIndex);
  return true;
}
