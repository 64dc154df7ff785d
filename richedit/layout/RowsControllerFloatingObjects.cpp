// The rows controller's part in placing floating objects: when the box formatter meets an
// anchor, the object is positioned on the page being built, registered so that the text flows
// around it, and, when it covers text laid out already, formatting is sent back to where that
// text starts.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "richedit/layout/ColumnController.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TableViewInfo.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/FloatingObject.h"
#include "richedit/model/FloatingObjectProperties.h"
#include "richedit/model/Page.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/PageLayoutBoxes.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableViewInfo.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/VisibleTextFilter.h"

namespace detail_rows_controller_floating {

TdxPageController* PageControllerOf(TdxCustomColumnController* AColumnController) {
  if (!AColumnController || !AColumnController->PageAreaController()) return nullptr;
  return AColumnController->PageAreaController()->PageController();
}

TdxFloatingObjectAnchorRun* AnchorRunAt(TdxPieceTable* APieceTable, int32_t ARunIndex) {
  const TdxTextRunCollection& runs = *APieceTable->Runs();
  if (ARunIndex < 0 || ARunIndex >= runs.Count()) return nullptr;
  return dynamic_cast<TdxFloatingObjectAnchorRun*>(runs.GetItem(ARunIndex));
}

bool Wraps(const TdxFloatingObjectAnchorRun& ARun) {
  return ARun.FloatingObjectProperties()->TextWrapType() != TdxFloatingObjectTextWrapType::None;
}

// The distance from a point to a rectangle, 0 inside it; large values stay exact in 64 bits.
int64_t DistanceTo(const TRect& ABounds, const TPoint& APoint) {
  const int64_t dx = APoint.X < ABounds.Left    ? static_cast<int64_t>(ABounds.Left) - APoint.X
                     : APoint.X > ABounds.Right ? static_cast<int64_t>(APoint.X) - ABounds.Right
                                                : 0;
  const int64_t dy = APoint.Y < ABounds.Top      ? static_cast<int64_t>(ABounds.Top) - APoint.Y
                     : APoint.Y > ABounds.Bottom ? static_cast<int64_t>(APoint.Y) - ABounds.Bottom
                                                 : 0;
  return dx + dy;
}

}  // namespace detail_rows_controller_floating

using detail_rows_controller_floating::AnchorRunAt;
using detail_rows_controller_floating::Wraps;

void TdxRowsController::OnFloatingObjectsLayoutChanged() {
  if (TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController))
    FFloatingObjectsLayout = pages->FloatingObjectsLayout();
}

void TdxRowsController::OnParagraphFramesLayoutChanged() {
  if (TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController))
    FParagraphFramesLayout = pages->ParagraphFramesLayout();
}

void TdxRowsController::RecreateHorizontalPositionController() {
  const int32_t position =
      FHorizontalPositionController ? FHorizontalPositionController->CurrentHorizontalPosition() : 0;
  const bool objects = (FFloatingObjectsLayout && (!FFloatingObjectsLayout->Items().Empty() ||
                                                   !FFloatingObjectsLayout->ForegroundItems().Empty() ||
                                                   !FFloatingObjectsLayout->BackgroundItems().Empty())) ||
                       (FParagraphFramesLayout && !FParagraphFramesLayout->Items().Empty());
  if (objects) {
    if (!dynamic_cast<TdxFloatingObjectsCurrentHorizontalPositionController*>(
            FHorizontalPositionController.get()))
      FHorizontalPositionController =
          std::make_unique<TdxFloatingObjectsCurrentHorizontalPositionController>(this, position);
  } else {
    FHorizontalPositionController = CreateCurrentHorizontalPositionController(position);
  }
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
}

int32_t TdxRowsController::ProcessFloatingObjectAnchor(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                       TdxBoxInfo& ABoxInfo, bool APageEmpty) {
  TdxFloatingObjectAnchorRun* run = AnchorRunAt(FPieceTable, ABoxInfo.StartPos.RunIndex);
  if (!run || !AAnchorBox || !FFloatingObjectsLayout) return 0;
  if (TdxFloatingObjectBox* placed = FFloatingObjectsLayout->GetFloatingObject(run)) {
    if (placed->LockPosition()) return 0;
    placed->SetWasRestart(false);
  }
  {
    TdxFloatingObjectSizeAndPositionController controller(this);
    controller.UpdateFloatingObjectBox(*AAnchorBox);
  }
  if (run->ExcludeFromLayout()) return 0;
  if (!AAnchorBox->FloatingObjectBox())
    AAnchorBox->SetFloatingObjectBox(CreateFloatingObjectBox(AAnchorBox, run));
  if (!Wraps(*run)) return 0;
  const TdxDocumentModelPosition restart = CalculateRestartPositionDueFloatingObject(AAnchorBox);
  if (APageEmpty || !restart.IsValidPosition()) {
    FLastRestartDueToFloatingObjectModelPosition = restart;
    return 2;
  }
  const TdxFormatterPosition& anchor = AAnchorBox->StartPos();
  if (restart.RunIndex() == anchor.RunIndex && restart.GetRunOffset() == anchor.Offset) {
    FLastRestartDueToFloatingObjectModelPosition = restart;
    return 2;
  }
  if (!AddFloatingObjectToLayout(AAnchorBox, ABoxInfo) || !CanRestartDueFloatingObject()) return 2;
  AAnchorBox->FloatingObjectBox()->SetWasRestart(true);
  FRestartModelPosition = restart;
  FLastRestartDueToFloatingObjectModelPosition = restart;
  return 1;
}

bool TdxRowsController::AddFloatingObjectToLayout(TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox,
                                                  TdxBoxInfo& ABoxInfo) {
  TdxFloatingObjectAnchorRun* run = AnchorRunAt(FPieceTable, ABoxInfo.StartPos.RunIndex);
  if (!run || run->ExcludeFromLayout() || !FFloatingObjectsLayout || !AFloatingObjectAnchorBox) return false;
  if (TdxFloatingObjectBox* placed = FFloatingObjectsLayout->GetFloatingObject(run)) {
    if (Wraps(*run)) placed->SetLockPosition(true);
    ApplyExistingFloatingObjectBounds(AFloatingObjectAnchorBox, run, placed);
    return false;
  }
  TdxFloatingObjectBox* box = AFloatingObjectAnchorBox->FloatingObjectBox();
  if (box) {
    ApplyExistingFloatingObjectBounds(AFloatingObjectAnchorBox, run, box);
  } else {
    box = CreateFloatingObjectBox(AFloatingObjectAnchorBox, run);
    AFloatingObjectAnchorBox->SetFloatingObjectBox(box);
  }
  // A box kept from an earlier layout follows its anchor, whose run may have moved since, and
  // forgets the restart that placed it then: only the caller that restarts now sets it again.
  box->SetWasRestart(false);
  box->SetStartPos(AFloatingObjectAnchorBox->StartPos());
  box->SetEndPos(AFloatingObjectAnchorBox->EndPos());
  FFloatingObjectsLayout->Add(run, box);
  UpdateCurrentTableCellBottom(box);
  RecreateHorizontalPositionController();
  if (Wraps(*run)) box->SetLockPosition(true);
  return true;
}

TdxFloatingObjectBox* TdxRowsController::CreateFloatingObjectBox(
    TdxFloatingObjectAnchorBox* AAnchorBox, TdxFloatingObjectAnchorRun* AObjectAnchorRun) {
  auto* box = new TdxFloatingObjectBox();
  box->SetStartPos(AAnchorBox->StartPos());
  box->SetEndPos(AAnchorBox->EndPos());
  ApplyFloatingObjectBoxProperties(box, *AObjectAnchorRun->FloatingObjectProperties());
  AAnchorBox->SetFloatingObjectRun(AObjectAnchorRun);
  ApplyFloatingObjectBoxBounds(box, *AAnchorBox);
  return box;
}

void TdxRowsController::ApplyExistingFloatingObjectBounds(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                          TdxFloatingObjectAnchorRun*,
                                                          TdxFloatingObjectBox* AFloatingObjectBox) {
  if (ShouldChangeExistingFloatingObjectBounds(*AFloatingObjectBox, *AAnchorBox))
    ApplyFloatingObjectBoxBounds(AFloatingObjectBox, *AAnchorBox);
}

bool TdxRowsController::ShouldChangeExistingFloatingObjectBounds(
    const TdxFloatingObjectBox& AFloatingObjectBox, const TdxFloatingObjectAnchorBox& AAnchorBox) {
  return AFloatingObjectBox.ExtendedBounds() != AAnchorBox.ActualBounds();
}

void TdxRowsController::ApplyFloatingObjectBoxProperties(
    TdxFloatingObjectBox* AFloatingObjectBox, const TdxFloatingObjectProperties& AFloatingObjectProperties) {
  AFloatingObjectBox->SetCanPutTextAtLeft(AFloatingObjectProperties.CanPutTextAtLeft());
  AFloatingObjectBox->SetCanPutTextAtRight(AFloatingObjectProperties.CanPutTextAtRight());
  AFloatingObjectBox->SetPutTextAtLargestSide(AFloatingObjectProperties.PutTextAtLargestSide());
  AFloatingObjectBox->SetPieceTable(FPieceTable);
}

void TdxRowsController::ApplyFloatingObjectBoxBounds(TdxFloatingObjectBox* AFloatingObjectBox,
                                                     const TdxFloatingObjectAnchorBox& AAnchorBox) {
  AFloatingObjectBox->SetExtendedBounds(AAnchorBox.ActualBounds());
  AFloatingObjectBox->SetBounds(AAnchorBox.ShapeBounds());
  AFloatingObjectBox->SetContentBounds(AAnchorBox.ContentBounds());
  AFloatingObjectBox->SetActualSizeBounds(AAnchorBox.ActualSizeBounds());
}

void TdxRowsController::UpdateCurrentTableCellBottom(TdxFloatingObjectBox* AFloatingObjectBox) {
  const TdxFloatingObjectAnchorRun* run = AFloatingObjectBox->GetFloatingObjectRun();
  if (run && Wraps(*run))
    FTablesController->UpdateCurrentCellBottom(AFloatingObjectBox->ExtendedBounds().Bottom);
}

// Restart positions.

TdxDocumentModelPosition TdxRowsController::CalculateRestartPositionDueFloatingObject(
    TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox) {
  const TdxFloatingObjectAnchorRun* run = AFloatingObjectAnchorBox->GetFloatingObjectRun(FPieceTable);
  const bool contains = run && FFloatingObjectsLayout && FFloatingObjectsLayout->ContainsRun(run);
  return CalculateRestartPositionDueFloatingObject(
      AFloatingObjectAnchorBox, AFloatingObjectAnchorBox->ActualBounds(), contains,
      TPoint{FHorizontalPositionController->CurrentHorizontalPosition(), FCurrentRow->Bounds().Top});
}

TdxDocumentModelPosition TdxRowsController::CalculateRestartPositionDueFloatingObject(
    TdxBoxBase* ABox, const TRect& ABounds, bool AIsContains, const TPoint& ACurrentPosition) {
  // An object right of and below the position covers nothing laid out so far.
  if (ABounds.Left >= ACurrentPosition.X && ABounds.Top >= ACurrentPosition.Y)
    return TdxDocumentModelPosition::Null();
  TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController);
  TdxPage* page = pages ? pages->LastPage() : nullptr;
  if (!page || page->IsEmpty()) {
    if (AIsContains) return TdxDocumentModelPosition::Null();
    if (FCurrentRow->ProcessingFlags().Contains(TdxRowProcessingFlag::FirstParagraphRow) && FParagraph)
      return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, FParagraph->Index());
    if (FCurrentRow->Boxes().Empty()) return ABox->GetFirstPosition(FPieceTable);
    return FCurrentRow->GetFirstPosition(FPieceTable);
  }
  const TPoint point{std::max(FParagraphLeft, ABounds.Left), ABounds.Top};
  auto* cellColumns = dynamic_cast<TdxTableCellColumnController*>(FColumnController);
  TdxRow* row = nullptr;
  bool lastOfColumn = false;
  if (cellColumns && FCurrentColumn) {
    // Inside a cell only the cell's own rows in its current column can be laid out again.
    const TdxRowCollection& rows = FCurrentColumn->GetOwnRows();
    for (int32_t r = 0; r < rows.Count() && !row; ++r)
      if (rows[r]->Bounds().Bottom > point.Y) row = rows[r];
    if (!row && !rows.Empty()) row = rows.Last();
    if (!row) return AIsContains ? TdxDocumentModelPosition::Null() : ABox->GetFirstPosition(FPieceTable);
    lastOfColumn = row == rows.Last();
  } else {
    TdxColumn* column = nullptr;
    row = FindRowOnLastPage(point, &column);
    if (!row || !column) return TdxDocumentModelPosition::Null();
    lastOfColumn = row == column->Rows().Last();
  }
  if (!lastOfColumn || row->Bounds().Bottom >= ABounds.Top)
    return RestartPositionAtRow(row, cellColumns ? cellColumns->CurrentCell() : nullptr);
  return TdxDocumentModelPosition::Null();
}

TdxTableCell* TdxRowsController::GetHitTestTableCell(const TdxRow* ARow) {
  const TdxTableCellViewInfo* cell = ARow ? ARow->GetCellViewInfo() : nullptr;
  return cell ? cell->Cell() : nullptr;
}

TdxDocumentModelPosition TdxRowsController::RestartPositionAtRow(TdxRow* ARow,
                                                                 const TdxTableCell* ACurrentCell) {
  TdxTableCell* cell = GetHitTestTableCell(ARow);
  const TdxTable* own = ACurrentCell ? ACurrentCell->Table() : nullptr;
  if (!cell || !cell->Table() || cell->Table() == own) return ARow->GetFirstPosition(FPieceTable);
  // A row of another table (one that is complete, above, or nested in this cell): its table is
  // not laid out again, formatting restarts after the outermost such table.
  TdxTable* table = cell->Table();
  while (table->ParentCell() && table->ParentCell()->Table() && table->ParentCell()->Table() != own)
    table = table->ParentCell()->Table();
  const TdxTableRowCollection& rows = *table->Rows();
  const TdxTableCell* last = rows.Count() > 0 ? rows.Items(rows.Count() - 1)->LastCell() : nullptr;
  if (!last) return ARow->GetFirstPosition(FPieceTable);
  const int32_t count = FPieceTable->Paragraphs()->Count();
  const int32_t next =
      std::min(FindVisibleParagraphIndex(std::min(last->EndParagraphIndex() + 1, count - 1)), count - 1);
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, next);
}

TdxRow* TdxRowsController::FindRowOnLastPage(const TPoint& APoint, TdxColumn** AColumn) const {
  using detail_rows_controller_floating::DistanceTo;
  TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController);
  TdxPage* page = pages ? pages->LastPage() : nullptr;
  if (AColumn) *AColumn = nullptr;
  if (!page) return nullptr;
  TdxColumn* best = nullptr;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (int32_t a = 0; a < page->Areas().Count(); ++a) {
    TdxColumnCollection& columns = page->Areas()[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TdxColumn* column = columns[c];
      if (column->Rows().Empty()) continue;
      const int64_t distance = DistanceTo(column->Bounds(), APoint);
      if (distance < bestDistance) {
        best = column;
        bestDistance = distance;
      }
    }
  }
  if (!best) return nullptr;
  if (AColumn) *AColumn = best;
  const TdxRowCollection& rows = best->Rows();
  // Rows go down the column: the first whose bottom lies below the point holds it or is the
  // nearest one under it; past the last row, the last row is the nearest.
  for (int32_t r = 0; r < rows.Count(); ++r)
    if (rows[r]->Bounds().Bottom > APoint.Y) return rows[r];
  return rows.Last();
}

int32_t TdxRowsController::FindVisibleParagraphIndex(int32_t AIndex) const {
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  const int32_t last = paragraphs.Count() - 1;
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  for (int32_t i = AIndex; i < last; ++i) {
    TdxParagraph* paragraph = paragraphs.GetItem(i);
    for (int32_t run = paragraph->FirstRunIndex(); run <= paragraph->LastRunIndex(); ++run)
      if (filter.IsRunVisible(run)) return i;
  }
  return std::max(AIndex, last);
}
