// The repairs of a table that a reader or an edit left with rows that disagree.

#include <algorithm>
#include <cstdint>

#include "richedit/model/Table.h"

namespace table_normalization_detail {

TdxTableCell* CellAtColumn(const TdxTable& ATable, TdxTableRow* ARow, int32_t AColumn) {
  return ARow == nullptr ? nullptr : ATable.GetCell(ARow, AColumn);
}

bool IsMerged(const TdxTableCell* ACell) {
  return ACell != nullptr && ACell->VerticalMerging() != TdxMergingState::None;
}

bool IsContinue(const TdxTableCell* ACell) {
  return ACell != nullptr && ACell->VerticalMerging() == TdxMergingState::Continue;
}

}  // namespace table_normalization_detail

void TdxTable::Normalize() {
  using namespace table_normalization_detail;
  const int32_t rowCount = FRows->Count();
  if (rowCount == 0) return;
  if (rowCount == 1) {
    for (TdxTableCell* cell : *FirstRow()->Cells())
      if (cell->VerticalMerging() == TdxMergingState::Continue)
        cell->SetVerticalMerging(TdxMergingState::None);
  } else {
    for (int32_t r = 0; r + 1 < rowCount; ++r) {
      TdxTableRow* row = FRows->Items(r);
      TdxTableRow* next = FRows->Items(r + 1);
      TdxTableRow* previous = r > 0 ? FRows->Items(r - 1) : nullptr;
      for (TdxTableCell* cell : *row->Cells()) {
        const TdxMergingState state = cell->VerticalMerging();
        if (state == TdxMergingState::None) continue;
        const int32_t column = cell->GetStartColumnIndexConsiderRowGrid();
        const bool continuedBelow =
            next->Cells()->Count() > 0 && IsContinue(CellAtColumn(*this, next, column));
        if (state == TdxMergingState::Restart) {
          if (!continuedBelow) cell->SetVerticalMerging(TdxMergingState::None);
        } else if (previous == nullptr) {
          cell->SetVerticalMerging(TdxMergingState::None);
        } else if (!IsMerged(previous->Cells()->Count() > 0 ? CellAtColumn(*this, previous, column)
                                                            : nullptr)) {
          cell->SetVerticalMerging(continuedBelow ? TdxMergingState::Restart : TdxMergingState::None);
        }
      }
    }
  }
  for (TdxTableCell* cell : *LastRow()->Cells())
    if (cell->VerticalMerging() == TdxMergingState::Restart) cell->SetVerticalMerging(TdxMergingState::None);
}

void TdxTable::NormalizeTableGrid() {
  const auto lastColumn = [](const TdxTableRow& ARow) {
    int64_t end = static_cast<int64_t>(ARow.GridBefore()) - 1;
    for (const TdxTableCell* cell : *ARow.Cells()) end += cell->ColumnSpan();
    return end;
  };
  int64_t widest = INT64_MIN;
  for (const TdxTableRow* row : *FRows) widest = std::max(widest, lastColumn(*row) + row->GridAfter());
  for (TdxTableRow* row : *FRows) {
    const int64_t end = lastColumn(*row);
    if (end + row->GridAfter() == widest) continue;
    row->SetGridAfter(static_cast<int32_t>(std::clamp<int64_t>(widest - end, 0, INT32_MAX)));
  }
}
