// The rows controller's part in placing floating objects: when the box formatter meets an
// anchor, the object is positioned on the page being built, registered so that the text flows
// around it, and, when it covers text laid out already, formatting is sent back to where that
// text starts.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/MaxWidthCalculator.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/layout/TablesController.h"
#include "richedit/layout/paint/TextBoxContentPrinter.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"

namespace detail_rows_controller_floating {

// Null at either step gives nullptr instead of a crash, so each caller has to test the result
// before it reads a page or a layout from it.
TdxPageController* PageControllerOf(TdxCustomColumnController* AColumnController) {
  if (!AColumnController || !AColumnController->PageAreaController()) return nullptr;
  return AColumnController->PageAreaController()->PageController();
}

// An index outside the run collection and a run of another kind both come back as nullptr. Callers
// therefore test one pointer and need no range check of their own.
TdxFloatingObjectAnchorRun* AnchorRunAt(TdxPieceTable* APieceTable, int32_t ARunIndex) {
  const TdxTextRunCollection& runs = *APieceTable->Runs();
  if (ARunIndex < 0 || ARunIndex >= runs.Count()) return nullptr;
  return dynamic_cast<TdxFloatingObjectAnchorRun*>(runs.GetItem(ARunIndex));
}

// With wrap type None the text runs on as if the object were not there. Such an object is never
// locked, never sends formatting back and never deepens a table cell.
bool Wraps(const TdxFloatingObjectAnchorRun& ARun) {
  return ARun.FloatingObjectProperties()->TextWrapType() != TdxFloatingObjectTextWrapType::None;
}

using platform::SaturateToInt32;

// The measurers of the layout being built, for the layouts of text boxes and frames.
std::shared_ptr<IdxBoxMeasurerProvider> MeasurerProviderOf(TdxCustomColumnController* AColumnController) {
  // The provider of the layout under construction is preferred; without one, the column
  // controller's own measurer is wrapped. That fallback dereferences AColumnController, so the
  // pointer must not be null here even though PageControllerOf accepts null.
  if (TdxPageController* pages = PageControllerOf(AColumnController))
    if (pages->DocumentLayout() && pages->DocumentLayout()->MeasurerProvider())
      return pages->DocumentLayout()->MeasurerProvider();
  return std::make_shared<TdxSingleBoxMeasurerProvider>(AColumnController->Measurer());
}

// Gives the nested layouts of text boxes and frames the page number source of the page being
// built, or nullptr while there is no page yet.
TdxPage* PageNumberSourceOf(TdxCustomColumnController* AColumnController) {
  TdxPageController* pages = PageControllerOf(AColumnController);
  TdxPage* page = pages ? pages->LastPage() : nullptr;
  return page ? page->PageNumberSource() : nullptr;
}

// A layout may be null or may have ended up without a page, area or column. Both text formatters
// skip their final sizing when this returns nullptr.
TdxColumn* FirstColumnOf(TdxDocumentLayout* ALayout) {
  if (!ALayout || ALayout->Pages().Empty()) return nullptr;
  TdxPage* page = ALayout->Pages().First();
  if (page->Areas().Empty() || page->Areas().First()->Columns().Empty()) return nullptr;
  return page->Areas().First()->Columns().First();
}

// Left, top and width stay and only the bottom moves: top 100 with height 50 gives bottom 150. The
// sum is made in 64 bits and then clamped, because a top plus a very large height would overflow
// 32 bits.
TRect WithHeight(const TRect& ARect, int32_t AHeight) {
  return TRect{ARect.Left, ARect.Top, ARect.Left + ARect.Width(),
               SaturateToInt32(static_cast<int64_t>(ARect.Top) + AHeight)};
}

// The right edge comes from the new left plus AWidth, not from the old right edge, so the
// rectangle is resized as well as moved. With left 500, shift 200 and width 400 it becomes 300 to
// 700, whatever its right edge was.
TRect MovedLeft(const TRect& ARect, int32_t AShift, int32_t AWidth) {
  const int32_t left = SaturateToInt32(static_cast<int64_t>(ARect.Left) - AShift);
  return TRect{left, ARect.Top, SaturateToInt32(static_cast<int64_t>(left) + AWidth), ARect.Bottom};
}

// The rows of a laid-out frame, and the boxes in them, move left by AShift.
void MoveRowsLeft(TdxColumn& AColumn, int32_t AShift) {
  // Rows and boxes hold their positions in the same coordinates, so moving a row does not carry
  // its boxes along. Both levels have to be shifted by the same amount or the text would part from
  // its row.
  if (AShift == 0) return;
  TdxRowCollection& rows = AColumn.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    TdxRow* row = rows[r];
    TRect bounds = row->Bounds();
    bounds.Left -= AShift;
    bounds.Right -= AShift;
    row->SetBounds(bounds);
    for (int32_t b = 0; b < row->Boxes().Count(); ++b) {
      TdxBox* box = row->Boxes()[b];
      TRect boxBounds = box->Bounds();
      boxBounds.Left -= AShift;
      boxBounds.Right -= AShift;
      box->SetBounds(boxBounds);
    }
  }
}

}  // namespace detail_rows_controller_floating

using detail_rows_controller_floating::AnchorRunAt;
using detail_rows_controller_floating::Wraps;

std::unique_ptr<TdxFloatingObjectSizeAndPositionController>
TdxRowsController::CreateFloatingObjectSizeAndPositionController() {
  return std::make_unique<TdxFloatingObjectSizeAndPositionController>(this);
}

// Takes over the object list of the page now being built. The pointer is only replaced when a page
// controller can be reached; otherwise the previous list stays in use.
void TdxRowsController::OnFloatingObjectsLayoutChanged() {
  TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController.Get());
  if (!pages) return;
  // The old pointer is kept for the comparison below. The first list ever received, or the same
  // list again, does not rebuild the horizontal position controller.
  TdxFloatingObjectsLayout* old = FFloatingObjectsLayout;
  FFloatingObjectsLayout = pages->FloatingObjectsLayout();
  // Another page's objects (a table cell gone back to an earlier page of its row, or on to a new
  // page): the row flows around these.
  if (old && old != FFloatingObjectsLayout && FHorizontalPositionController && FCurrentRow)
    RecreateHorizontalPositionController();
}

// Unlike the floating objects, a changed frame list does not rebuild the horizontal position
// controller here; that happens when a frame is added to it.
void TdxRowsController::OnParagraphFramesLayoutChanged() {
  if (TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController.Get()))
    FParagraphFramesLayout = pages->ParagraphFramesLayout();
}

// Chooses how text advances in the current row: around objects if the page has any, plainly if
// not. It must run after each change to the object or frame lists, since the choice is made from
// what they contain at this moment.
void TdxRowsController::RecreateHorizontalPositionController() {
  // The horizontal position is read before the controller is replaced, so that a row already
  // partly filled goes on from the same place.
  const int32_t position =
      FHorizontalPositionController ? FHorizontalPositionController->CurrentHorizontalPosition() : 0;
  const bool objects = (FFloatingObjectsLayout && (!FFloatingObjectsLayout->Items().Empty() ||
                                                   !FFloatingObjectsLayout->ForegroundItems().Empty() ||
                                                   !FFloatingObjectsLayout->BackgroundItems().Empty())) ||
                       (FParagraphFramesLayout && !FParagraphFramesLayout->Items().Empty());
  if (objects) {
    // A controller that already flows around objects is kept, and only its remembered row height
    // is dropped. Otherwise the row would count as checked at that height and an object added
    // since would be passed over.
    auto* flow = dynamic_cast<TdxFloatingObjectsCurrentHorizontalPositionController*>(
        FHorizontalPositionController.get());
    if (flow)
      flow->ForgetCheckedRowHeight();
    else
      FHorizontalPositionController =
          std::make_unique<TdxFloatingObjectsCurrentHorizontalPositionController>(this, position);
  } else {
    FHorizontalPositionController = CreateCurrentHorizontalPositionController(position);
  }
  // Done for kept and new controllers alike, so that the free areas of the row are worked out
  // against the current lists before the next box is placed.
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
}

// Returns 0 when there is nothing to do for the text flow, 2 when formatting goes on from here,
// and 1 when it has to go back. FRestartModelPosition is set only on the path that returns 1.
int32_t TdxRowsController::ProcessFloatingObjectAnchor(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                       TdxBoxInfo& ABoxInfo, bool APageEmpty) {
  TdxFloatingObjectAnchorRun* run = AnchorRunAt(FPieceTable, ABoxInfo.StartPos.RunIndex);
  if (!run || !AAnchorBox || !FFloatingObjectsLayout) return 0;
  // After a restart the same anchor is met again. The lock set when the object was registered ends
  // the work here, so the object keeps its place and cannot send formatting back a second time.
  if (TdxFloatingObjectBox* placed = FFloatingObjectsLayout->GetFloatingObject(run)) {
    if (placed->LockPosition()) return 0;
    placed->SetWasRestart(false);
  }
  {
    // The controller writes the calculated rectangles into the anchor box. This has to come before
    // the object's box is created and before the restart is calculated, as both read them.
    std::unique_ptr<TdxFloatingObjectSizeAndPositionController> controller =
        CreateFloatingObjectSizeAndPositionController();
    controller->UpdateFloatingObjectBox(*AAnchorBox);
  }
  if (run->ExcludeFromLayout()) return 0;
  // A box that the anchor still holds from an earlier layout is not replaced.
  // AddFloatingObjectToLayout brings its positions and bounds up to date instead.
  if (!AAnchorBox->FloatingObjectBox())
    AAnchorBox->SetFloatingObjectBox(CreateFloatingObjectBox(AAnchorBox, run));
  if (!Wraps(*run)) return 0;
  const TdxDocumentModelPosition restart = CalculateRestartPositionDueFloatingObject(AAnchorBox);
  // On an empty page no text stands that could be covered, and a null position says the same of a
  // filled one. The position is still recorded, so after this branch the last restart may be an
  // invalid one.
  if (APageEmpty || !restart.IsValidPosition()) {
    FLastRestartDueToFloatingObjectModelPosition = restart;
    return 2;
  }
  const TdxFormatterPosition& anchor = AAnchorBox->StartPos();
  // Going back to the anchor itself would lay out nothing differently. With the anchor at run 7,
  // offset 0, a restart at run 7, offset 0 ends here, while one at run 5 goes on to the
  // registration below.
  if (restart.RunIndex() == anchor.RunIndex && restart.GetRunOffset() == anchor.Offset) {
    FLastRestartDueToFloatingObjectModelPosition = restart;
    return 2;
  }
  // The order of the two tests matters: the object is registered first, so text flows around it
  // from here on even when CanRestartDueFloatingObject then refuses to go back.
  if (!AddFloatingObjectToLayout(AAnchorBox, ABoxInfo) || !CanRestartDueFloatingObject()) return 2;
  // Has to follow AddFloatingObjectToLayout, which clears this flag on the box it registers.
  AAnchorBox->FloatingObjectBox()->SetWasRestart(true);
  FRestartModelPosition = restart;
  FLastRestartDueToFloatingObjectModelPosition = restart;
  return 1;
}

// Returns true only when the object was newly registered. For one already in the list it refreshes
// the bounds and returns false, which keeps ProcessFloatingObjectAnchor from asking for another
// restart.
bool TdxRowsController::AddFloatingObjectToLayout(TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox,
                                                  TdxBoxInfo& ABoxInfo) {
  TdxFloatingObjectAnchorRun* run = AnchorRunAt(FPieceTable, ABoxInfo.StartPos.RunIndex);
  if (!run || run->ExcludeFromLayout() || !FFloatingObjectsLayout || !AFloatingObjectAnchorBox) return false;
  // A box kept from an earlier layout names its run by the index the run had then: an edit
  // before the anchor (a table deleted above it) moves the run, and the box finds its run, and
  // its text box's story, only once it follows its anchor again.
  const auto followAnchor = [AFloatingObjectAnchorBox](TdxFloatingObjectBox* ABox) {
    ABox->SetStartPos(AFloatingObjectAnchorBox->StartPos());
    ABox->SetEndPos(AFloatingObjectAnchorBox->EndPos());
  };
  // An object already in the list is locked, tied to its anchor again and refreshed, but not added
  // twice. The horizontal position controller is left as it is.
  if (TdxFloatingObjectBox* placed = FFloatingObjectsLayout->GetFloatingObject(run)) {
    if (Wraps(*run)) placed->SetLockPosition(true);
    followAnchor(placed);
    ApplyExistingFloatingObjectBounds(AFloatingObjectAnchorBox, run, placed);
    return false;
  }
  TdxFloatingObjectBox* box = AFloatingObjectAnchorBox->FloatingObjectBox();
  if (box) {
    followAnchor(box);
    ApplyExistingFloatingObjectBounds(AFloatingObjectAnchorBox, run, box);
  } else {
    box = CreateFloatingObjectBox(AFloatingObjectAnchorBox, run);
    AFloatingObjectAnchorBox->SetFloatingObjectBox(box);
  }
  // A kept box also forgets the restart that placed it then: only the caller that restarts now
  // sets it again.
  box->SetWasRestart(false);
  // The object must be in the list before RecreateHorizontalPositionController runs, because that
  // method picks the flowing controller only when it finds items there.
  FFloatingObjectsLayout->Add(run, box);
  UpdateCurrentTableCellBottom(box);
  RecreateHorizontalPositionController();
  if (Wraps(*run)) box->SetLockPosition(true);
  return true;
}

// The new box is returned raw and not yet registered with the page; both callers hand it to the
// anchor box at once through SetFloatingObjectBox.
TdxFloatingObjectBox* TdxRowsController::CreateFloatingObjectBox(
    TdxFloatingObjectAnchorBox* AAnchorBox, TdxFloatingObjectAnchorRun* AObjectAnchorRun) {
  auto* box = new TdxFloatingObjectBox();
  box->SetStartPos(AAnchorBox->StartPos());
  box->SetEndPos(AAnchorBox->EndPos());
  ApplyFloatingObjectBoxProperties(box, *AObjectAnchorRun->FloatingObjectProperties());
  // The steps from here on depend on their order. Sizing upright text asks the anchor box for its
  // run, and formatting the text reads its rectangle from the box, so run and bounds are set
  // before the text is laid out.
  AAnchorBox->SetFloatingObjectRun(AObjectAnchorRun);
  ApplyFloatingObjectBoxBounds(box, *AAnchorBox);
  if (auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(AObjectAnchorRun->Content()))
    FormatFloatingObjectTextBox(box, content, AAnchorBox);
  return box;
}

// The text of the box is laid out again only if the object has moved or changed size, which spares
// the costly nested formatting when a page is passed over repeatedly.
void TdxRowsController::ApplyExistingFloatingObjectBounds(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                          TdxFloatingObjectAnchorRun* ARun,
                                                          TdxFloatingObjectBox* AFloatingObjectBox) {
  if (!ShouldChangeExistingFloatingObjectBounds(*AFloatingObjectBox, *AAnchorBox)) return;
  ApplyFloatingObjectBoxBounds(AFloatingObjectBox, *AAnchorBox);
  if (auto* content = ARun ? dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun->Content()) : nullptr)
    FormatFloatingObjectTextBox(AFloatingObjectBox, content, AAnchorBox);
}

// ApplyFloatingObjectBoxBounds stores the anchor's actual bounds as the box's extended bounds, so
// this is false right after it and turns true once the anchor gets a different rectangle.
bool TdxRowsController::ShouldChangeExistingFloatingObjectBounds(
    const TdxFloatingObjectBox& AFloatingObjectBox, const TdxFloatingObjectAnchorBox& AAnchorBox) {
  return AFloatingObjectBox.ExtendedBounds() != AAnchorBox.ActualBounds();
}

// Copies the sides on which text may stand. The piece table is stored as well, because
// UpdateCurrentTableCellBottom later asks the box for its run without passing one.
void TdxRowsController::ApplyFloatingObjectBoxProperties(
    TdxFloatingObjectBox* AFloatingObjectBox, const TdxFloatingObjectProperties& AFloatingObjectProperties) {
  AFloatingObjectBox->SetCanPutTextAtLeft(AFloatingObjectProperties.CanPutTextAtLeft());
  AFloatingObjectBox->SetCanPutTextAtRight(AFloatingObjectProperties.CanPutTextAtRight());
  AFloatingObjectBox->SetPutTextAtLargestSide(AFloatingObjectProperties.PutTextAtLargestSide());
  AFloatingObjectBox->SetPieceTable(FPieceTable);
}

// The names differ between the two boxes: the anchor's actual bounds become the extended bounds
// and its shape bounds become the plain bounds. ShouldChangeExistingFloatingObjectBounds relies on
// the first pairing.
void TdxRowsController::ApplyFloatingObjectBoxBounds(TdxFloatingObjectBox* AFloatingObjectBox,
                                                     const TdxFloatingObjectAnchorBox& AAnchorBox) {
  AFloatingObjectBox->SetExtendedBounds(AAnchorBox.ActualBounds());
  AFloatingObjectBox->SetBounds(AAnchorBox.ShapeBounds());
  AFloatingObjectBox->SetContentBounds(AAnchorBox.ContentBounds());
  AFloatingObjectBox->SetActualSizeBounds(AAnchorBox.ActualSizeBounds());
}

// Reports the bottom of a wrapping object to the tables controller for the current cell. The
// extended bounds are used, which are also the ones the restart calculation works with.
void TdxRowsController::UpdateCurrentTableCellBottom(TdxFloatingObjectBox* AFloatingObjectBox) {
  const TdxFloatingObjectAnchorRun* run = AFloatingObjectBox->GetFloatingObjectRun();
  if (run && Wraps(*run))
    FTablesController->UpdateCurrentCellBottom(AFloatingObjectBox->ExtendedBounds().Bottom);
}

// Restart positions.

TdxDocumentModelPosition TdxRowsController::CalculateRestartPositionDueFloatingObject(
    TdxFloatingObjectAnchorBox* AFloatingObjectAnchorBox) {
  // The object is measured against the point formatting has reached: the horizontal position in
  // the current row and that row's top. Whether the run is registered already is passed on, since
  // a registered object has been taken into account before.
  const TdxFloatingObjectAnchorRun* run = AFloatingObjectAnchorBox->GetFloatingObjectRun(FPieceTable);
  const bool contains = run && FFloatingObjectsLayout && FFloatingObjectsLayout->ContainsRun(run);
  return CalculateRestartPositionDueFloatingObject(
      AFloatingObjectAnchorBox, AFloatingObjectAnchorBox->ActualBounds(), contains,
      TPoint{FHorizontalPositionController->CurrentHorizontalPosition(), FCurrentRow->Bounds().Top});
}

// Finds where formatting has to go back to because of an object or a frame, or gives a null
// position if nothing laid out is affected. With the position at (300, 200), an object at (350,
// 220) is dismissed at once, while one at (100, 400) is examined further because it begins left of
// 300.
TdxDocumentModelPosition TdxRowsController::CalculateRestartPositionDueFloatingObject(
    TdxBoxBase* ABox, const TRect& ABounds, bool AIsContains, const TPoint& ACurrentPosition) {
  // An object right of and below the position covers nothing laid out so far.
  if (ABounds.Left >= ACurrentPosition.X && ABounds.Top >= ACurrentPosition.Y)
    return TdxDocumentModelPosition::Null();
  TdxPageController* pages = detail_rows_controller_floating::PageControllerOf(FColumnController.Get());
  TdxPage* page = pages ? pages->LastPage() : nullptr;
  // An empty page has no finished rows to search, so only the current row can be affected. The
  // result is the start of the paragraph in its first row, the anchor if the row has no boxes yet,
  // and otherwise the start of the row.
  if (!page || page->IsEmpty()) {
    if (AIsContains) return TdxDocumentModelPosition::Null();
    if (FCurrentRow->ProcessingFlags().Contains(TdxRowProcessingFlag::FirstParagraphRow) && FParagraph)
      return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, FParagraph->Index());
    if (FCurrentRow->Boxes().Empty()) return ABox->GetFirstPosition(FPieceTable);
    return FCurrentRow->GetFirstPosition(FPieceTable);
  }
  // The boxes of the row being filled that stand left of the position and meet the object (edges
  // that meet count, as for text areas) lie under it: the row is laid out again around it.
  const auto currentRowCovered = [&] {
    // For a row from 100 to 120 and position 300, an object at left 200 reaching from 120 to 180
    // counts, as 200 < 300, 120 <= 120 and 180 >= 100. With top 121 it would not.
    const TRect& row = FCurrentRow->Bounds();
    return !FCurrentRow->Boxes().Empty() && ABounds.Left < ACurrentPosition.X && ABounds.Top <= row.Bottom &&
           ABounds.Bottom >= row.Top;
  };
  // The point is kept from falling left of the paragraph. With a paragraph left of 1000, an object
  // starting at 600 in the margin is looked up at 1000, where the rows are.
  const TPoint point{std::max(FParagraphLeft, ABounds.Left), ABounds.Top};
  auto* cellColumns = dynamic_cast<TdxTableCellColumnController*>(FColumnController.Get());
  // The laid-out row at the object's top, found by the view's hit test of the page being built.
  TdxRichEditHitTestRequest request(FPieceTable);
  // Rows are detailed enough, because a restart at a hit row begins at its first position and not
  // at a box or character inside it.
  request.DetailsLevel = TdxLayoutDetailsLevel::Row;
  request.Accuracy = TdxHitTestAccuracyFlags::ExactTableRow | TdxHitTestAccuracyFlags::ExactTableCell;
  request.IgnoreInvalidAreas = true;
  request.LogicalPoint = point;
  TdxRichEditHitTestResult result(pages->DocumentLayout(), FPieceTable);
  // The page is known already, so it is entered in the result by hand and the search begins below
  // the page level.
  result.SetPage(page);
  result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Page);
  std::unique_ptr<TdxBoxHitTestCalculator> calculator = pages->CreateHitTestCalculator(request, &result);
  if (cellColumns && FCurrentColumn) {
    // Inside a cell only the cell's own rows in its current column can be laid out again.
    TdxPageAreaController* areas = FColumnController->PageAreaController();
    // The result is filled in down to the column in advance, as the calculator is started on the
    // column itself and does not pass through the page and its areas.
    result.SetPageArea(areas && !areas->Areas().Empty() ? areas->Areas().Last() : nullptr);
    result.SetColumn(FCurrentColumn);
    result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::Column);
    calculator->CalcHitTest(FCurrentColumn, false);
    // With no row hit in the cell, the row being filled is tried next. After that, an object not
    // yet registered gets its own anchor as restart, and ProcessFloatingObjectAnchor does not go
    // back when the restart equals the start of its anchor.
    if (!result.IsValid(TdxLayoutDetailsLevel::Row) || !result.Row()) {
      if (currentRowCovered()) return FCurrentRow->GetFirstPosition(FPieceTable);
      return AIsContains ? TdxDocumentModelPosition::Null() : ABox->GetFirstPosition(FPieceTable);
    }
  } else {
    calculator->CalcHitTest(page, false);
  }
  TdxRow* row = result.IsValid(TdxLayoutDetailsLevel::Row) ? result.Row() : nullptr;
  TdxColumn* column = result.IsValid(TdxLayoutDetailsLevel::Column) ? result.Column() : nullptr;
  if (!row || !column)
    return currentRowCovered() ? FCurrentRow->GetFirstPosition(FPieceTable)
                               : TdxDocumentModelPosition::Null();
  // Inside a cell the last row is judged among the column's own rows, outside among all its rows,
  // so that the test below matches the kind of search made above.
  const TdxRowCollection& columnRows = cellColumns ? column->GetOwnRows() : column->Rows();
  const bool lastOfColumn = row == columnRows.Last();
  // The last row can be returned although the object lies beneath it. If that row ends at 500, an
  // object with top 480 touches it and restarts there; one with top 620 does not, and only the
  // current row is left to check.
  if (!lastOfColumn || row->Bounds().Bottom >= ABounds.Top)
    return RestartPositionAtRow(row, cellColumns ? cellColumns->CurrentCell() : nullptr,
                                GetHitTestTableCell(result));
  return currentRowCovered() ? FCurrentRow->GetFirstPosition(FPieceTable) : TdxDocumentModelPosition::Null();
}

// The cell found by the hit test goes first. The cell recorded in the row is the fallback, and
// nullptr means that the row stands outside tables or that no row was hit.
TdxTableCell* TdxRowsController::GetHitTestTableCell(const TdxRichEditHitTestResult& AResult) {
  if (AResult.IsValid(TdxLayoutDetailsLevel::TableCell) && AResult.TableCell())
    return AResult.TableCell()->Cell();
  return GetHitTestTableCell(AResult.Row());
}

TdxTableCell* TdxRowsController::GetHitTestTableCell(const TdxRow* ARow) {
  const TdxTableCellViewInfo* cell = ARow ? ARow->GetCellViewInfo() : nullptr;
  return cell ? cell->Cell() : nullptr;
}

// Turns a hit row into a restart position. Outside tables, or in the table being laid out, this is
// the start of the row; for a row of another table it is the first visible paragraph after that
// table.
TdxDocumentModelPosition TdxRowsController::RestartPositionAtRow(TdxRow* ARow,
                                                                 const TdxTableCell* ACurrentCell,
                                                                 TdxTableCell* AHitCell) {
  TdxTableCell* cell = AHitCell ? AHitCell : GetHitTestTableCell(ARow);
  const TdxTable* own = ACurrentCell ? ACurrentCell->Table() : nullptr;
  if (!cell || !cell->Table() || cell->Table() == own) return ARow->GetFirstPosition(FPieceTable);
  // A row of another table (one that is complete, above, or nested in this cell): its table is
  // not laid out again, formatting restarts after the outermost such table.
  TdxTable* table = cell->Table();
  // Climbs until the next table outward is the current one or there is none. If table B is nested
  // in A, a hit in B from body text ends at A, while from a cell of A it ends at B.
  while (table->ParentCell() && table->ParentCell()->Table() && table->ParentCell()->Table() != own)
    table = table->ParentCell()->Table();
  // The end of the table is taken from the last cell of its last row. A table without rows or
  // cells has no such end, and then the hit row itself serves as restart.
  const TdxTableRowCollection& rows = *table->Rows();
  const TdxTableCell* last = rows.Count() > 0 ? rows.Items(rows.Count() - 1)->LastCell() : nullptr;
  if (!last) return ARow->GetFirstPosition(FPieceTable);
  const int32_t count = FPieceTable->Paragraphs()->Count();
  // One past the table's last paragraph, held inside the collection before and after the search.
  // For a table ending at paragraph 11 of 40 the search starts at 12; if 12 is hidden, the restart
  // is at 13.
  const int32_t next =
      std::min(FindVisibleParagraphIndex(std::min(last->EndParagraphIndex() + 1, count - 1)), count - 1);
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, next);
}

// Walks forward from AIndex to the first paragraph with at least one visible run. Hidden
// paragraphs are passed over because they produce no row at which formatting could begin.
int32_t TdxRowsController::FindVisibleParagraphIndex(int32_t AIndex) const {
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  const int32_t last = paragraphs.Count() - 1;
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  for (int32_t i = AIndex; i < last; ++i) {
    TdxParagraph* paragraph = paragraphs.GetItem(i);
    for (int32_t run = paragraph->FirstRunIndex(); run <= paragraph->LastRunIndex(); ++run)
      if (filter.IsRunVisible(run)) return i;
  }
  // The last paragraph is not tested by the loop; it is the answer when nothing before it is
  // visible. An AIndex beyond it comes back unchanged, so the caller clamps the result.
  return std::max(AIndex, last);
}

// Text boxes.

namespace detail_rows_controller_floating {

// The column a linked box gives its share of the story: the box's own size inside its outline
// and insets, taken from the model alone. Every box of a chain measures the boxes before it
// this way, so that where one box's rows end and the next box's begin is the same whichever of
// them is laid out, on whichever page.
TSize LinkedTextBoxColumnSize(TdxPieceTable* APieceTable, const TdxTextBoxFloatingObjectContent& ABox) {
  // Content that does not belong to an anchor run has no shape to measure, and gets the same
  // smallest size that is enforced at the end.
  const auto* run = dynamic_cast<const TdxFloatingObjectAnchorRun*>(ABox.Run());
  if (run == nullptr) return TSize{4, 1};
  TdxFloatingObjectSizeController sizes(APieceTable);
  const TdxFloatingObjectProperties& properties = *run->FloatingObjectProperties();
  const TRect shape = sizes.CalculateAbsoluteFloatingObjectShapeBounds(properties, *run->Shape(), true);
  const TRect content = sizes.CalculateAbsoluteFloatingObjectContentBounds(properties, *run->Shape(), shape);
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *APieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  const TdxTextBoxProperties& margins = *ABox.TextBoxProperties();
  // The insets are kept in model units and converted before they are subtracted. A content width
  // of 3000 with insets of 140 on each side leaves 2720; insets wider than the box would give a
  // negative width, which is raised to 4, and the height likewise to 1.
  const int64_t width = static_cast<int64_t>(content.Width()) -
                        converter.ToLayoutUnits(margins.LeftMargin()) -
                        converter.ToLayoutUnits(margins.RightMargin());
  const int64_t height = static_cast<int64_t>(content.Height()) -
                         converter.ToLayoutUnits(margins.TopMargin()) -
                         converter.ToLayoutUnits(margins.BottomMargin());
  return TSize{SaturateToInt32(std::max<int64_t>(width, 4)), SaturateToInt32(std::max<int64_t>(height, 1))};
}

}  // namespace detail_rows_controller_floating

// Gives the column for a box outside a chain. AExactHeight counts only for plain text: formatting
// passes false so that all text is laid out, and the later call passes true to get the visible
// height of the column.
TSize TdxRowsController::CalculateTextBoxColumnSize(TdxFloatingObjectAnchorBox* AAnchorBox,
                                                    TdxTextBoxFloatingObjectContent* AContent,
                                                    bool AExactHeight, const TRect& ATextBoxContent) const {
  constexpr int32_t unbounded = TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight;
  const TdxTextBoxProperties& properties = *AContent->TextBoxProperties();
  // A shape that grows with its text must not limit the height, or the needed height could not be
  // measured.
  if (properties.ResizeShapeToFitText()) return TSize{ATextBoxContent.Width(), unbounded};
  if (properties.Upright()) {
    const TdxFloatingObjectAnchorRun* run = AAnchorBox->GetFloatingObjectRun(FPieceTable);
    double degrees =
        run ? FPieceTable->DocumentModel()->UnitConverter()->ModelUnitsToDegreeF(run->Shape()->Rotation())
            : 0;
    // Brings the angle into 0 to 360 first, as std::fmod keeps the sign. A rotation of -90 degrees
    // gives -90, then 270, which falls in the second quarter-turn range.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    // Upright text in a box turned a quarter stands in a column as wide as the box is high.
    if ((degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315))
      return TSize{ATextBoxContent.Height(), unbounded};
    return TSize{ATextBoxContent.Width(), ATextBoxContent.Height()};
  }
  return TSize{ATextBoxContent.Width(), AExactHeight ? ATextBoxContent.Height() : unbounded};
}

// Lays out the box's text with a printer of its own, stores the resulting layout in the box, and
// lets the box grow if its shape follows the text. The box's bounds must be set before the call.
void TdxRowsController::FormatFloatingObjectTextBox(TdxFloatingObjectBox* AFloatingObjectBox,
                                                    TdxTextBoxFloatingObjectContent* AContent,
                                                    TdxFloatingObjectAnchorBox* AAnchorBox) {
  using namespace detail_rows_controller_floating;
  if (!AFloatingObjectBox || !AContent || !AContent->TextBox() || !AAnchorBox) return;
  // A text box in a text box is not laid out: its text part could hold the outer box again.
  if (FPieceTable->ContentType() && FPieceTable->ContentType()->IsTextBox()) return;
  TdxPieceTable* text = AContent->TextBox()->PieceTable();
  // A box of a chain shows the chain's story from where the boxes before it stopped; only the
  // last box may clip the rest or grow to fit it.
  bool chained = false;
  bool lastOfChain = true;
  std::vector<TSize> preceding;
  TSize linkedSize;
  if (AContent->IsLinkedTextBox()) {
    const std::vector<TdxTextBoxFloatingObjectContent*> chain =
        GetTextBoxChain(*FPieceTable, AContent->TextBoxChainId());
    const auto own = std::find(chain.begin(), chain.end(), AContent);
    // The chain is used only if it has several boxes, contains this one and its first box has
    // text. Failing that, the box is formatted alone with its own text.
    if (own != chain.end() && chain.size() > 1 && chain.front()->TextBox() != nullptr) {
      chained = true;
      // The whole story belongs to the first box. In a chain A, B, C, formatting B passes the
      // column of A as preceding and is not last; formatting C passes those of A and B and is
      // last.
      text = chain.front()->TextBox()->PieceTable();
      for (auto box = chain.begin(); box != own; ++box)
        preceding.push_back(LinkedTextBoxColumnSize(FPieceTable, **box));
      lastOfChain = own + 1 == chain.end();
      linkedSize = LinkedTextBoxColumnSize(FPieceTable, *AContent);
    }
  }
  // Formatting the piece table that is being formatted right now would lead into itself without
  // end, so that case is left out together with a missing text.
  if (!text || text == FPieceTable) return;
  TdxTextBoxFloatingObjectContentPrinter printer(text, MeasurerProviderOf(FColumnController.Get()),
                                                 PageNumberSourceOf(FColumnController.Get()));
  const TRect content = AFloatingObjectBox->GetTextBoxContentBounds();
  printer.SetColumnLocation(TPoint{content.Left, content.Top});
  constexpr int32_t unbounded = TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight;
  // Only the last box of a chain gets an open height, so that the rest of the story has somewhere
  // to go; the others get their fixed size, which decides where the next box begins.
  const TSize size = !chained      ? CalculateTextBoxColumnSize(AAnchorBox, AContent, false, content)
                     : lastOfChain ? TSize{linkedSize.cx, unbounded}
                                   : linkedSize;
  printer.SetColumnSize(size);
  if (chained) printer.SetChainColumns(std::move(preceding), !lastOfChain);
  const int32_t top = content.Top;
  // A chained box passes an open limit whatever its column height, as its own height has gone to
  // the printer with the column size. The sum is clamped because a top plus the unbounded height
  // may exceed 32 bits.
  const int32_t bottom =
      printer.Format(SaturateToInt32(static_cast<int64_t>(top) + (chained ? unbounded : size.cy)));
  // The value -1 stands for no frame paragraph, and then the index found earlier is kept.
  if (printer.FrameParagraphIndex() != -1) FFrameParagraphIndex = printer.FrameParagraphIndex();
  const int32_t height = SaturateToInt32(static_cast<int64_t>(bottom) - top);
  // The layout is taken out of the printer and given to the box, which needs it after the printer
  // is gone at the end of this method. It can only be done once Format has finished.
  AFloatingObjectBox->SetDocumentLayout(printer.ExtractDocumentLayout());
  // The content's area and column get the box's inner rectangle before the box may move.
  TdxDocumentLayout* layout = AFloatingObjectBox->DocumentLayout();
  if (TdxColumn* column = FirstColumnOf(layout)) {
    // The area gets the height the text really took, while the column gets the height of the box,
    // so the two differ when text is longer or shorter than its box.
    const TSize exact =
        chained ? linkedSize : CalculateTextBoxColumnSize(AAnchorBox, AContent, true, content);
    TdxPageArea* area = layout->Pages().First()->Areas().First();
    area->SetBounds(TRect{content.Left, top, SaturateToInt32(static_cast<int64_t>(content.Left) + size.cx),
                          SaturateToInt32(static_cast<int64_t>(top) + height)});
    const TRect columnBounds = column->Bounds();
    column->SetBounds(TRect{columnBounds.Left, columnBounds.Top,
                            SaturateToInt32(static_cast<int64_t>(columnBounds.Left) + exact.cx),
                            SaturateToInt32(static_cast<int64_t>(columnBounds.Top) + exact.cy)});
  }
  // Without a chain lastOfChain is still true, so a single box can grow as well. Inside a chain
  // the earlier boxes keep their size, since the measured columns of later boxes depend on it.
  if (AContent->TextBoxProperties()->ResizeShapeToFitText() && lastOfChain)
    ResizeFloatingObjectBoxToFitText(AFloatingObjectBox, AContent, AAnchorBox, content, height);
}

// Fits the height of the object to its text in both directions. With a content height of 800, text
// of 1100 adds 300 and text of 500 takes 300 away.
void TdxRowsController::ResizeFloatingObjectBoxToFitText(TdxFloatingObjectBox* AFloatingObjectBox,
                                                         TdxTextBoxFloatingObjectContent*,
                                                         TdxFloatingObjectAnchorBox* AAnchorBox,
                                                         const TRect& ATextBoxContent, int32_t AActualSize) {
  if (AActualSize == ATextBoxContent.Height()) return;
  const int32_t delta = AActualSize - ATextBoxContent.Height();
  // Read before the box changes, because the new position is worked out from the old and the new
  // height together.
  const int32_t oldHeight = AFloatingObjectBox->Bounds().Height();
  // Box and anchor change by the same amount. If only one did,
  // ShouldChangeExistingFloatingObjectBounds would find them different and the text would be laid
  // out again.
  AFloatingObjectBox->IncreaseHeight(delta);
  AAnchorBox->IncreaseHeight(delta);
  // The model keeps the shape's own height: the layout may run off the thread that owns the
  // model, and the grown height follows from the text on every pass anyway.
  const TdxFloatingObjectAnchorRun* run = AAnchorBox->GetFloatingObjectRun(FPieceTable);
  if (!run) return;
  // For these alignments the top depends on the height, so a box that has grown has to be moved
  // too. With the others it simply extends downward from its top.
  const TdxRichEditShapeVerticalAlignment alignment =
      run->FloatingObjectProperties()->VerticalPositionAlignment();
  if (alignment == TdxRichEditShapeVerticalAlignment::Center ||
      alignment == TdxRichEditShapeVerticalAlignment::Bottom ||
      alignment == TdxRichEditShapeVerticalAlignment::Outside)
    RecalculateFloatingObjectBoxPosition(AFloatingObjectBox, AAnchorBox, oldHeight,
                                         AFloatingObjectBox->Bounds().Height());
}

// Works out the aligned top once for the old and once for the new height and moves everything by
// the difference. An object centred between 0 and 1000 that grows from 200 to 300 goes from top
// 400 to 350, a move of -50.
void TdxRowsController::RecalculateFloatingObjectBoxPosition(TdxFloatingObjectBox* AFloatingObjectBox,
                                                             TdxFloatingObjectAnchorBox* AAnchorBox,
                                                             int32_t AOldHeight, int32_t ANewHeight) {
  using platform::SaturateToInt32;
  const TdxFloatingObjectAnchorRun* run = AAnchorBox->GetFloatingObjectRun(FPieceTable);
  if (!run) return;
  const TdxFloatingObjectProperties& properties = *run->FloatingObjectProperties();
  // The object is aligned in the same rectangle as before, with the height it has grown to.
  std::unique_ptr<TdxFloatingObjectSizeAndPositionController> controller =
      CreateFloatingObjectSizeAndPositionController();
  TdxFloatingObjectTargetPlacementInfo info;
  controller->CalculatePlacementInfo(&properties, info);
  // The origin is taken above the current row's space before, so that this space does not push
  // down an object placed from its line or paragraph.
  if (FCurrentRow)
    info.FOriginY = SaturateToInt32(static_cast<int64_t>(info.FOriginY) - FCurrentRow->SpacingBefore());
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  TdxFloatingObjectVerticalPositionCalculator calculator(&converter);
  const TRect page = info.FPageBounds;
  TRect alignIn;
  switch (properties.VerticalPositionType()) {
    case TdxRichEditShapeRelativeVerticalPosition::Page:
      alignIn = page;
      break;
    case TdxRichEditShapeRelativeVerticalPosition::Line:
    case TdxRichEditShapeRelativeVerticalPosition::Paragraph:
      // A line or paragraph gives only a point to align on, so the rectangle has no height: its
      // top and bottom are both the origin.
      alignIn = TRect{0, info.FOriginY, 0, info.FOriginY};
      break;
    case TdxRichEditShapeRelativeVerticalPosition::Margin:
      alignIn = info.FPageClientBounds;
      break;
    case TdxRichEditShapeRelativeVerticalPosition::TopMargin:
    case TdxRichEditShapeRelativeVerticalPosition::InsideMargin:
      // The strip between the page's top edge and the start of its text area.
      alignIn = TRect{page.Left, page.Top, page.Right, info.FPageClientBounds.Top};
      break;
    default:
      // Every type not named above is aligned in the strip between the end of the text area and
      // the page's bottom edge.
      alignIn = TRect{page.Left, info.FPageClientBounds.Bottom, page.Right, page.Bottom};
      break;
  }
  const TdxRichEditShapeVerticalAlignment alignment = properties.VerticalPositionAlignment();
  // The calculator takes the heights in model units, so the layout heights are converted back for
  // it. Only the difference of the two results is used.
  const int32_t before = calculator.CalculateAlignedY(alignment, alignIn, converter.ToModelUnits(AOldHeight));
  const int32_t after = calculator.CalculateAlignedY(alignment, alignIn, converter.ToModelUnits(ANewHeight));
  const int32_t delta = after - before;
  if (delta == 0) return;
  auto move = [delta](TRect ARect) {
    ARect.Top = SaturateToInt32(static_cast<int64_t>(ARect.Top) + delta);
    ARect.Bottom = SaturateToInt32(static_cast<int64_t>(ARect.Bottom) + delta);
    return ARect;
  };
  // All four rectangles of the anchor move by the same amount, so that they still agree with the
  // box, which is moved right after them.
  AAnchorBox->SetActualBounds(move(AAnchorBox->ActualBounds()));
  AAnchorBox->SetShapeBounds(move(AAnchorBox->ShapeBounds()));
  AAnchorBox->SetContentBounds(move(AAnchorBox->ContentBounds()));
  AAnchorBox->SetActualSizeBounds(move(AAnchorBox->ActualSizeBounds()));
  // The box and its laid-out text move together.
  AFloatingObjectBox->MoveVerticallyCore(delta);
}

// Paragraph frames.

TdxDocumentModelPosition TdxRowsController::CalculateRestartPositionDueParagraphFrame(
    TdxParagraphFrameBox* AParagraphFrameBox) {
  // A frame is known by its paragraph, not by a run. Apart from that it goes through the same
  // restart calculation as a floating object.
  const bool contains =
      FParagraphFramesLayout && FParagraphFramesLayout->ContainsParagraph(AParagraphFrameBox->GetParagraph());
  return CalculateRestartPositionDueFloatingObject(
      AParagraphFrameBox, AParagraphFrameBox->ActualBounds(), contains,
      TPoint{FHorizontalPositionController->CurrentHorizontalPosition(), FCurrentRow->Bounds().Top});
}

// Returns false only when formatting has to go back to FRestartModelPosition; true covers every
// other outcome, including a box that is no frame at all.
bool TdxRowsController::ProcessParagraphFrameBox(TdxBoxInfo& ABoxInfo, bool AColumnEmpty) {
  auto* frame = dynamic_cast<TdxParagraphFrameBox*>(ABoxInfo.Box);
  if (!frame || !FParagraphFramesLayout) return true;
  const TdxParagraph& paragraph = frame->GetParagraph();
  // A frame registered earlier for the same paragraph takes the place of the one in the box info,
  // so that bounds and flags are kept on a single object. If it is locked, its place is settled
  // and nothing is calculated again.
  if (FParagraphFramesLayout->ContainsParagraph(paragraph)) {
    TdxParagraphFrameBox* placed = FParagraphFramesLayout->GetFloatingObject(paragraph);
    if (!placed || placed->LockPosition()) return true;
    placed->SetWasRestart(false);
    frame = placed;
  }
  {
    std::unique_ptr<TdxFloatingObjectSizeAndPositionController> controller =
        CreateFloatingObjectSizeAndPositionController();
    controller->UpdateParagraphFrameBox(*frame);
  }
  // The bounds are up to date by now, but in an empty column no text has been laid out that the
  // frame could cover.
  if (AColumnEmpty) return true;
  std::unique_ptr<TdxMergedFrameProperties> properties = frame->GetFrameProperties();
  if (!properties || properties->Info().TextWrapType() == TdxParagraphFrameTextWrapType::None) return true;
  const TdxDocumentModelPosition restart = CalculateRestartPositionDueParagraphFrame(frame);
  if (!restart.IsValidPosition()) return true;
  // A restart at the frame's own first run would repeat the same work, so it is only recorded.
  if (restart.RunIndex() == paragraph.FirstRunIndex()) {
    FLastRestartDueToFloatingObjectModelPosition = restart;
    return true;
  }
  // Registration comes first and fails for a paragraph already in the list, so only a frame's
  // first registration can send formatting back. If going back is refused, the frame stays
  // registered all the same.
  if (!AddParagraphFrameToLayout(frame, ABoxInfo) || !CanRestartDueFloatingObject()) return true;
  frame->SetWasRestart(true);
  FRestartModelPosition = restart;
  FLastRestartDueToFloatingObjectModelPosition = restart;
  return false;
}

// Registers a frame once per paragraph. Unlike AddFloatingObjectToLayout it does not refresh one
// that is already there, and only a frame that text flows around is locked.
bool TdxRowsController::AddParagraphFrameToLayout(TdxParagraphFrameBox* AParagraphFrameBox,
                                                  TdxBoxInfo& ABoxInfo) {
  if (!FParagraphFramesLayout || !AParagraphFrameBox) return false;
  const TdxParagraph& paragraph = AParagraphFrameBox->GetParagraph();
  if (FParagraphFramesLayout->ContainsParagraph(paragraph)) return false;
  AddParagraphFrameToLayoutCore(AParagraphFrameBox, ABoxInfo);
  std::unique_ptr<TdxMergedFrameProperties> properties = paragraph.GetMergedFrameProperties();
  if (properties && properties->Info().TextWrapType() != TdxParagraphFrameTextWrapType::None)
    AParagraphFrameBox->SetLockPosition(true);
  return true;
}

void TdxRowsController::AddParagraphFrameToLayoutCore(TdxParagraphFrameBox* AParagraphFrameBox,
                                                      TdxBoxInfo& ABoxInfo) {
  // Start and end are the same position: the frame marks a place in the outer text, while its own
  // text lives in the layout made below.
  AParagraphFrameBox->SetStartPos(ABoxInfo.StartPos);
  AParagraphFrameBox->SetEndPos(ABoxInfo.StartPos);
  // Also for the box info's own frame: its extended bounds, which text keeps away from, are set here.
  if (auto* source = dynamic_cast<TdxParagraphFrameBox*>(ABoxInfo.Box))
    ApplyParagraphFrameBoxBounds(AParagraphFrameBox, *source);
  // Formatting comes before registration because it may change the frame's height, width and
  // place, and the rows must flow around the final rectangle.
  FormatParagraphFrameTextBox(AParagraphFrameBox);
  FParagraphFramesLayout->AddParagraphFrameBox(AParagraphFrameBox);
  RecreateHorizontalPositionController();
}

// Source and target may be the same box. That works because no rectangle is overwritten with
// another value before it has been read: the extended bounds come from the actual bounds, the
// plain bounds from the shape bounds.
void TdxRowsController::ApplyParagraphFrameBoxBounds(TdxParagraphFrameBox* AParagraphFrameBox,
                                                     const TdxParagraphFrameBox& ANewParagraphFrameBox) {
  AParagraphFrameBox->SetExtendedBounds(ANewParagraphFrameBox.ActualBounds());
  AParagraphFrameBox->SetActualBounds(ANewParagraphFrameBox.ActualBounds());
  AParagraphFrameBox->SetBounds(ANewParagraphFrameBox.ShapeBounds());
  AParagraphFrameBox->SetShapeBounds(ANewParagraphFrameBox.ShapeBounds());
  AParagraphFrameBox->SetContentBounds(ANewParagraphFrameBox.ContentBounds());
  AParagraphFrameBox->SetActualSizeBounds(ANewParagraphFrameBox.ActualSizeBounds());
}

// Gives all six rectangles the same height while each keeps its own top, so that text flow,
// outline and content agree on the size.
void TdxRowsController::SetParagraphFrameBoxHeight(TdxParagraphFrameBox* ABox, int32_t AHeight) {
  using detail_rows_controller_floating::WithHeight;
  ABox->SetBounds(WithHeight(ABox->Bounds(), AHeight));
  ABox->SetExtendedBounds(WithHeight(ABox->ExtendedBounds(), AHeight));
  ABox->SetActualBounds(WithHeight(ABox->ActualBounds(), AHeight));
  ABox->SetShapeBounds(WithHeight(ABox->ShapeBounds(), AHeight));
  ABox->SetContentBounds(WithHeight(ABox->ContentBounds(), AHeight));
  ABox->SetActualSizeBounds(WithHeight(ABox->ActualSizeBounds(), AHeight));
}

// Treats the left edge as the point the frame is aligned on. With left 5000 and width 400,
// centring gives 4800 to 5200 and right alignment 4600 to 5000. The shift is returned because the
// rows inside have to follow.
int32_t TdxRowsController::AlignParagraphFrameBox(TdxParagraphFrameBox* ABox,
                                                  TdxParagraphFrameHorizontalPositionAlignment AAlignment,
                                                  int32_t AWidth) {
  using detail_rows_controller_floating::MovedLeft;
  int32_t shift = 0;
  if (AAlignment == TdxParagraphFrameHorizontalPositionAlignment::Center)
    shift = AWidth / 2;
  else if (AAlignment == TdxParagraphFrameHorizontalPositionAlignment::Right ||
           AAlignment == TdxParagraphFrameHorizontalPositionAlignment::Outside)
    shift = AWidth;
  ABox->SetBounds(MovedLeft(ABox->Bounds(), shift, AWidth));
  ABox->SetExtendedBounds(MovedLeft(ABox->ExtendedBounds(), shift, AWidth));
  ABox->SetActualBounds(MovedLeft(ABox->ActualBounds(), shift, AWidth));
  ABox->SetShapeBounds(MovedLeft(ABox->ShapeBounds(), shift, AWidth));
  ABox->SetContentBounds(MovedLeft(ABox->ContentBounds(), shift, AWidth));
  ABox->SetActualSizeBounds(MovedLeft(ABox->ActualSizeBounds(), shift, AWidth));
  return shift;
}

// A width of 0 in the properties means that none is set. The text is then laid out in the full
// width of the current column, and FormatParagraphFrameTextBox narrows the frame afterwards. The
// result is at least 1.
TSize TdxRowsController::CalculateParagraphFrameColumnSize(TdxParagraphFrameBox* AParagraphFrameBox) const {
  std::unique_ptr<TdxMergedFrameProperties> properties = AParagraphFrameBox->GetFrameProperties();
  int32_t width;
  if (properties && properties->Info().Width() != 0)
    width = AParagraphFrameBox->ContentBounds().Width();
  else
    width = FCurrentColumn ? FCurrentColumn->ActualSizeBounds().Width()
                           : AParagraphFrameBox->ContentBounds().Width();
  return TSize{std::max(width, 1), TdxTextBoxFloatingObjectContentPrinter::UnboundedHeight};
}

// Lays out the frame's text in a layout of its own and then settles height, width and alignment
// from the rows. The content bounds must be set before the call, as they give the place of the
// column.
void TdxRowsController::FormatParagraphFrameTextBox(TdxParagraphFrameBox* AParagraphFrameBox) {
  using namespace detail_rows_controller_floating;
  TdxTextBoxFloatingObjectContentPrinter printer(FPieceTable, MeasurerProviderOf(FColumnController.Get()),
                                                 PageNumberSourceOf(FColumnController.Get()));
  // The frame's text stands in the same piece table as the text around it, so the printer has to
  // be told which paragraph it starts from.
  printer.SetFrameParagraphIndex(AParagraphFrameBox->ParagraphIndex());
  // A shape anchored in the frame's text and placed from the page stands where the page puts it,
  // not moved by the frame's own place.
  if (TdxPageController* pages = PageControllerOf(FColumnController.Get()))
    if (TdxPage* page = pages->LastPage()) printer.SetPageBounds(page->Bounds());
  const TRect content = AParagraphFrameBox->ContentBounds();
  printer.SetColumnLocation(TPoint{content.Left, content.Top});
  const TSize size = CalculateParagraphFrameColumnSize(AParagraphFrameBox);
  printer.SetColumnSize(size);
  printer.Format(SaturateToInt32(static_cast<int64_t>(content.Top) + size.cy));
  // Taken over without the test for -1 made in FormatFloatingObjectTextBox, so an index from an
  // earlier call is always replaced.
  FFrameParagraphIndex = printer.FrameParagraphIndex();
  AParagraphFrameBox->SetDocumentLayout(printer.ExtractDocumentLayout());
  TdxDocumentLayout* layout = AParagraphFrameBox->DocumentLayout();
  TdxColumn* column = FirstColumnOf(layout);
  if (!column) return;
  std::unique_ptr<TdxMergedFrameProperties> properties = AParagraphFrameBox->GetFrameProperties();
  if (!properties) return;
  const TdxRowCollection& rows = column->Rows();
  if (!rows.Empty()) {
    const int32_t height =
        SaturateToInt32(static_cast<int64_t>(rows.Last()->Bounds().Bottom) - rows.First()->Bounds().Top);
    const TdxParagraphFrameHorizontalRule rule = properties->Info().HorizontalRule();
    // Auto takes the height of the rows as it is, AtLeast only lets the frame grow, and other
    // rules leave it alone. With a frame of 600 and rows of 450, Auto gives 450 and AtLeast keeps
    // 600; rows of 900 give 900 under both.
    if (rule == TdxParagraphFrameHorizontalRule::Auto ||
        (rule == TdxParagraphFrameHorizontalRule::AtLeast &&
         AParagraphFrameBox->ActualBounds().Height() < height))
      SetParagraphFrameBoxHeight(AParagraphFrameBox, height);
  }
  TRect columnBounds = column->Bounds();
  if (properties->Info().Width() == 0) {
    // A frame without a width is as wide as its widest row.
    TdxMaxWidthCalculator widths;
    // Never left of the column itself, so rows without any width lead to a width of 0 and not to a
    // negative one.
    const int32_t right = std::max(columnBounds.Left, widths.GetMaxRight(column->Rows()));
    const int32_t width = right - columnBounds.Left;
    const int32_t shift =
        AlignParagraphFrameBox(AParagraphFrameBox, properties->Info().HorizontalPositionAlignment(), width);
    // AlignParagraphFrameBox has moved only the frame's rectangles, so rows and column follow by
    // the same shift. For a column at 5000 whose widest row ends at 5400, centring shifts by 200
    // and leaves the column at 4800 to 5200.
    MoveRowsLeft(*column, shift);
    columnBounds.Left -= shift;
    columnBounds.Right = columnBounds.Left + width;
  }
  // The height is read from the frame only now, after the height rule has been applied to it.
  // Column and area get the same rectangle.
  const TRect bounds{columnBounds.Left, columnBounds.Top, columnBounds.Right,
                     SaturateToInt32(static_cast<int64_t>(columnBounds.Top) +
                                     AParagraphFrameBox->ActualSizeBounds().Height())};
  column->SetBounds(bounds);
  layout->Pages().First()->Areas().First()->SetBounds(bounds);
}
