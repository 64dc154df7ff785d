#include "spreadsheet/view/SpreadSheetSelectionDragAndDrop.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Localizer.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

TPoint ClampToArea(int32_t ARow, int32_t AColumn, const TRect& AArea) {
  return {std::clamp(AColumn, AArea.Left, AArea.Right), std::clamp(ARow, AArea.Top, AArea.Bottom)};
}

bool HasValueIn(TdxSpreadSheetTableView& AView, const TRect& AArea) {
  bool found = false;
  AView.ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) {
    if (!ACell->IsEmpty()) found = true;
  });
  return found;
}

}  // namespace

// Common part

TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::
    TdxSpreadSheetTableViewCustomSelectionDragAndDropObject(TdxSpreadSheetControl* AControl,
                                                            const TPoint& APoint)
    : FControl(AControl), FStartPoint(APoint) {
  TdxSpreadSheetTableView* view = AControl != nullptr ? AControl->ActiveSheetAsTable() : nullptr;
  if (view == nullptr || view->Selection().Count() != 1 || AControl->ActiveViewInfo() == nullptr) return;
  FView = view;
  FOriginalArea = view->Selection().Area();
  FTargetArea = FOriginalArea;
}

bool TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::CellAtPoint(const TPoint& APoint, int32_t& ARow,
                                                                          int32_t& AColumn) const {
  TdxSpreadSheetTableViewInfo* layout = FControl->ActiveViewInfo();
  if (layout == nullptr) return false;
  TdxSpreadSheetTableViewHitTest& hitTest = FControl->TableViewController().HitTest();
  if (hitTest.HitPoint() != APoint) hitTest.Calculate(APoint);
  if (!layout->GetCellAtPoint(hitTest.ActualHitPoint(), ARow, AColumn, /*AClamp=*/true, /*ACheck=*/false))
    return false;
  ARow = std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex);
  AColumn = std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex);
  return true;
}

void TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::BeginDragAndDrop() {
  if (!Active()) return;
  int32_t row = FOriginalArea.Top, column = FOriginalArea.Left;
  CellAtPoint(FStartPoint, row, column);
  FCapturedCell = ClampToArea(row, column, FOriginalArea);
  // The moving frame marks the dragged cells while the pointer shows where they go.
  FView->SpreadSheet()->ClipboardArea().Initialize(FView, FOriginalArea);
  FControl->Invalidate();
}

void TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::DragAndDrop(const TPoint& APoint,
                                                                          bool& AAccepted) {
  AAccepted = false;
  int32_t row = -1, column = -1;
  if (!Active() || !CellAtPoint(APoint, row, column)) return;
  AAccepted = DoDragAndDrop(row, column);
}

void TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (!Active()) return;
  const auto resetFrame = [&] {
    FView->SpreadSheet()->ClipboardArea().Reset();
    FControl->Invalidate();
  };
  if (AAccepted && FTargetArea != FOriginalArea && dxSpreadSheetIsValidArea(FTargetArea)) {
    try {
      Drop();
    } catch (...) {
      SelectArea(FOriginalArea);
      resetFrame();
      throw;
    }
  } else {
    SelectArea(FOriginalArea);
  }
  resetFrame();
}

void TdxSpreadSheetTableViewCustomSelectionDragAndDropObject::SelectArea(const TRect& AArea) {
  FTargetArea = AArea;
  FView->Selection().Add(AArea, false, AArea.Left, AArea.Top);
}

// Auto fill

TcxDirection TdxSpreadSheetTableViewAutoFillDragAndDropObject::CalculateDirection(const TRect& AArea,
                                                                                  int32_t ARow,
                                                                                  int32_t AColumn) {
  const int64_t columns = AColumn < AArea.Left ? int64_t{AArea.Left} - AColumn
                                               : (AColumn > AArea.Right ? int64_t{AColumn} - AArea.Right : 0);
  const int64_t rows =
      ARow < AArea.Top ? int64_t{AArea.Top} - ARow : (ARow > AArea.Bottom ? int64_t{ARow} - AArea.Bottom : 0);
  if (columns == 0 && rows == 0) return TcxDirection::dirNone;
  if (rows > columns) return ARow < AArea.Top ? TcxDirection::dirUp : TcxDirection::dirDown;
  return AColumn < AArea.Left ? TcxDirection::dirLeft : TcxDirection::dirRight;
}

bool TdxSpreadSheetTableViewAutoFillDragAndDropObject::DoDragAndDrop(int32_t ARow, int32_t AColumn) {
  FDirection = CalculateDirection(FOriginalArea, ARow, AColumn);
  TRect target = FOriginalArea;
  switch (FDirection) {
    case TcxDirection::dirLeft:
      target.Left = AColumn;
      break;
    case TcxDirection::dirRight:
      target.Right = AColumn;
      break;
    case TcxDirection::dirUp:
      target.Top = ARow;
      break;
    case TcxDirection::dirDown:
      target.Bottom = ARow;
      break;
    case TcxDirection::dirNone:
      target = cxRect(FOriginalArea.Left, FOriginalArea.Top, AColumn, ARow);
      break;
  }
  if (target != FTargetArea) SelectArea(target);
  return FDirection != TcxDirection::dirNone;
}

void TdxSpreadSheetTableViewAutoFillDragAndDropObject::Drop() {
  // The fill is one undo step of its own; the filled area stays selected.
  const TRect target = FTargetArea;
  TdxSpreadSheetTableViewAutoFillingHelper::FillData(FView, FOriginalArea, target);
  SelectArea(target);
}

// Moving the selection

bool TdxSpreadSheetTableViewMoveSelectionDragAndDropObject::DoDragAndDrop(int32_t ARow, int32_t AColumn) {
  int64_t dx = int64_t{AColumn} - FCapturedCell.X;
  int64_t dy = int64_t{ARow} - FCapturedCell.Y;
  const bool wholeRows = FOriginalArea.Left == 0 && FOriginalArea.Right > dxSpreadSheetMaxColumnIndex - 1;
  const bool wholeColumns = FOriginalArea.Top == 0 && FOriginalArea.Bottom > dxSpreadSheetMaxRowIndex - 1;
  if (wholeRows) dx = 0;
  if (wholeColumns) dy = 0;
  const int64_t width = int64_t{FOriginalArea.Right} - FOriginalArea.Left;
  const int64_t height = int64_t{FOriginalArea.Bottom} - FOriginalArea.Top;
  // The whole block stays on the sheet.
  const int64_t left = std::clamp<int64_t>(FOriginalArea.Left + dx, 0, dxSpreadSheetMaxColumnIndex - width);
  const int64_t top = std::clamp<int64_t>(FOriginalArea.Top + dy, 0, dxSpreadSheetMaxRowIndex - height);
  TRect target = cxRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                        static_cast<int32_t>(left + width), static_cast<int32_t>(top + height));
  if (!wholeRows && !wholeColumns) {
    const TRect grown = FView->MergedCells().ExpandArea(target);
    target = cxRect(grown.Left, grown.Top, static_cast<int32_t>(grown.Left + width),
                    static_cast<int32_t>(grown.Top + height));
  }
  if (target != FTargetArea) SelectArea(target);
  return true;
}

void TdxSpreadSheetTableViewMoveSelectionDragAndDropObject::Drop() {
  const TRect target = FTargetArea;
  if (FView->Selection().FocusedContainer() != nullptr)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
  FView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace, target);
  if (!FCopying) FView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, FOriginalArea);
  if (HasValueIn(*FView, target) &&
      !FControl->Services().Confirm(platform::GetResourceString(sdxReplaceCellsDataConfirmation))) {
    SelectArea(FOriginalArea);
    return;
  }
  TdxCustomSpreadSheet& book = *FView->SpreadSheet();
  SelectArea(FOriginalArea);
  dxSpreadSheetUpdate(book, [&] {
    dxSpreadSheetHistoryActionBracket(
        &book.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryDragAndDropAction>, [&] {
          SelectArea(target);
          if (FCopying) {
            // The program's own data carries the cells, as a copy and paste would.
            TdxSpreadSheetClipboardDataRef data = TdxSpreadSheetBinaryClipboardFormat::Instance().Build(
                FOriginalArea, nullptr, FView, TdxSpreadSheetClipboardCopyMode::ccmCopy);
            if (data) data->Paste(FView, TPoint{target.Left, target.Top}, dxSpreadSheetDefaultPasteOptions());
          } else {
            dxSpreadSheetMoveCells(FView, FOriginalArea, TPoint{target.Left, target.Top});
          }
        });
  });
  SelectArea(target);
}
