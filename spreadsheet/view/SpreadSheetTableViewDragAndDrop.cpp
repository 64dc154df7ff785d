#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

// A sheet point to client pixels: the layout's pane shift undone, then the zoom.
TPoint SheetToClient(const TdxSpreadSheetTableViewInfo& ALayout, const TPoint& APoint, int32_t AZoom) {
  const TRect screen = ALayout.ContentRectToScreenRect({APoint.X, APoint.Y, APoint.X, APoint.Y});
  return {platform::MulDiv(screen.Left, AZoom, 100), platform::MulDiv(screen.Top, AZoom, 100)};
}

}  // namespace

TdxSpreadSheetResizeTableItemDragAndDropObject::TdxSpreadSheetResizeTableItemDragAndDropObject(
    TdxSpreadSheetControl* AControl, const TPoint& APoint)
    : FControl(AControl), FStartPosition(APoint) {
  TdxSpreadSheetTableViewInfo* layout = AControl != nullptr ? AControl->ActiveViewInfo() : nullptr;
  if (layout == nullptr) return;
  TdxSpreadSheetTableViewHitTest& hitTest = AControl->TableViewController().HitTest();
  auto* header = dynamic_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(hitTest.HitObject());
  if (header == nullptr || header->Index() < 0 || !hitTest.HitAtResizeArea()) return;
  if (!hitTest.HitAtColumnHeader() && !hitTest.HitAtRowHeader()) return;
  FView = &layout->TableView();
  FColumns = hitTest.HitAtColumnHeader();
  FItems = FColumns ? static_cast<TdxSpreadSheetTableItems*>(&FView->Columns())
                    : static_cast<TdxSpreadSheetTableItems*>(&FView->Rows());
  FItemIndex = header->Index();
  FZoom = std::max(layout->ActualZoomFactor(), 1);
  // The start line is the item's leading edge; with the next item hidden, a row's line sits at its
  // bottom, where the hidden row will come back.
  const TRect& bounds = header->Bounds();
  FRightToLeft = FColumns && layout->IsRightToLeftLayout();
  // A mirrored column starts at its right edge.
  TPoint start{FRightToLeft ? bounds.Right : bounds.Left, bounds.Top};
  if (FItemIndex < (FColumns ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex) &&
      !FItems->IsItemVisible(FItemIndex + 1))
    start = {bounds.Left, bounds.Bottom};
  FItemStartPoint = SheetToClient(*layout, start, FZoom);
  FPreviousPosition = FStartPosition;
  FCurrentPosition = FStartPosition;
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::BeginDragAndDrop() {
  if (!Active()) return;
  FPreviousPosition = FStartPosition;
  FCurrentPosition = FStartPosition;
  InvalidateView();
}

TPoint TdxSpreadSheetResizeTableItemDragAndDropObject::ClampToCells(const TPoint& APoint) const {
  TdxSpreadSheetTableViewInfo* layout = FControl->ActiveViewInfo();
  if (layout == nullptr) return APoint;
  const TRect& cells = layout->CellsArea();
  const TRect& bounds = layout->Bounds();
  // The cells reach the bounds' far edge: the left one in a mirrored sheet.
  const bool mirrored = layout->IsRightToLeftLayout();
  const int32_t left =
      platform::MulDiv(mirrored ? std::min(cells.Left, bounds.Left) : cells.Left, FZoom, 100);
  const int32_t top = platform::MulDiv(cells.Top, FZoom, 100);
  const int32_t right =
      platform::MulDiv(mirrored ? cells.Right : std::max(cells.Right, bounds.Right), FZoom, 100);
  const int32_t bottom = platform::MulDiv(std::max(cells.Bottom, bounds.Bottom), FZoom, 100);
  return {std::clamp(APoint.X, left, std::max(left, right)),
          std::clamp(APoint.Y, top, std::max(top, bottom))};
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::DragAndDrop(const TPoint& APoint, bool& AAccepted) {
  AAccepted = Active();
  if (!Active()) return;
  FPreviousPosition = ClampToCells(FPreviousPosition);
  const TPoint current = ClampToCells(APoint);
  const bool moved = FColumns ? current.X != FPreviousPosition.X : current.Y != FPreviousPosition.Y;
  FCurrentPosition = current;
  if (!moved) return;
  FPreviousPosition = current;
  InvalidateView();
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  if (!Active()) return;
  // A mirrored column widens as its border is dragged to the left.
  const int32_t distance = FColumns ? (FCurrentPosition.X - FStartPosition.X) * (FRightToLeft ? -1 : 1)
                                    : FCurrentPosition.Y - FStartPosition.Y;
  // Back to unzoomed pixels, halves away from zero.
  const int32_t delta = static_cast<int32_t>(std::lround(static_cast<double>(distance) * 100.0 / FZoom));
  if (AAccepted && delta != 0) {
    TdxCustomSpreadSheet* book = FView->SpreadSheet();
    TdxSpreadSheetHistory* history =
        book != nullptr && book->History().CanAddCommand() ? &book->History() : nullptr;
    FView->BeginUpdate();
    platform::TryFinally(
        [&] {
          dxSpreadSheetHistoryActionBracket(
              history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>,
              [&] { ApplySize(delta); });
        },
        [&] { FView->EndUpdate(); });
  }
  FItems = nullptr;  // a finished drag does nothing more
  InvalidateView();
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::ApplySize(int32_t ADelta) {
  FItems->ChangeItemSize(FItemIndex, ADelta);
  const TdxSpreadSheetTableViewSelection& selection = FView->Selection();
  const bool entire =
      FColumns ? selection.IsColumnSelected(FItemIndex) && selection.IsEntireColumnSelected(FItemIndex)
               : selection.IsRowSelected(FItemIndex) && selection.IsEntireRowSelected(FItemIndex);
  if (!entire) return;
  const int32_t size = FItems->GetItemSize(FItemIndex);
  TRect all{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex};
  bool wholeSheet = false;
  TRect united{-1, -1, -1, -1};
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TRect& area = selection.Items(i);
    if (area.Left <= 0 && area.Top <= 0 && area.Right >= all.Right && area.Bottom >= all.Bottom)
      wholeSheet = true;
    united = united.Left < 0
                 ? area
                 : TRect{std::min(united.Left, area.Left), std::min(united.Top, area.Top),
                         std::max(united.Right, area.Right), std::max(united.Bottom, area.Bottom)};
  }
  if (wholeSheet) {
    std::vector<TdxSpreadSheetTableItem*> existing;
    for (TdxSpreadSheetTableItem* item = FItems->First(); item != nullptr; item = item->Next())
      existing.push_back(item);
    for (TdxSpreadSheetTableItem* item : existing) item->SetSize(size);
    // The ranges hidden or resized at once take the size as items would.
    const std::vector<TdxSpreadSheetTableItemRun> runs(FItems->Runs().begin(), FItems->Runs().end());
    for (const TdxSpreadSheetTableItemRun& run : runs) FItems->SetItemsSize(run.First, run.Last, size);
    FItems->SetDefaultSize(size);
    return;
  }
  if (united.Left < 0) return;
  const int32_t first = std::max(FColumns ? united.Left : united.Top, 0);
  const int32_t last = std::min(FColumns ? united.Right : united.Bottom,
                                FColumns ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex);
  // Each stretch of selected rows or columns takes the size at once, as one run.
  int32_t stretch = -1;
  for (int32_t index = first; index <= last + 1; ++index) {
    const bool selected = index <= last && (FColumns ? selection.IsEntireColumnSelected(index)
                                                     : selection.IsEntireRowSelected(index));
    if (selected && stretch < 0) stretch = index;
    if (!selected && stretch >= 0) {
      FItems->SetItemsSize(stretch, index - 1, size);
      stretch = -1;
    }
  }
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::InvalidateView() const {
  if (FControl != nullptr) FControl->Invalidate(FControl->ClientBounds());
}

void TdxSpreadSheetResizeTableItemDragAndDropObject::Draw(platform::Canvas& ACanvas) const {
  if (!Active()) return;
  const TRect client = FControl->ClientBounds();
  const std::vector<float> dots{1.0f, 1.0f};
  for (const int32_t line : {ItemStartLine(), CurrentLine()}) {
    const float at = static_cast<float>(line) + 0.5f;
    std::vector<TPointF> points;
    if (FColumns)
      points = {{at, static_cast<float>(client.Top)}, {at, static_cast<float>(client.Bottom)}};
    else
      points = {{static_cast<float>(client.Left), at}, {static_cast<float>(client.Right), at}};
    ACanvas.DrawLines(0xFF000000u, 1.0f, points, dots);
  }
}
