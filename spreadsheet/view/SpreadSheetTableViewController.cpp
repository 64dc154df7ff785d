#include "spreadsheet/view/SpreadSheetTableViewController.h"

#include <algorithm>

#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"

int32_t TdxSpreadSheetTableViewController::GetZoomFactor() const {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  return viewInfo != nullptr ? viewInfo->ActualZoomFactor() : 100;
}

void TdxSpreadSheetTableViewController::DoMouseDown(TdxSpreadSheetMouseButton AButton,
                                                    const TShiftState& AShift, int32_t AX, int32_t AY) {
  TdxSpreadSheetTableView* sheet = FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
  CancelDragAndDrop();
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft && FHitTest.HitAtResizeArea()) {
    // The resize starts at once, without a threshold.
    auto drag =
        std::make_unique<TdxSpreadSheetResizeTableItemDragAndDropObject>(FControl, FHitTest.HitPoint());
    if (drag->Active()) {
      FDragAndDropObject = std::move(drag);
      FDragAndDropObject->BeginDragAndDrop();
      TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
      return;
    }
  }
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft) {
    TdxSpreadSheetCustomCellViewInfo* hit = FHitTest.HitObject();
    if (auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(hit)) {
      // Moving with the button held then stretches the last area from the focused cell.
      FSelectionMode = TdxSpreadSheetTableViewSelectionMode::smCells;
      if (AShift.Contains(TShiftStateItem::ssShift))
        FocusCell(*sheet, cell->Row(), cell->Column(), true);
      else
        sheet->Selection().SetFocused(cell->Row(), cell->Column(), AShift);
    } else if (auto* header = dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(hit);
               header != nullptr && !FHitTest.HitAtResizeArea()) {
      if (header->Index() < 0)
        sheet->Selection().SelectAll();
      else if (header->IsColumnHeader())
        sheet->Selection().SelectColumns(header->Index(), header->Index(), AShift);
      else
        sheet->Selection().SelectRows(header->Index(), header->Index(), AShift);
    }
  }
  TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
}

void TdxSpreadSheetTableViewController::CancelDragAndDrop() {
  if (!FDragAndDropObject) return;
  std::unique_ptr<TdxSpreadSheetResizeTableItemDragAndDropObject> drag = std::move(FDragAndDropObject);
  drag->EndDragAndDrop(false);
}

void TdxSpreadSheetTableViewController::DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) {
  if (FDragAndDropObject) {
    bool accepted = false;
    FDragAndDropObject->DragAndDrop(FHitTest.HitPoint(), accepted);
    return;
  }
  TdxSpreadSheetTableView* sheet = FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
  if (sheet != nullptr && FSelectionMode == TdxSpreadSheetTableViewSelectionMode::smCells &&
      AShift.Contains(TShiftStateItem::ssLeft) && sheet->Selection().Count() > 0) {
    if (auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(FHitTest.HitObject())) {
      const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
      const TRect area = sheet->MergedCells().ExpandArea(TRect{
          std::min(cell->Column(), selection.FocusedColumn()), std::min(cell->Row(), selection.FocusedRow()),
          std::max(cell->Column(), selection.FocusedColumn()),
          std::max(cell->Row(), selection.FocusedRow())});
      IdxSpreadSheetTableViewLink* link = sheet->ViewLink();
      if (area != selection.Items(selection.Count() - 1) && selection.CanSelectArea(area) &&
          (link == nullptr || link->CanFocusCell(cell->Row(), cell->Column())))
        ReplaceLastArea(*sheet, area);
    }
  }
  TdxSpreadSheetCustomController::DoMouseMove(AShift, AX, AY);
}

void TdxSpreadSheetTableViewController::DoMouseUp(TdxSpreadSheetMouseButton AButton,
                                                  const TShiftState& AShift, int32_t AX, int32_t AY) {
  if (FDragAndDropObject) {
    std::unique_ptr<TdxSpreadSheetResizeTableItemDragAndDropObject> drag = std::move(FDragAndDropObject);
    bool accepted = false;
    drag->DragAndDrop(FHitTest.HitPoint(), accepted);
    drag->EndDragAndDrop(accepted && AButton == TdxSpreadSheetMouseButton::mbLeft);
    TdxSpreadSheetCustomController::DoMouseUp(AButton, AShift, AX, AY);
    return;
  }
  FSelectionMode = TdxSpreadSheetTableViewSelectionMode::smNone;
  // A click on an outline button acts when it ends on the button it began on.
  TdxSpreadSheetCustomCellViewInfo* hit = FHitTest.HitObject();
  if (AButton == TdxSpreadSheetMouseButton::mbLeft && hit != nullptr && hit == FPressedObject) {
    if (auto* group = dynamic_cast<TdxSpreadSheetTableViewGroupViewInfo*>(hit)) {
      if (FHitTest.HitAtExpandButton()) group->Group()->ToggleExpanded();
    } else if (auto* level = dynamic_cast<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo*>(hit)) {
      // The button showing n expands the outline down to level n - 2: button 1 collapses it all.
      level->Items()->Groups().ExpandToLevel(level->Level() - 1);
    }
  }
  TdxSpreadSheetCustomController::DoMouseUp(AButton, AShift, AX, AY);
}

void TdxSpreadSheetTableViewController::UpdateStates() {
  if (TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr)
    viewInfo->GroupingAreas().UpdateState();
}
