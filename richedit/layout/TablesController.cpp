#include "richedit/layout/TablesController.h"

#include <algorithm>

#include "richedit/layout/RowsController.h"
#include "richedit/model/Column.h"
#include "richedit/model/Row.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorderCalculator.h"
#include "richedit/model/WidthUnit.h"
#include "richedit/model/utils/UnitConverter.h"

TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitRowToColumn(
    int32_t ALastTextRowBottom, TdxColumn* AColumn) {
  if (!AColumn->IsEmpty() && AColumn->Bounds().Bottom < ALastTextRowBottom)
    return TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitFloatingObjectInTableRow(
    int32_t, TdxColumn*) {
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxTablesController::TdxTablesController(TdxPageController* APageController,
                                         TdxRowsController* ARowsController)
    : FPageController(APageController), FRowsController(ARowsController) {
  ResetStates();
}

TdxTablesController::~TdxTablesController() = default;

void TdxTablesController::ResetStates() {
  FStates.clear();
  FStates.push_back(std::make_unique<TdxTablesControllerNoTableState>(this));
}

void TdxTablesController::BeginParagraph(TdxParagraph* AParagraph) { State()->EnsureCurrentCell(AParagraph); }

void TdxTablesController::EndParagraph(TdxRow* ALastRow) {
  for (auto it = FStates.rbegin(); it != FStates.rend(); ++it) (*it)->EndParagraph(ALastRow);
}

void TdxTablesController::UpdateCurrentCellBottom(int32_t ABottom) {
  for (auto& state : FStates) state->UpdateCurrentCellBottom(ABottom);
}

void TdxTablesController::UpdateCurrentCellHeight() {
  for (auto& state : FStates) state->UpdateCurrentCellHeight(FRowsController->CurrentRow());
}

void TdxTablesController::OnCurrentRowFinished() {
  for (auto& state : FStates) state->OnCurrentRowFinished();
}

void TdxTablesController::BeforeMoveRowToNextColumn() {
  for (auto& state : FStates) state->BeforeMoveRowToNextColumn();
}

void TdxTablesController::AfterMoveRowToNextColumn() {
  for (auto& state : FStates) state->AfterMoveRowToNextColumn();
}

TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                                         TdxColumn* AColumn) {
  return State()->CanFitRowToColumn(ALastTextRowBottom, AColumn);
}

TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                                      TdxColumn* AColumn) {
  return State()->CanFitFloatingObjectInTableRow(ABottom, AColumn);
}

void TdxTablesController::LeaveCurrentTableCore() {
  if (IsInsideTable()) ReturnToPrevState();
}

void TdxTablesController::ReturnToPrevState() {
  // The no-table state stays: it is what every notification outside tables reaches.
  if (IsInsideTable()) FStates.pop_back();
}

// Table breaks

void TdxTablesController::AddTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex,
                                        int32_t ABottomBounds) {
  std::vector<TdxBreakPair>& breaks = FTableBreaks[ATable];
  while (!breaks.empty() && breaks.back().Key > ATableViewInfoIndex) breaks.pop_back();
  if (!breaks.empty() && breaks.back().Key == ATableViewInfoIndex)
    breaks.back().Value = ABottomBounds;
  else
    breaks.push_back(TdxBreakPair{ATableViewInfoIndex, ABottomBounds});
}

bool TdxTablesController::GetTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex,
                                        int32_t& ABottomBounds) const {
  ABottomBounds = 0;
  auto found = FTableBreaks.find(ATable);
  if (found == FTableBreaks.end()) return false;
  const std::vector<TdxBreakPair>& breaks = found->second;
  auto pair = std::lower_bound(breaks.begin(), breaks.end(), ATableViewInfoIndex,
                               [](const TdxBreakPair& APair, int32_t AKey) { return APair.Key < AKey; });
  if (pair == breaks.end() || pair->Key != ATableViewInfoIndex) return false;
  ABottomBounds = pair->Value;
  return true;
}

void TdxTablesController::AddInfinityTableBreak(int32_t ATableViewInfoIndex, int32_t ABottomAnchorIndex) {
  FInfinityHeights[ATableViewInfoIndex] = ABottomAnchorIndex;
}

bool TdxTablesController::IsInfinityHeight(int32_t ATableViewInfoIndex, int32_t& ABottomAnchorIndex) const {
  auto found = FInfinityHeights.find(ATableViewInfoIndex);
  if (found == FInfinityHeights.end()) return false;
  ABottomAnchorIndex = found->second;
  return true;
}

void TdxTablesController::RemoveAllTableBreaks() {
  FTableBreaks.clear();
  FInfinityHeights.clear();
}

// TdxTableCellLayoutRules

namespace {

int32_t ModelUnitsOrZero(const TdxWidthUnit& AUnit) {
  return AUnit.Type() == TdxWidthUnitType::ModelUnits ? AUnit.Value() : 0;
}

int32_t SaturateToInt(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, INT32_MIN, INT32_MAX));
}

// A model length from a file may be anything: converted after clamping to 32 bits.
int32_t CellModelToLayout(const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, int64_t AValue) {
  return AConverter.ToLayoutUnits(SaturateToInt(AValue));
}

}  // namespace

TdxTableCellsBounds TdxTableCellLayoutRules::CalculateCellsBounds(const TdxTable& ATable) {
  TdxTableCellsBounds result;
  const TdxTableRowCollection& rows = *ATable.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxTableRow* row = rows.Items(r);
    int64_t column = row->GridBefore();
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell* cell = row->Cells()->Items(c);
      TdxLayoutGridRectangle grid;
      grid.ColumnIndex = SaturateToInt(column);
      grid.ColumnSpan = cell->ColumnSpan();
      grid.RowSpan = 1;
      grid.RowIndex = r;
      result[cell] = grid;
      column += cell->ColumnSpan();
    }
  }
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxTableRow* row = rows.Items(r);
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell* cell = row->Cells()->Items(c);
      TdxLayoutGridRectangle& grid = result[cell];
      if (cell->VerticalMerging() == TdxMergingState::Continue) {
        grid.RowSpan = 0;
      } else if (cell->VerticalMerging() == TdxMergingState::Restart) {
        for (int32_t below = r + 1; below < rows.Count(); ++below) {
          const TdxTableRow* next = rows.Items(below);
          bool continues = false;
          for (int32_t k = 0; k < next->Cells()->Count() && !continues; ++k) {
            const TdxTableCell* other = next->Cells()->Items(k);
            const TdxLayoutGridRectangle& otherGrid = result[other];
            continues = other->VerticalMerging() == TdxMergingState::Continue &&
                        otherGrid.ColumnIndex == grid.ColumnIndex && otherGrid.ColumnSpan == grid.ColumnSpan;
          }
          if (!continues) break;
          ++grid.RowSpan;
        }
      }
    }
  }
  return result;
}

int32_t TdxTableCellLayoutRules::GetActualCellSpacing(const TdxTableRow& ARow) {
  return SaturateToInt(2 * static_cast<int64_t>(ModelUnitsOrZero(ARow.CellSpacing())));
}

int32_t TdxTableCellLayoutRules::GetActualCellTopMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualTopMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellBottomMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualBottomMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellLeftMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualLeftMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellRightMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualRightMargin()) : 0;
}

TRect TdxTableCellLayoutRules::CalculateCellBounds(
    const TdxTableCell& ACell, const TdxLayoutGridRectangle& AGridBounds,
    const TdxTableCellVerticalAnchor& ARowStartAnchor,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const TdxTableBorderCalculator borders;
  TRect result = AGridBounds.Bounds;
  const int64_t top = static_cast<int64_t>(ARowStartAnchor.VerticalPosition()) +
                      ARowStartAnchor.BottomTextIndent() -
                      CellModelToLayout(AConverter, GetActualCellTopMargin(&ACell)) -
                      CellModelToLayout(AConverter, borders.GetActualWidth(&ACell.GetActualTopCellBorder()));
  const int32_t height = result.Height();
  result.Top = SaturateToInt(top);
  result.Bottom = SaturateToInt(top + height);
  const TdxWidthUnit& spacing = ACell.Row()->CellSpacing();
  if (spacing.Type() == TdxWidthUnitType::ModelUnits && spacing.Value() > 0) {
    const int64_t leftBorder = borders.GetActualWidth(&ACell.GetActualLeftCellBorder());
    const int64_t rightBorder = borders.GetActualWidth(&ACell.GetActualRightCellBorder());
    int32_t left = CellModelToLayout(AConverter, 2 * static_cast<int64_t>(spacing.Value()) + leftBorder / 2);
    int32_t right =
        CellModelToLayout(AConverter, 2 * static_cast<int64_t>(spacing.Value()) + rightBorder / 2);
    // Inside the row two neighbours share the spacing; at the row's edges a cell takes it whole.
    if (AGridBounds.ColumnIndex != 0) left /= 2;
    const TdxTableRow& row = *ACell.Row();
    const bool endsRow = ACell.IsLastCellInRow() && row.GridAfter() == 0;
    if (!endsRow) right /= 2;
    const int32_t oldRight = result.Right;
    result.Left = SaturateToInt(static_cast<int64_t>(result.Left) + left);
    result.Right = SaturateToInt(static_cast<int64_t>(oldRight) - right);
    if (result.Right < result.Left) result.Right = SaturateToInt(static_cast<int64_t>(result.Left) + 1);
  }
  return result;
}

TRect TdxTableCellLayoutRules::CalculateTextBounds(
    const TdxTableCell& ACell, const TRect& ACellBounds,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const TdxTableBorderCalculator borders;
  const int64_t leftInset = std::max<int64_t>(borders.GetActualWidth(&ACell.GetActualLeftCellBorder()) / 2,
                                              GetActualCellLeftMargin(&ACell));
  const int64_t rightInset = std::max<int64_t>(borders.GetActualWidth(&ACell.GetActualRightCellBorder()) / 2,
                                               GetActualCellRightMargin(&ACell));
  const int32_t left = CellModelToLayout(AConverter, leftInset);
  const int32_t width =
      std::max<int32_t>(SaturateToInt(static_cast<int64_t>(ACellBounds.Width()) -
                                      CellModelToLayout(AConverter, leftInset + rightInset)),
                        0);
  const int32_t top = CellModelToLayout(
      AConverter, static_cast<int64_t>(borders.GetActualWidth(&ACell.GetActualTopCellBorder())) +
                      GetActualCellTopMargin(&ACell));
  return TRect{left, top, SaturateToInt(static_cast<int64_t>(left) + width),
               SaturateToInt(static_cast<int64_t>(top) + ACellBounds.Height())};
}

int32_t TdxTableCellLayoutRules::CalculateCellBottom(
    const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop, int32_t ACurrentCellBottom,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, bool& AExact) {
  AExact = false;
  int64_t bottom = static_cast<int64_t>(ACurrentCellBottom) +
                   CellModelToLayout(AConverter, GetActualCellBottomMargin(&ACell));
  const TdxHeightUnit& height = ACell.Row()->Height();
  if (ARowSpan == 1 && height.Type() != TdxHeightUnitType::Auto) {
    const int32_t value = CellModelToLayout(AConverter, height.Value());
    if (height.Type() == TdxHeightUnitType::Minimum) {
      if (bottom - ACurrentCellTop < value) bottom = static_cast<int64_t>(ACurrentCellTop) + value;
    } else {
      bottom = static_cast<int64_t>(ACurrentCellTop) + value;
      AExact = true;
    }
  }
  return SaturateToInt(bottom);
}

void TdxTableCellLayoutRules::FinishCell(
    TdxTableViewInfoManager& AManager, const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop,
    int32_t ACurrentCellBottom, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
    const std::function<std::unique_ptr<TdxTableCellVerticalAnchor>(int32_t, int32_t)>& ACreateAnchor,
    int32_t& ANewCellBottom) {
  bool exact = false;
  int32_t bottom =
      CalculateCellBottom(ACell, ARowSpan, ACurrentCellTop, ACurrentCellBottom, AConverter, exact);
  const int32_t margin = CellModelToLayout(AConverter, GetActualCellBottomMargin(&ACell));
  const int32_t separator = TdxTableViewInfoManager::GetBottomCellRowSeparatorIndex(&ACell, ARowSpan);
  std::unique_ptr<TdxTableCellVerticalAnchor> anchor;
  if (const TdxTableCellVerticalAnchor* existing = AManager.GetBottomCellAnchor(&ACell, ARowSpan)) {
    if (!exact && existing->TopTextIndent() < margin)
      bottom =
          std::max<int32_t>(bottom, SaturateToInt(static_cast<int64_t>(margin) +
                                                  existing->VerticalPosition() - existing->TopTextIndent()));
    // The lower of the two lines, with the borders and bottom indent already found for it.
    anchor = std::make_unique<TdxTableCellVerticalAnchor>(
        std::max(existing->VerticalPosition(), bottom), existing->BottomTextIndent(),
        TdxHorizontalCellBordersInfoList::Clone(existing->CellBorders()));
    anchor->SetTopTextIndent(margin);
  } else {
    anchor = ACreateAnchor(separator, bottom);
    anchor->SetTopTextIndent(margin);
    auto stored = std::make_unique<TdxTableCellVerticalAnchor>(
        anchor->VerticalPosition(), anchor->BottomTextIndent(),
        TdxHorizontalCellBordersInfoList::Clone(anchor->CellBorders()));
    stored->SetTopTextIndent(margin);
    AManager.SetRowSeparator(separator, std::move(stored));
  }
  AManager.SetRowSeparatorForCurrentTableViewInfo(separator, std::move(anchor));
  ANewCellBottom = bottom;
}

int32_t TdxTableCellLayoutRules::GetRowAlignmentOffset(TdxRichEditTableRowAlignment AAlignment,
                                                       int32_t AMaxTableWidth, int32_t ATableRight,
                                                       bool ASimpleView, int32_t ATopLevelLeftMargin) {
  switch (AAlignment) {
    case TdxRichEditTableRowAlignment::Center: {
      const int32_t offset = SaturateToInt((static_cast<int64_t>(AMaxTableWidth) - ATableRight) / 2);
      return ASimpleView && offset < 0 ? 0 : offset;
    }
    case TdxRichEditTableRowAlignment::Right:
      return SaturateToInt(static_cast<int64_t>(AMaxTableWidth) + ATopLevelLeftMargin - ATableRight);
    default:
      return 0;
  }
}

int32_t TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(const TdxTableCell& ACurrentCell,
                                                               const TdxTableCellsBounds& ABounds) {
  const TdxTable& table = *ACurrentCell.Table();
  int32_t result = ACurrentCell.RowIndex();
  for (;;) {
    int32_t lowest = result;
    const TdxTableRow* row = table.Rows()->Items(result);
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell* cell = row->Cells()->Items(c);
      if (cell == &ACurrentCell || cell->VerticalMerging() != TdxMergingState::Continue) continue;
      auto grid = ABounds.find(cell);
      if (grid == ABounds.end()) continue;
      // Up to the row whose cell at the same columns starts the merge (or the first row).
      int32_t start = result;
      while (start > 0) {
        const TdxTableRow* above = table.Rows()->Items(start - 1);
        const TdxTableCell* match = nullptr;
        for (int32_t k = 0; k < above->Cells()->Count() && !match; ++k) {
          auto candidate = ABounds.find(above->Cells()->Items(k));
          if (candidate != ABounds.end() && candidate->second.ColumnIndex == grid->second.ColumnIndex)
            match = above->Cells()->Items(k);
        }
        if (!match) break;
        --start;
        if (match->VerticalMerging() != TdxMergingState::Continue) break;
      }
      lowest = std::min(lowest, start);
    }
    if (lowest == result) return result;
    result = lowest;
  }
}

TdxTableCell* TdxTableCellLayoutRules::GetRestartCell(const TdxTableRow& ARow) {
  for (int32_t c = 0; c < ARow.Cells()->Count(); ++c)
    if (ARow.Cells()->Items(c)->VerticalMerging() != TdxMergingState::Continue) return ARow.Cells()->Items(c);
  return ARow.FirstCell();
}
