#include "spreadsheet/view/SpreadSheetTableViewController.h"

#include <algorithm>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetContainerDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"
#include "spreadsheet/view/SpreadSheetReferenceHighlighter.h"
#include "spreadsheet/view/SpreadSheetSelectionDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"

namespace {

// Following a hyperlink through the window's services: web and e-mail addresses go to the
// desktop, other targets only after the user confirmed them; nothing is run.
class TdxHyperlinkServicesHandler : public IdxSpreadSheetHyperlinkHandler {
 public:
  explicit TdxHyperlinkServicesHandler(TdxSpreadSheetViewServices& AServices) : FServices(AServices) {}
  bool OpenAddress(const String& AAddress) override { return FServices.OpenAddress(AAddress); }
  bool ConfirmOpen(const String& ATarget) override { return FServices.Confirm(ATarget); }

 private:
  TdxSpreadSheetViewServices& FServices;
};

}  // namespace

TdxSpreadSheetTableViewController::TdxSpreadSheetTableViewController(TdxSpreadSheetControl* AControl)
    : TdxSpreadSheetCustomController(AControl),
      FHintHelper(std::make_unique<TdxSpreadSheetHintHelper>(*this)),
      FCellHintController(std::make_unique<TdxSpreadSheetTableViewCellHintController>(*this)),
      FClickTimer(std::make_unique<TdxSpreadSheetTimer>(AControl, 2 * AControl->Services().DoubleClickTime(),
                                                        [this] { ClickTimerHandler(); })),
      FScrollingTimer(std::make_unique<TdxSpreadSheetTimer>(AControl, ScrollingTimerInterval,
                                                            [this] { ScrollingTimerHandler(); })),
      FEditingController(std::make_unique<TdxSpreadSheetTableViewEditingController>(*this)),
      FHitTest(AControl) {
  // A selection changed while the click timer runs (by the keyboard, say) makes the press no
  // click; the press's own change comes before the timer starts.
  FSelectionToken = AControl->SpreadSheet().OnSelectionChanged.Subscribe(
      [this](TdxCustomSpreadSheet&, TdxSpreadSheetTableView&) {
        if (FClickTimer->Enabled()) FCanClickOnTheCell = false;
      });
}

TdxSpreadSheetTableViewController::~TdxSpreadSheetTableViewController() {
  FControl->SpreadSheet().OnSelectionChanged.Unsubscribe(FSelectionToken);
  CancelDragAndDrop();
}

int32_t TdxSpreadSheetTableViewController::GetZoomFactor() const {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  return viewInfo != nullptr ? viewInfo->ActualZoomFactor() : 100;
}

bool TdxSpreadSheetTableViewController::CanClickOnTheCell(const TShiftState& AShift) const {
  return FCanClickOnTheCell && !AShift.Contains(TShiftStateItem::ssCtrl) && FControl->Services().IsFocused();
}

void TdxSpreadSheetTableViewController::ClickTimerHandler() {
  FClickTimer->SetEnabled(false);
  FCanClickOnTheCell = false;
}

TdxSpreadSheetHyperlink* TdxSpreadSheetTableViewController::FocusedHyperlink() const {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return nullptr;
  return sheet->Hyperlinks().FindItem(sheet->Selection().FocusedRow(), sheet->Selection().FocusedColumn());
}

TdxSpreadSheetTableViewCellViewInfo* TdxSpreadSheetTableViewController::CellViewInfoAtHitPoint() {
  if (auto* cell = dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(FHitTest.HitObject())) return cell;
  // The focused cell's frame lies over the edges of the cells around it.
  if (!FHitTest.HitAtSelectionFrame()) return nullptr;
  TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo();
  int32_t row = -1, column = -1;
  if (viewInfo == nullptr ||
      !viewInfo->GetCellAtPoint(FHitTest.ActualHitPoint(), row, column, /*AClamp=*/false, /*ACheck=*/false))
    return nullptr;
  return viewInfo->Cells().FindItemForCell(row, column);
}

bool TdxSpreadSheetTableViewController::HitCell(int32_t& ARow, int32_t& AColumn) {
  TdxSpreadSheetCustomCellViewInfo* hit = FHitTest.HitObject();
  if (auto* header = dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(hit)) {
    ARow = header->IsColumnHeader() ? -1 : header->Index();
    AColumn = header->IsColumnHeader() ? header->Index() : -1;
    return true;
  }
  TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo();
  if (viewInfo == nullptr) return false;
  return viewInfo->GetCellAtPoint(FHitTest.ActualHitPoint(), ARow, AColumn, /*AClamp=*/true,
                                  /*ACheck=*/false);
}

void TdxSpreadSheetTableViewController::SetSelectionMode(TdxSpreadSheetTableViewSelectionMode AValue) {
  if (FSelectionMode == AValue) return;
  FSelectionMode = AValue;
  if (FControl != nullptr) FControl->SpreadSheet().Listeners().NotifySelectionModeChanged(Sheet(), AValue);
}

void TdxSpreadSheetTableViewController::DoMouseDown(TdxSpreadSheetMouseButton AButton,
                                                    const TShiftState& AShift, int32_t AX, int32_t AY) {
  TdxSpreadSheetTableView* sheet = FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
  CancelDragAndDrop();
  SetSelectionMode(TdxSpreadSheetTableViewSelectionMode::smNone);
  FTabRun = {};
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft && EditingController().IsEditing() &&
      FHitTest.HitObject() == &EditingController().ReferencesHighlighter()) {
    // A reference's frame moves it, a corner resizes it; the edit stays open.
    const uint32_t data = static_cast<uint32_t>(FHitTest.HitObjectData());
    const int32_t part = static_cast<int32_t>(data >> 16);
    const int32_t index = static_cast<int32_t>(data & 0xFFFF);
    TdxSpreadSheetTableViewEditingCellReferenceHighlighter& highlighter =
        EditingController().ReferencesHighlighter();
    std::unique_ptr<TdxSpreadSheetTableViewReferenceHighlighterCustomDragAndDropObject> drag;
    if (part == TdxSpreadSheetTableViewReferenceHighlighter::FrameHit)
      drag = std::make_unique<TdxSpreadSheetTableViewReferenceHighlighterMoveDragAndDropObject>(
          highlighter, index, FHitTest.HitPoint());
    else
      drag = std::make_unique<TdxSpreadSheetTableViewReferenceHighlighterResizeDragAndDropObject>(
          highlighter, index, part, FHitTest.HitPoint());
    if (drag->Active()) {
      FCellHintController->Hide();
      FCanClickOnTheCell = false;
      drag->BeginDragAndDrop();
      FDragAndDropObject = std::move(drag);
      TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
      return;
    }
  }
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft &&
      EditingController().CanInsertReference() && HitAtCell()) {
    // A click on a cell while a formula waits for an operand writes the cell's reference.
    auto drag = std::make_unique<TdxSpreadSheetTableViewReferenceHighlighterAddAreaDragAndDropObject>(
        EditingController().ReferencesHighlighter(), FHitTest.HitPoint());
    if (drag->Active()) {
      FCellHintController->Hide();
      FCanClickOnTheCell = false;
      drag->BeginDragAndDrop();
      FDragAndDropObject = std::move(drag);
      TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
      return;
    }
  }
  if (sheet != nullptr && !EditingController().IsEditing() &&
      (FHitTest.GetHitCode(dxSpreadSheetHitCode::HitAtContainer) ||
       FHitTest.GetHitCode(dxSpreadSheetHitCode::HitAtContainerSelection)) &&
      MouseDownOnContainer(*sheet, AButton, AShift)) {
    TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
    return;
  }
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft && FHitTest.HitAtResizeArea()) {
    // The resize starts at once, without a threshold.
    auto drag =
        std::make_unique<TdxSpreadSheetResizeTableItemDragAndDropObject>(FControl, FHitTest.HitPoint());
    if (drag->Active()) {
      FCellHintController->Hide();
      FCanClickOnTheCell = false;
      FDragAndDropObject = std::move(drag);
      FDragAndDropObject->BeginDragAndDrop();
      TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
      return;
    }
  }
  if (sheet != nullptr && AButton == TdxSpreadSheetMouseButton::mbLeft && FHitTest.HitAtSelectionFrame() &&
      dynamic_cast<TdxSpreadSheetTableViewSelectionFrameViewInfo*>(FHitTest.HitObject()) != nullptr &&
      sheet->SpreadSheet()->OptionsBehavior().Editing && !EditingController().IsEditing()) {
    // The frame moves the selection, its fill handle fills from it; both start at once.
    std::unique_ptr<TdxSpreadSheetTableViewCustomSelectionDragAndDropObject> drag;
    if (FHitTest.HitObjectData() == 1)
      drag =
          std::make_unique<TdxSpreadSheetTableViewAutoFillDragAndDropObject>(FControl, FHitTest.HitPoint());
    else
      drag = std::make_unique<TdxSpreadSheetTableViewMoveSelectionDragAndDropObject>(FControl,
                                                                                     FHitTest.HitPoint());
    if (drag->Active()) {
      FCellHintController->Hide();
      FCanClickOnTheCell = false;
      drag->BeginDragAndDrop();
      FDragAndDropObject = std::move(drag);
      TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
      return;
    }
  }
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  const bool acts = sheet != nullptr && viewInfo != nullptr && !FHitTest.HitAtGroupingArea() &&
                    !FHitTest.HitAtResizeArea() &&
                    dxPointInRect(viewInfo->Bounds(), FHitTest.ActualHitPoint());
  FCellHintController->Hide();
  if (!acts) {
    FCanClickOnTheCell = false;
    TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
    return;
  }
  if (sheet->FocusedContainer() != nullptr) FocusContainer(*sheet, nullptr);
  SelectByMouse(AButton, AShift);
  FClickTimer->SetInterval(2 * FControl->Services().DoubleClickTime());
  FClickTimer->SetEnabled(true);
  FCanClickOnTheCell = true;
  TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
}

void TdxSpreadSheetTableViewController::FocusContainer(TdxSpreadSheetTableView& ASheet,
                                                       TdxSpreadSheetContainer* AContainer) {
  if (ASheet.FocusedContainer() == AContainer) return;
  ASheet.SetFocusedContainer(AContainer);
  if (TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo())
    viewInfo->Containers().UpdateState();
  FControl->Invalidate();
}

bool TdxSpreadSheetTableViewController::MouseDownOnContainer(TdxSpreadSheetTableView& ASheet,
                                                             TdxSpreadSheetMouseButton AButton,
                                                             const TShiftState& AShift) {
  TdxSpreadSheetContainerViewInfo* viewInfo =
      dynamic_cast<TdxSpreadSheetContainerViewInfo*>(FHitTest.HitObject());
  if (auto* selection = dynamic_cast<TdxSpreadSheetContainerSelectionCellViewInfo*>(FHitTest.HitObject()))
    viewInfo = &selection->ContainerViewInfo();
  if (viewInfo == nullptr) return false;
  FCellHintController->Hide();
  FCanClickOnTheCell = false;
  FocusContainer(ASheet, &viewInfo->Container());
  if (AButton != TdxSpreadSheetMouseButton::mbLeft) return true;
  // A press on an object, a handle or its rotation handle drags at once.
  std::unique_ptr<TdxSpreadSheetContainerCustomDragAndDropObject> drag =
      dxSpreadSheetCreateContainerDragAndDropObject(FControl, FHitTest);
  if (drag) {
    drag->SetShiftState(AShift);
    drag->BeginDragAndDrop();
    FDragAndDropObject = std::move(drag);
  }
  return true;
}

bool TdxSpreadSheetTableViewController::HitAtCell() {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (viewInfo == nullptr ||
      dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FHitTest.HitObject()) != nullptr)
    return false;
  int32_t row = -1, column = -1;
  return viewInfo->GetCellAtPoint(FHitTest.ActualHitPoint(), row, column, /*AClamp=*/false,
                                  /*ACheck=*/false) &&
         row >= 0 && column >= 0;
}

bool TdxSpreadSheetTableViewController::MouseDownKeepsEdit(const TPoint& APoint) {
  TdxSpreadSheetTableViewEditingController& editing = EditingController();
  if (!editing.IsEditing()) return false;
  if (FHitTest.HitPoint() != APoint) FHitTest.Calculate(APoint);
  if (FHitTest.HitObject() == &editing.ReferencesHighlighter()) return true;
  return editing.CanInsertReference() && HitAtCell();
}

void TdxSpreadSheetTableViewController::SelectByMouse(TdxSpreadSheetMouseButton AButton,
                                                      const TShiftState& AShift) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const bool right = AButton == TdxSpreadSheetMouseButton::mbRight;
  const bool shift = AShift.Contains(TShiftStateItem::ssShift);
  int32_t row = -1, column = -1;
  const bool atHeader =
      dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FHitTest.HitObject()) != nullptr;
  if (!HitCell(row, column)) return;
  using M = TdxSpreadSheetTableViewSelectionMode;
  if (atHeader && row < 0 && column < 0) {
    // The corner where both headers meet selects the sheet.
    if (FForcedSelectionMode == M::smNone || FForcedSelectionMode == M::smCells)
      selection.Add(TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex}, {}, 0, 0);
    return;
  }
  if ((atHeader && row < 0) || FForcedSelectionMode == M::smColumns) {
    if (right && selection.IsEntireColumnSelected(column)) return;
    SetSelectionMode(M::smColumns);
    FAnchorColumn = shift ? selection.FocusedColumn() : column;
    selection.SelectColumns(FAnchorColumn, column, AShift);
    return;
  }
  if ((atHeader && column < 0) || FForcedSelectionMode == M::smRows) {
    if (right && selection.IsEntireRowSelected(row)) return;
    SetSelectionMode(M::smRows);
    FAnchorRow = shift ? selection.FocusedRow() : row;
    selection.SelectRows(FAnchorRow, row, AShift);
    return;
  }
  if (row < 0 || column < 0) return;
  if (right && selection.IsCellSelected(row, column)) return;
  SetSelectionMode(M::smCells);
  if (shift)
    FocusCell(*sheet, row, column, true);
  else
    selection.SetFocused(row, column, AShift);
}

void TdxSpreadSheetTableViewController::CancelDragAndDrop() {
  if (!FDragAndDropObject) return;
  std::unique_ptr<TdxSpreadSheetCustomTableViewDragAndDropObject> drag = std::move(FDragAndDropObject);
  FScrollingTimer->SetEnabled(false);
  drag->EndDragAndDrop(false);
}

void TdxSpreadSheetTableViewController::DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) {
  if (FDragAndDropObject) {
    if (auto* drag = dynamic_cast<TdxSpreadSheetContainerCustomDragAndDropObject*>(FDragAndDropObject.get()))
      drag->SetShiftState(AShift);
    bool accepted = false;
    FDragAndDropObject->DragAndDrop(FHitTest.HitPoint(), accepted);
    CheckScrolling(FHitTest.ActualHitPoint());
    return;
  }
  TdxSpreadSheetTableView* sheet = FControl != nullptr ? FControl->ActiveSheetAsTable() : nullptr;
  using M = TdxSpreadSheetTableViewSelectionMode;
  if (sheet != nullptr && FSelectionMode != M::smNone && AShift.Contains(TShiftStateItem::ssLeft) &&
      sheet->Selection().Count() > 0) {
    FCellHintController->Hide();
    CheckScrolling(FHitTest.ActualHitPoint());
    int32_t row = -1, column = -1;
    TdxSpreadSheetTableViewInfo* viewInfo = FControl->ActiveViewInfo();
    if (viewInfo != nullptr &&
        viewInfo->GetCellAtPoint(FHitTest.ActualHitPoint(), row, column, /*AClamp=*/true, /*ACheck=*/false)) {
      row = std::clamp(row, 0, dxSpreadSheetMaxRowIndex);
      column = std::clamp(column, 0, dxSpreadSheetMaxColumnIndex);
      const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
      TRect area;
      if (FSelectionMode == M::smRows)
        area = {0, std::min(row, selection.FocusedRow()), dxSpreadSheetMaxColumnIndex,
                std::max(row, selection.FocusedRow())};
      else if (FSelectionMode == M::smColumns)
        area = {std::min(column, selection.FocusedColumn()), 0, std::max(column, selection.FocusedColumn()),
                dxSpreadSheetMaxRowIndex};
      else
        area = sheet->MergedCells().ExpandArea(
            TRect{std::min(column, selection.FocusedColumn()), std::min(row, selection.FocusedRow()),
                  std::max(column, selection.FocusedColumn()), std::max(row, selection.FocusedRow())});
      IdxSpreadSheetTableViewLink* link = sheet->ViewLink();
      if (area != selection.Items(selection.Count() - 1) && selection.CanSelectArea(area) &&
          (link == nullptr || link->CanFocusCell(row, column)))
        ReplaceLastArea(*sheet, area);
    }
  } else if (TdxSpreadSheetTableViewCellViewInfo* cell = CellViewInfoAtHitPoint()) {
    FCellHintController->Show(cell);
  } else {
    FCellHintController->Hide();
  }
  TdxSpreadSheetCustomController::DoMouseMove(AShift, AX, AY);
}

void TdxSpreadSheetTableViewController::FollowHyperlink(TdxSpreadSheetHyperlink& AHyperlink) {
  TdxHyperlinkServicesHandler handler(FControl->Services());
  AHyperlink.Execute(handler);
}

void TdxSpreadSheetTableViewController::DoMouseUp(TdxSpreadSheetMouseButton AButton,
                                                  const TShiftState& AShift, int32_t AX, int32_t AY) {
  FScrollingTimer->SetEnabled(false);
  if (FDragAndDropObject) {
    std::unique_ptr<TdxSpreadSheetCustomTableViewDragAndDropObject> drag = std::move(FDragAndDropObject);
    if (auto* move = dynamic_cast<TdxSpreadSheetTableViewMoveSelectionDragAndDropObject*>(drag.get()))
      move->SetCopying(AShift.Contains(TShiftStateItem::ssCtrl));
    if (auto* objectDrag = dynamic_cast<TdxSpreadSheetContainerCustomDragAndDropObject*>(drag.get()))
      objectDrag->SetShiftState(AShift);
    bool accepted = false;
    drag->DragAndDrop(FHitTest.HitPoint(), accepted);
    drag->EndDragAndDrop(accepted && AButton == TdxSpreadSheetMouseButton::mbLeft);
    SetSelectionMode(TdxSpreadSheetTableViewSelectionMode::smNone);
    FCanClickOnTheCell = true;
    FClickTimer->SetEnabled(false);
    TdxSpreadSheetCustomController::DoMouseUp(AButton, AShift, AX, AY);
    return;
  }
  // The hyperlink under the pointer: followed by a click, not by a press held past the click
  // timer, a Ctrl+click or a press that changed the selection meanwhile.
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetHyperlink* hyperlink = nullptr;
  int32_t row = -1, column = -1;
  if (sheet != nullptr && CellViewInfoAtHitPoint() != nullptr && HitCell(row, column) && row >= 0 &&
      column >= 0)
    hyperlink = sheet->Hyperlinks().FindItem(row, column);
  const bool follow =
      AButton == TdxSpreadSheetMouseButton::mbLeft && hyperlink != nullptr && CanClickOnTheCell(AShift);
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
  SetSelectionMode(TdxSpreadSheetTableViewSelectionMode::smNone);
  FCanClickOnTheCell = true;
  FClickTimer->SetEnabled(false);
  TdxSpreadSheetCustomController::DoMouseUp(AButton, AShift, AX, AY);
  // Last: following a place in the workbook may change the active sheet and its layout.
  if (follow) FollowHyperlink(*hyperlink);
}

void TdxSpreadSheetTableViewController::CheckScrolling(const TPoint& APoint) {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (viewInfo == nullptr) return;
  if (FSelectionMode == TdxSpreadSheetTableViewSelectionMode::smNone && !FDragAndDropObject) return;
  TRect inner = viewInfo->ScrollableArea();
  inner.Left += AutoScrollMargin;
  inner.Top += AutoScrollMargin;
  inner.Right -= AutoScrollMargin;
  inner.Bottom -= AutoScrollMargin;
  // Over the frozen panes (inside the cells, outside their scrollable part) nothing scrolls.
  const bool overFrozen =
      !dxPointInRect(viewInfo->ScrollableArea(), APoint) && dxPointInRect(viewInfo->CellsArea(), APoint);
  if (!dxPointInRect(inner, APoint) && !overFrozen) FScrollingTimer->SetEnabled(true);
}

void TdxSpreadSheetTableViewController::ScrollingTimerHandler() {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (sheet == nullptr || viewInfo == nullptr) {
    FScrollingTimer->SetEnabled(false);
    return;
  }
  viewInfo->Validate();
  const TPoint client = FControl->Services().CursorPos();
  // A mirrored sheet scrolls as its unmirrored layout would under the mirrored pointer.
  const TPoint p = viewInfo->MirrorPoint({ToUnzoomed(client.X), ToUnzoomed(client.Y)});
  TRect inner = viewInfo->MirrorRect(viewInfo->ScrollableArea());
  inner.Left += AutoScrollMargin;
  inner.Top += AutoScrollMargin;
  inner.Right -= AutoScrollMargin;
  inner.Bottom -= AutoScrollMargin;
  using M = TdxSpreadSheetTableViewSelectionMode;
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const int32_t firstRow = viewInfo->FirstScrollableRow();
  const int32_t firstColumn = viewInfo->FirstScrollableColumn();
  if (FSelectionMode != M::smColumns) {
    if (p.Y < inner.Top && (selection.FocusedRow() < 0 || selection.FocusedRow() > sheet->FrozenRow()))
      viewInfo->SetFirstScrollableRow(sheet->Rows().GetNextVisibleItemIndex(firstRow, false));
    else if (p.Y >= inner.Bottom)
      viewInfo->SetFirstScrollableRow(sheet->Rows().GetNextVisibleItemIndex(firstRow, true));
  }
  if (FSelectionMode != M::smRows) {
    if (p.X < inner.Left &&
        (selection.FocusedColumn() < 0 || selection.FocusedColumn() > sheet->FrozenColumn()))
      viewInfo->SetFirstScrollableColumn(sheet->Columns().GetNextVisibleItemIndex(firstColumn, false));
    else if (p.X >= inner.Right)
      viewInfo->SetFirstScrollableColumn(sheet->Columns().GetNextVisibleItemIndex(firstColumn, true));
  }
  if (viewInfo->FirstScrollableRow() != firstRow || viewInfo->FirstScrollableColumn() != firstColumn) {
    viewInfo->Validate();
    // The selection (or the drag) follows the pointer over the cells that came into view.
    FHitTest.Calculate(client);
    DoMouseMove({TShiftStateItem::ssLeft}, client.X, client.Y);
    FControl->Invalidate();
  }
}

void TdxSpreadSheetTableViewController::KeyUp(uint16_t AKey, const TShiftState& AShift) {
  if (auto* drag = dynamic_cast<TdxSpreadSheetContainerCustomDragAndDropObject*>(FDragAndDropObject.get())) {
    // A modifier let go takes effect without the pointer moving.
    drag->SetShiftState(AShift);
    drag->Repeat();
    return;
  }
  if (AKey != dxSpreadSheetKey::Control) return;
  const TPoint client = FControl->Services().CursorPos();
  FHitTest.Calculate(client);
  if (TdxSpreadSheetTableViewCellViewInfo* cell = CellViewInfoAtHitPoint()) FCellHintController->Show(cell);
}

void TdxSpreadSheetTableViewController::MouseWheel(int32_t ADelta) {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (sheet == nullptr || viewInfo == nullptr || ADelta == 0) return;
  viewInfo->Validate();
  const int64_t magnitude = ADelta < 0 ? -int64_t{ADelta} : int64_t{ADelta};
  const int32_t distance = static_cast<int32_t>(std::max<int64_t>(magnitude / 2, 1));
  const int32_t first = viewInfo->FirstScrollableRow();
  viewInfo->SetFirstScrollableRow(
      sheet->Rows().GetItemIndexFromDistance(first, ADelta > 0 ? -distance : distance));
  viewInfo->Validate();
  FControl->Invalidate();
}

void TdxSpreadSheetTableViewController::DblClick(int32_t AX, int32_t AY) {
  FCellHintController->Hide();
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (sheet == nullptr || viewInfo == nullptr) return;
  viewInfo->Validate();
  FHitTest.Calculate({AX, AY});
  if (FHitTest.HitAtResizeArea()) {
    auto* header = dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FHitTest.HitObject());
    if (header == nullptr || header->Index() < 0) return;
    const bool columns = header->IsColumnHeader();
    TdxSpreadSheetTableItems& items =
        columns ? static_cast<TdxSpreadSheetTableItems&>(sheet->Columns()) : sheet->Rows();
    const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
    const bool selected = columns ? selection.IsEntireColumnSelected(header->Index())
                                  : selection.IsEntireRowSelected(header->Index());
    // A selected header fits every selected item of its kind; another one only itself.
    sheet->BeginUpdate();
    try {
      if (!selected) {
        items.CreateItem(header->Index())->ApplyBestFit();
      } else {
        for (int32_t i = 0; i < selection.Count(); ++i) {
          const TRect& area = selection.Items(i);
          if (columns ? !dxSpreadSheetIsEntireColumnArea(area) : !dxSpreadSheetIsEntireRowArea(area))
            continue;
          const int32_t from = columns ? area.Left : area.Top;
          const int32_t to = columns ? area.Right : area.Bottom;
          items.ApplyBestFit(from, to);
        }
      }
    } catch (...) {
      sheet->EndUpdate();
      throw;
    }
    sheet->EndUpdate();
    return;
  }
  // A double click on an object opens its format dialog on the default page.
  if (auto* object = dynamic_cast<TdxSpreadSheetContainerViewInfo*>(FHitTest.HitObject())) {
    if (sheet->CanEditContainers() &&
        FControl->Services().CanRunCommand(TdxSpreadSheetViewCommand::vcCustomizeContainerDialog)) {
      sheet->SetFocusedContainer(&object->Container());
      FControl->Services().RunCommand(TdxSpreadSheetViewCommand::vcCustomizeContainerDialog, -1);
    }
    return;
  }
  // The focused cell's frame lies over its edges: a double click there edits the cell as well.
  if (FHitTest.HitAtCell() || FHitTest.HitAtSelectionFrame() ||
      dynamic_cast<TdxSpreadSheetTableViewCellViewInfo*>(FHitTest.HitObject()) != nullptr)
    FEditingController->ShowEditByMouse();
}

bool TdxSpreadSheetTableViewController::ContextPopup(const TPoint& APoint) {
  FCellHintController->LockHint();
  bool shown = false;
  try {
    TdxSpreadSheetBuiltInTableViewPopupMenu menu(FControl);
    shown = menu.Popup(APoint);
  } catch (...) {
    FCellHintController->UnlockHint();
    throw;
  }
  FCellHintController->UnlockHint();
  return shown;
}

void TdxSpreadSheetTableViewController::UpdateStates() {
  if (TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr)
    viewInfo->GroupingAreas().UpdateState();
}
