/*
 * Presents the pieces of a table row (the gap before the first cell, each cell, and the gap after
 * the last one) through one interface for spans, widths and positions. GetNextElement walks them
 * from left to right, while GetVerticalSpanElements gathers the pieces that have to change
 * together across rows. The accessors keep no copies of spans or widths, so a setter takes effect
 * on the row or cell at once. Model columns and layout columns are separate numberings and must
 * not be mixed. The two Find functions go the other way, from a border's column to the piece that
 * ends there.
 */
#include "richedit/commands/TableElementAccessor.h"

#include <algorithm>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

// The span decides the type: span 0 with 300 units stores Nil and 0, while span 2 with -15 units
// stores 1 model unit, so a piece that occupies columns keeps a positive width.
void SetWidthUnit(TdxWidthUnit& AWidth, int32_t ASpan, int32_t AModelUnits) {
  if (ASpan <= 0) {
    AWidth.SetType(TdxWidthUnitType::Nil);
    AWidth.SetValue(0);
  } else {
    AWidth.SetType(TdxWidthUnitType::ModelUnits);
    AWidth.SetValue(std::max(1, AModelUnits));
  }
}

}  // namespace

// A width of another type reads as 0, so 0 means that no width in model units is set, not that the
// piece is narrow.
int32_t TdxTableElementAccessorBase::ModelWidth() const {
  const TdxWidthUnit& width = PreferredWidth();
  return width.Type() == TdxWidthUnitType::ModelUnits ? width.Value() : 0;
}

// TdxTableCellAccessor

TdxTableRow* TdxTableCellAccessor::Row() const { return FCell->Row(); }

int32_t TdxTableCellAccessor::LayoutColumnSpan() const { return FCell->LayoutProperties()->ColumnSpan(); }

int32_t TdxTableCellAccessor::ModelColumnSpan() const { return FCell->ColumnSpan(); }

void TdxTableCellAccessor::SetModelColumnSpan(int32_t AValue) { FCell->Properties()->SetColumnSpan(AValue); }

const TdxWidthUnit& TdxTableCellAccessor::PreferredWidth() const { return FCell->PreferredWidth(); }

void TdxTableCellAccessor::SetPreferredWidth(int32_t AModelUnits) {
  // The span is read at this moment. When both change, call SetModelColumnSpan first, or the old
  // span decides between Nil and model units.
  SetWidthUnit(*FCell->Properties()->PreferredWidth(), ModelColumnSpan(), AModelUnits);
}

int32_t TdxTableCellAccessor::GetStartColumnIndex() const {
  return FCell->GetStartColumnIndexConsiderRowGrid();
}

int32_t TdxTableCellAccessor::GetLayoutStartColumnIndex() const {
  return TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(FCell, true);
}

// The last cell is followed by the after-gap even when that gap spans no columns, so the result is
// not null but may have a span of 0.
std::unique_ptr<TdxTableElementAccessorBase> TdxTableCellAccessor::GetNextElement() const {
  if (TdxTableCell* next = FCell->NextCellInRow()) return std::make_unique<TdxTableCellAccessor>(next);
  return std::make_unique<TdxTableRowAfterAccessor>(FCell->Row());
}

std::vector<std::unique_ptr<TdxTableElementAccessorBase>> TdxTableCellAccessor::GetVerticalSpanElements()
    const {
  // The whole merge the cell is part of, from the cell that starts it: a cell continuing a merge
  // moves with the cells above it as much as with those below.
  const int32_t start = GetStartColumnIndex();
  TdxTableCell* head = FCell;
  // For a merge over rows 1 to 3, a call on the cell in row 3 climbs through row 2 and stops at
  // row 1, whose cell starts the merge. Each lookup uses this cell's own start column in model
  // columns.
  while (head->VerticalMerging() == TdxMergingState::Continue) {
    TdxTableRow* above = head->Row()->Previous();
    TdxTableCell* cell =
        above ? TdxTableCellVerticalBorderCalculator::GetCellByStartColumnIndex(above, start, false)
              : nullptr;
    // With no matching merged cell above, the topmost cell reached serves as the head.
    if (cell == nullptr || cell->VerticalMerging() == TdxMergingState::None) break;
    head = cell;
  }
  std::vector<std::unique_ptr<TdxTableElementAccessorBase>> result;
  const std::unique_ptr<TdxTableCellList> cells =
      TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(head, start, false);
  for (TdxTableCell* cell : *cells) result.push_back(std::make_unique<TdxTableCellAccessor>(cell));
  // Callers can rely on this element being in the result: if the span taken from the head misses
  // it, a copy goes in front. Equals is needed because every accessor here is a new object.
  if (std::none_of(result.begin(), result.end(), [&](const auto& AItem) { return AItem->Equals(*this); }))
    result.insert(result.begin(), Clone());
  return result;
}

int32_t TdxTableCellAccessor::GetMinContentWidth() const {
  return FCell->LayoutProperties()->ContentWidthsInfo().FMinWidth;
}

bool TdxTableCellAccessor::Equals(const TdxTableElementAccessorBase& AOther) const {
  const auto* other = dynamic_cast<const TdxTableCellAccessor*>(&AOther);
  return other != nullptr && other->FCell == FCell;
}

// Row accessors

std::vector<std::unique_ptr<TdxTableElementAccessorBase>> TdxTableRowAccessorBase::GetVerticalSpanElements()
    const {
  // A gap takes no part in vertical merges, so its span is itself alone.
  std::vector<std::unique_ptr<TdxTableElementAccessorBase>> result;
  result.push_back(Clone());
  return result;
}

void TdxTableRowAccessorBase::SetWidth(TdxWidthUnit& AWidth, int32_t ASpan, int32_t AModelUnits) {
  SetWidthUnit(AWidth, ASpan, AModelUnits);
}

int32_t TdxTableRowBeforeAccessor::LayoutColumnSpan() const {
  return Row()->LayoutProperties()->GridBefore();
}

int32_t TdxTableRowBeforeAccessor::ModelColumnSpan() const { return Row()->GridBefore(); }

void TdxTableRowBeforeAccessor::SetModelColumnSpan(int32_t AValue) { Row()->SetGridBefore(AValue); }

const TdxWidthUnit& TdxTableRowBeforeAccessor::PreferredWidth() const { return Row()->WidthBefore(); }

void TdxTableRowBeforeAccessor::SetPreferredWidth(int32_t AModelUnits) {
  SetWidth(*Row()->Properties()->WidthBefore(), ModelColumnSpan(), AModelUnits);
}

std::unique_ptr<TdxTableElementAccessorBase> TdxTableRowBeforeAccessor::GetNextElement() const {
  if (TdxTableCell* first = Row()->FirstCell()) return std::make_unique<TdxTableCellAccessor>(first);
  return std::make_unique<TdxTableRowAfterAccessor>(Row());
}

bool TdxTableRowBeforeAccessor::Equals(const TdxTableElementAccessorBase& AOther) const {
  // The type test matters: both gaps of a row share the same Row() and would otherwise compare
  // equal.
  const auto* other = dynamic_cast<const TdxTableRowBeforeAccessor*>(&AOther);
  return other != nullptr && other->Row() == Row();
}

int32_t TdxTableRowAfterAccessor::LayoutColumnSpan() const { return Row()->LayoutProperties()->GridAfter(); }

int32_t TdxTableRowAfterAccessor::ModelColumnSpan() const { return Row()->GridAfter(); }

void TdxTableRowAfterAccessor::SetModelColumnSpan(int32_t AValue) { Row()->SetGridAfter(AValue); }

const TdxWidthUnit& TdxTableRowAfterAccessor::PreferredWidth() const { return Row()->WidthAfter(); }

void TdxTableRowAfterAccessor::SetPreferredWidth(int32_t AModelUnits) {
  SetWidth(*Row()->Properties()->WidthAfter(), ModelColumnSpan(), AModelUnits);
}

int32_t TdxTableRowAfterAccessor::GetStartColumnIndex() const {
  TdxTableCell* last = Row()->LastCell();
  // The gap starts where the last cell ends: a cell at column 4 with span 2 gives 6. In a row
  // without cells it starts right after the before-gap.
  return last ? last->GetStartColumnIndexConsiderRowGrid() + last->ColumnSpan() : Row()->GridBefore();
}

int32_t TdxTableRowAfterAccessor::GetLayoutStartColumnIndex() const {
  TdxTableCell* last = Row()->LastCell();
  return last ? TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(last, true) +
                    last->LayoutProperties()->ColumnSpan()
              : Row()->LayoutProperties()->GridBefore();
}

bool TdxTableRowAfterAccessor::Equals(const TdxTableElementAccessorBase& AOther) const {
  const auto* other = dynamic_cast<const TdxTableRowAfterAccessor*>(&AOther);
  return other != nullptr && other->Row() == Row();
}

// Finding the element at a border

namespace {

// AColumn, AGridBefore and AEndOf must all use the same numbering. With a before-gap of 1 and
// cells spanning 2 and 3, the ends are 1, 3 and 6: column 3 finds the first cell, column 4 finds
// nothing. The after-gap is never returned.
template <typename TEnd>
std::unique_ptr<TdxTableElementAccessorBase> FindElementEndingAt(TdxTableRow* ARow, int32_t AColumn,
                                                                 int32_t AGridBefore, TEnd AEndOf) {
  if (ARow == nullptr) return nullptr;
  if (AGridBefore > 0 && AColumn == AGridBefore) return std::make_unique<TdxTableRowBeforeAccessor>(ARow);
  for (TdxTableCell* cell : *ARow->Cells()) {
    TdxTableCellAccessor accessor(cell);
    const int32_t end = AEndOf(accessor);
    if (end == AColumn) return accessor.Clone();
    // Ends grow from left to right, so no later cell can match.
    if (end > AColumn) break;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<TdxTableElementAccessorBase> FindTableElementEndingAtColumn(TdxTableRow* ARow,
                                                                            int32_t AModelColumn) {
  // The argument is evaluated before the callee's null check, so ARow has to be tested here too.
  return FindElementEndingAt(ARow, AModelColumn, ARow ? ARow->GridBefore() : 0,
                             [](const TdxTableCellAccessor& ACell) { return ACell.GetEndColumnIndex(); });
}

std::unique_ptr<TdxTableElementAccessorBase> FindTableElementEndingAtLayoutColumn(TdxTableRow* ARow,
                                                                                  int32_t ALayoutColumn) {
  return FindElementEndingAt(
      ARow, ALayoutColumn, ARow ? ARow->LayoutProperties()->GridBefore() : 0,
      [](const TdxTableCellAccessor& ACell) { return ACell.GetLayoutEndColumnIndex(); });
}
