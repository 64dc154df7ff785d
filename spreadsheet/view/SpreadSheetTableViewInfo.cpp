/*
 * Lays out and paints one sheet: the columns and rows that fit the control, their headers, cells,
 * merged areas, outlines, print lines and floating objects. Scrolling marks the layout dirty and
 * Validate brings it up to date. CalculateCore runs its steps in a fixed order, as later ones read
 * FCellsArea, FVisibleCells and the separator positions left by earlier ones. Past frozen panes,
 * layout coordinates still include the room scrolled away; a pane's origin is subtracted when
 * drawing and added when hit-testing. A right-to-left sheet is laid out left to right, then
 * mirrored, so later geometry first mirrors back.
 */
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetReferenceHighlighter.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"
#include "spreadsheet/view/SpreadSheetTableViewPrintAreas.h"

namespace {

// Stands in where a layout has no control to supply a painter. The static is built on the first
// call and shared by all such layouts, so it must hold nothing that belongs to one sheet.
TdxSpreadSheetLookAndFeelPainter& DefaultLookAndFeelPainter() {
  static TdxSpreadSheetLookAndFeelPainter painter;
  return painter;
}

int32_t ItemSize(TdxSpreadSheetTableItems& AItems, int32_t AIndex) { return AItems.GetItemSize(AIndex); }

}  // namespace

// --- Lists -------------------------------------------------------------------------------------

TdxSpreadSheetTableViewCellViewInfo* TdxSpreadSheetTableViewCellViewInfoList::AddCell(
    std::unique_ptr<TdxSpreadSheetTableViewCellViewInfo> AItem) {
  // The plain pointer is taken before the move, which leaves AItem empty. The list owns the item;
  // the index only refers to it. A second item for the same row and column would replace the first
  // in the index while both stay in the list, so callers look with FindItemForCell first.
  auto* item = AItem.get();
  FIndex[Key(item->Row(), item->Column())] = item;
  Add(std::move(AItem));
  return item;
}

void TdxSpreadSheetTableViewCellViewInfoList::Clear() {
  FIndex.clear();
  // The inherited Clear may leave items in the list, such as a permanent focused cell. The index
  // is emptied before and rebuilt from what is left afterwards, so that it neither points to a
  // destroyed item nor misses a kept one.
  TdxSpreadSheetCellViewInfoList::Clear();
  for (auto& item : FItems) {
    auto* cell = static_cast<TdxSpreadSheetTableViewCellViewInfo*>(item.get());
    FIndex[Key(cell->Row(), cell->Column())] = cell;
  }
}

TdxSpreadSheetTableViewCellViewInfo* TdxSpreadSheetTableViewCellViewInfoList::FindItemForCell(
    int32_t ARow, int32_t AColumn) const {
  auto it = FIndex.find(Key(ARow, AColumn));
  return it == FIndex.end() ? nullptr : it->second;
}

// AIndex has to lie between 0 and Count() - 1. The cast relies on the list holding cell view infos
// only, which is why cells are added through AddCell.
TdxSpreadSheetTableViewCellViewInfo* TdxSpreadSheetTableViewCellViewInfoList::Cell(int32_t AIndex) const {
  return static_cast<TdxSpreadSheetTableViewCellViewInfo*>(FItems[static_cast<size_t>(AIndex)].get());
}

TdxSpreadSheetTableViewMergedCellViewInfo* TdxSpreadSheetTableViewMergedCellViewInfoList::AddMerged(
    std::unique_ptr<TdxSpreadSheetTableViewMergedCellViewInfo> A) {
  auto* item = A.get();
  // Keyed by the merged cell object itself, so the layout keeps one view info for a merged area
  // however many of its cells are shown. AddCell asks Find before it creates another.
  FIndex[item->MergedCell()] = item;
  Add(std::move(A));
  return item;
}

void TdxSpreadSheetTableViewMergedCellViewInfoList::Clear() {
  FIndex.clear();
  FItems.clear();
}

TdxSpreadSheetTableViewMergedCellViewInfo* TdxSpreadSheetTableViewMergedCellViewInfoList::Find(
    const TdxSpreadSheetMergedCell* AMergedCell) const {
  auto it = FIndex.find(AMergedCell);
  return it == FIndex.end() ? nullptr : it->second;
}

// --- TdxSpreadSheetTableViewHitTest ------------------------------------------------------------

void TdxSpreadSheetTableViewHitTest::CalculateActualHitPoint() {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  // Layout coordinates are unzoomed: at 200 % a mouse position of 300 becomes 150. Without an
  // active layout 100 leaves the point as it is and keeps the division below defined.
  const int32_t zoom = viewInfo != nullptr ? viewInfo->ActualZoomFactor() : 100;
  SetActualHitPoint(
      {platform::MulDivTrunc(HitPoint().X, 100, zoom), platform::MulDivTrunc(HitPoint().Y, 100, zoom)});
}

void TdxSpreadSheetTableViewHitTest::DoCalculate() {
  TdxSpreadSheetTableViewInfo* viewInfo = FControl != nullptr ? FControl->ActiveViewInfo() : nullptr;
  if (viewInfo != nullptr) viewInfo->InitHitTest(*this);
}

// --- TdxSpreadSheetTableViewInfo ---------------------------------------------------------------

TdxSpreadSheetTableViewInfo::TdxSpreadSheetTableViewInfo(TdxSpreadSheetTableView* AView)
    : TdxSpreadSheetCustomViewViewInfo(AView),
      FTableView(AView),
      FPainter(std::make_unique<TdxSpreadSheetTableViewPainter>(this)),
      FSelectionCell(std::make_unique<TdxSpreadSheetTableViewSelectionViewInfo>(this)),
      FContainers(std::make_unique<TdxSpreadSheetContainerViewInfoList>()) {
  // A layout made again for a sheet (a control installed after it) takes over the focused object
  // the sheet or its earlier layout held.
  FFocusedContainer = AView->FocusedContainer();
  // And the scroll: a file read before the view was made keeps the first cell it showed.
  const int32_t row = AView->FirstScrollableRow(), column = AView->FirstScrollableColumn();
  if (AView->FrozenRow() < 0)
    FVisibleCells.Top = row;
  else
    FFirstScrollableRow = row;
  if (AView->FrozenColumn() < 0)
    FVisibleCells.Left = column;
  else
    FFirstScrollableColumn = column;
  // Linked last, when the scroll fields that the sheet can read back through the link already hold
  // their values.
  AView->SetViewLink(this);
}

TdxSpreadSheetTableViewInfo::~TdxSpreadSheetTableViewInfo() {
  // A newer layout may already have taken the link, as the constructor does; only a link that
  // still leads here is cut.
  if (FTableView->ViewLink() == this) FTableView->SetViewLink(nullptr);
  // Points into FCells, so it is dropped before the cells are.
  FFocusedCell = nullptr;
  FCells.Clear();
}

TdxCustomSpreadSheet& TdxSpreadSheetTableViewInfo::SpreadSheet() const { return *FTableView->SpreadSheet(); }

TdxSpreadSheetLookAndFeelPainter& TdxSpreadSheetTableViewInfo::LookAndFeelPainter() const {
  TdxSpreadSheetControl* control = Control();
  return control != nullptr ? control->LookAndFeelPainter() : DefaultLookAndFeelPainter();
}

// Code that reads visible indexes or bounds calls this first, as GetCellAtPoint and
// MakeAreaVisible do. On an up-to-date layout it does nothing, so repeated calls cost no repaint.
void TdxSpreadSheetTableViewInfo::Validate() {
  if (!IsDirty()) return;
  SetIsDirty(false);
  if (TdxSpreadSheetControl* control = Control()) control->Invalidate();
}

int32_t TdxSpreadSheetTableViewInfo::FrozenColumn() const { return FTableView->FrozenColumn(); }
int32_t TdxSpreadSheetTableViewInfo::FrozenRow() const { return FTableView->FrozenRow(); }
int32_t TdxSpreadSheetTableViewInfo::FrozenPaneSeparatorWidth() const {
  return SpreadSheet().OptionsView().FrozenPaneSeparatorWidth();
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableViewInfo::DefaultCellStyleHandle() const {
  return SpreadSheet().CellStyles().DefaultStyle();
}

TRect TdxSpreadSheetTableViewInfo::GetViewBounds() const {
  TdxSpreadSheetControl* control = Control();
  if (control == nullptr) return {0, 0, 0, 0};
  // Laid out left to right, the sheet starts at the control's left edge; with the vertical scroll
  // bar standing left of a right-to-left sheet the client is moved there, past the bar, and the
  // mirror of the whole width (AfterCalculate) brings it back right of the bar.
  const TRect client = control->ClientBounds();
  if (!control->VerticalScrollBarOnLeft()) return client;
  // Its right edge moved by the bar's width in whole pixels of the sheet's own (rounded down), so
  // that the mirrored layout, rounded outwards on the right, still reaches the bar on the left.
  const int32_t size = control->ScrollBarSize();
  const int64_t zoom = std::max(GetActualZoomFactor(), 1);
  // For a bar of 17 pixels at 150 %, 17 * 100 / 150 is 11 and 11 * 150 / 100 is 16. A client from
  // 17 to 817 then becomes 0 to 801: the left edge moves by the full 17, the right edge by 16. The
  // 64-bit product keeps the multiplication from overflowing.
  const auto bar = static_cast<int32_t>(int64_t{size} * 100 / zoom * zoom / 100);
  return {client.Left - size, client.Top, client.Right - bar, client.Bottom};
}

int32_t TdxSpreadSheetTableViewInfo::GetActualZoomFactor() const {
  TdxSpreadSheetControl* control = Control();
  const int32_t zoom = FTableView->Options().ZoomFactor();
  // With equal scale parts the sheet's own zoom is returned without passing through a rounding
  // division. Otherwise 100 % with a scale of 144 to 96 becomes 150 %.
  if (control == nullptr || control->ScaleDenominator() == control->ScaleNumerator()) return zoom;
  return platform::MulDiv(zoom, control->ScaleNumerator(), control->ScaleDenominator());
}

void TdxSpreadSheetTableViewInfo::FlushPainterCache() { FPainter->FlushCache(); }

// The outline trees keep themselves valid on every change of the model.
void TdxSpreadSheetTableViewInfo::BeforeCalculate() {}

// Empties the layout ahead of a new calculation. Several fields point into the lists, so they are
// reset first: a focused cell that is not permanent goes with FCells, and the two outline area
// pointers go with FGroupingAreas.
void TdxSpreadSheetTableViewInfo::Clear() {
  if (FFocusedCell != nullptr && !FFocusedCell->IsPermanent()) FFocusedCell = nullptr;
  // A permanent focused cell outlives this call, but the merged view info it refers to does not.
  // AddCell sets the reference again if the cell is laid out.
  if (FFocusedCell != nullptr) FFocusedCell->SetMergedCell(nullptr);
  FGroupingAreaLeft = nullptr;
  FGroupingAreaTop = nullptr;
  FBackgroundCells.Clear();
  FCells.Clear();
  FCellsOverlay.Clear();
  FColumnsHeader.Clear();
  FGroupingAreas.Clear();
  FRowsHeader.Clear();
  FMergedCells.Clear();
  FContainers->Clear();
}

void TdxSpreadSheetTableViewInfo::CalculateViewParams() {
  TdxSpreadSheetControl* control = Control();
  // Without a control the three styles keep the values they had; the grid line settings below come
  // from the sheet and are still read.
  if (control != nullptr) {
    FContentParams = control->ContentStyle();
    FHeaderParams = control->HeaderStyle();
    FSelectionParams = control->SelectionStyle();
  }
  FHasGridLines = FTableView->Options().ActualGridLines();
  const TColor gridLineColor = SpreadSheet().OptionsView().GridLineColor();
  // Default and none both mean that no colour was chosen, so the painter's own colour is used.
  FGridLineColor = gridLineColor == clDefault || gridLineColor == clNone
                       ? LookAndFeelPainter().DefaultGridLineColor()
                       : gridLineColor;
}

void TdxSpreadSheetTableViewInfo::CalculateCore() {
  // Without a control there is no canvas to measure text on, so no headers or cells are made and
  // the cells area is simply the bounds.
  if (Control() == nullptr) {
    FHeaderSize = {0, 0};
    FCellsArea = FBounds;
    return;
  }
  // The rows that wait to fit their cells fit now that they are measured: a height that follows
  // from the content, not an edit (opening a workbook and scrolling through it changes nothing).
  FTableView->RunUpkeep([this] { FTableView->Rows().CheckBestFit(); });
  // The order matters. The cells area fixes the visible range and the separator positions, the
  // headers turn these into item bounds and widen the cells area, the cells are built where
  // headers cross, and the print lines and floating objects are placed on the finished geometry.
  CalculateCellsArea(FBounds);
  CalculateGroupingAreas();
  CalculateHeaders();
  CalculateCells();
  CalculatePrintAreas();
  FContainers->Calculate(this);
}

void TdxSpreadSheetTableViewInfo::AfterCalculate() {
  // Cleared first, so that a sheet laid out left to right keeps no mirror bounds from an earlier
  // layout.
  FRightToLeftClientBounds = {0, 0, 0, 0};
  if (FTableView->Options().ActualRightToLeftLayout()) {
    // The layout is made left to right and then mirrored as a whole across the client and the
    // vertical scroll bar's column, so that a mirrored sheet is the left-to-right one seen in a
    // mirror (its texts excepted), the bar on its left.
    TdxSpreadSheetControl* control = Control();
    const TRect client = control != nullptr ? control->ClientBoundsWithVerticalScrollBar() : GetViewBounds();
    const int32_t zoom = std::max(GetActualZoomFactor(), 1);
    // The client in the sheet's own pixels, rounded outwards: a right edge rounded down would
    // mirror the sheet short of the client's last device column at a zoom that does not divide
    // its width (641 pixels at 200 %), leaving that column unpainted.
    auto unzoomed = [zoom](int32_t AValue, bool AUp) {
      const int64_t scaled = int64_t{AValue} * 100;
      // Integer division cuts towards zero, so a negative value with a remainder needs one more
      // step down. At 150 %, -17 gives -1700 / 150 = -11 with remainder -50: rounded down it is
      // -12, rounded up -11.
      const int64_t down = scaled / zoom - (scaled % zoom < 0 ? 1 : 0);
      return static_cast<int32_t>(AUp && scaled % zoom != 0 ? down + 1 : down);
    };
    RightToLeftConversion({unzoomed(client.Left, false), unzoomed(client.Top, false),
                           unzoomed(client.Right, true), unzoomed(client.Bottom, true)});
  }
  // States and the selection are taken from the final bounds, so this has to follow the mirroring.
  UpdateState();
  if (TdxSpreadSheetControl* control = Control()) {
    // Only the active sheet may set the control's scroll bars; a layout calculated in the
    // background leaves them alone.
    if (control->ActiveViewInfo() == this) control->UpdateScrollBars();
  }
}

void TdxSpreadSheetTableViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  // Lazy view infos calculate themselves as they are mirrored, still in the unmirrored layout:
  // the flag goes up only at the end.
  FBounds = dxMirrorRect(FBounds, AClientBounds);
  FGroupingAreas.RightToLeftConversion(AClientBounds);
  FScrollableArea = dxMirrorRect(FScrollableArea, AClientBounds);
  FCellsArea = dxMirrorRect(FCellsArea, AClientBounds);
  // -1 means that no column is frozen and must survive the mirroring. The position is an edge
  // between pixels, so it maps to left + right - position: 120 in a client from 0 to 800 becomes
  // 680.
  if (FFrozenColumnSeparatorPosition != -1)
    FFrozenColumnSeparatorPosition =
        AClientBounds.Left + AClientBounds.Right - FFrozenColumnSeparatorPosition;
  FRowsHeader.RightToLeftConversion(AClientBounds);
  FColumnsHeader.RightToLeftConversion(AClientBounds);
  FMergedCells.RightToLeftConversion(AClientBounds);
  FCells.RightToLeftConversion(AClientBounds);
  FCellsOverlay.RightToLeftConversion(AClientBounds);
  FBackgroundCells.RightToLeftConversion(AClientBounds);
  FRightToLeftClientBounds = AClientBounds;
  FIsRightToLeftLayout = true;
  // Last: a comment's line is drawn to its cell as the mirrored layout has it.
  FContainers->RightToLeftConversion(AClientBounds);
}

// Converts in either direction, since mirroring twice gives the original rectangle. Geometry
// methods mirror their input, calculate left to right, and mirror the result; for a left-to-right
// sheet both steps change nothing.
TRect TdxSpreadSheetTableViewInfo::MirrorRect(const TRect& ARect) const {
  return FIsRightToLeftLayout ? dxMirrorRect(ARect, FRightToLeftClientBounds) : ARect;
}

int32_t TdxSpreadSheetTableViewInfo::MirrorX(int32_t AX) const {
  // A pixel and not an edge, hence the extra -1: in a client from 0 to 800, pixel 0 maps to 799
  // and 799 back to 0.
  return FIsRightToLeftLayout ? FRightToLeftClientBounds.Left + FRightToLeftClientBounds.Right - 1 - AX : AX;
}

// Undoes the mirroring of the separator for code that calculates left to right. -1 is passed
// through, so callers can still test for no frozen columns.
int32_t TdxSpreadSheetTableViewInfo::LeftToRightColumnSeparatorPosition() const {
  if (!FIsRightToLeftLayout || FFrozenColumnSeparatorPosition == -1) return FFrozenColumnSeparatorPosition;
  return FRightToLeftClientBounds.Left + FRightToLeftClientBounds.Right - FFrozenColumnSeparatorPosition;
}

void TdxSpreadSheetTableViewInfo::UpdateState() {
  FColumnsHeader.UpdateState();
  FRowsHeader.UpdateState();
  FGroupingAreas.UpdateState();
  FContainers->UpdateState();
  CalculateSelection();
}

void TdxSpreadSheetTableViewInfo::CalculateSelection() {
  // The focused cell's view info is looked up anew because a layout may have replaced it. It is
  // null when the cell is not laid out, for instance after scrolling away from it.
  const TdxSpreadSheetTableViewSelection& selection = FTableView->Selection();
  FFocusedCell = FCells.FindItemForCell(selection.FocusedRow(), selection.FocusedColumn());
  FSelectionCell->Calculate();
}

// --- Cells area, headers and visible cells -----------------------------------------------------

void TdxSpreadSheetTableViewInfo::CreateGroupingAreas() {
  if (FTableView->Columns().Groups().Count() > 0) {
    FGroupingAreaTop = static_cast<TdxSpreadSheetTableViewCustomGroupingAreaViewInfo*>(
        FGroupingAreas.Add(std::make_unique<TdxSpreadSheetTableViewColumnsGroupingAreaViewInfo>(this)));
    FGroupingAreaTop->Borders();
  }
  if (FTableView->Rows().Groups().Count() > 0)
    FGroupingAreaLeft = static_cast<TdxSpreadSheetTableViewCustomGroupingAreaViewInfo*>(
        FGroupingAreas.Add(std::make_unique<TdxSpreadSheetTableViewRowsGroupingAreaViewInfo>(this)));
}

TSize TdxSpreadSheetTableViewInfo::MeasureHeaderSize(platform::Canvas& ACanvas) {
  // Taking at least 100 keeps the header three digits wide near the top of the sheet, so it does
  // not change width as two-digit rows scroll in and out. With a last row index of 1200 four
  // digits are measured.
  const String text = platform::IntToStr(std::max(FVisibleCells.Bottom, 100));
  TdxSpreadSheetLookAndFeelPainter& painter = LookAndFeelPainter();
  const int32_t width = painter.HeaderWidth(ACanvas, FHeaderParams.Font, text) + 4;
  const int32_t height = painter.HeaderHeight(ACanvas.TextLineHeight(FHeaderParams.Font)) + 2;
  return {width, height};
}

void TdxSpreadSheetTableViewInfo::CalculateCellsArea(const TRect& ARect) {
  CreateGroupingAreas();
  TRect r = ARect;
  if (FGroupingAreaTop != nullptr) r.Top += FGroupingAreaTop->MeasureSize();
  if (FGroupingAreaLeft != nullptr) r.Left += FGroupingAreaLeft->MeasureSize();
  FCellsArea = r;
  if (FTableView->Options().ActualHeaders()) {
    platform::Canvas& canvas = Control()->ScreenCanvas();
    // Header width and visible range depend on each other: the width comes from the last visible
    // row, which the first pass may change. After a jump from row 50 to 1200 the first pass still
    // measures three digits and the second measures four.
    for (int32_t pass = 0; pass < 2; ++pass) {
      FHeaderSize = MeasureHeaderSize(canvas);
      FCellsArea.Left = r.Left + FHeaderSize.cx;
      FCellsArea.Top = r.Top + FHeaderSize.cy;
      CalculateVisibleCells();
    }
  } else {
    FHeaderSize = {0, 0};
    CalculateVisibleCells();
  }
}

// Walks from AStart, using up AAvailable, and returns the last item at least partly shown and the
// separator's position. Without frozen items, from 5 with 50 pixels and items of 20, room falls to
// 30, 10 and -10, giving 7 and a separator of -1. With items 0 and 1 frozen, scrolled to 10, start
// position 40, 100 pixels and a separator of 1, the walk is 0, 1, 10, 11, 12 and the separator
// lies at 40 + 40 = 80.
void TdxSpreadSheetTableViewInfo::CalculateVisibleRange(TdxSpreadSheetTableItems& AItems, int32_t AAvailable,
                                                        int32_t AStart, int32_t AStartPos, int32_t ALast,
                                                        int32_t AFirstScrollable, int32_t AFrozen,
                                                        int32_t& ALastResult, int32_t& ASeparator) {
  int32_t last = AStart;
  int32_t separator = 0;
  int32_t available = AAvailable;
  const int32_t separatorWidth = FrozenPaneSeparatorWidth();
  while (available > 0 && last < ALast) {
    const int32_t size = ItemSize(AItems, last);
    // Hidden frozen items are not skipped here. They take the ordinary path with size 0, so that
    // the walk still meets the last frozen index and makes its jump to the scrolled part.
    if (size == 0 && AFrozen < last) {
      // Hidden rows or columns (a run of them may reach the end of the grid) take no room:
      // the next shown one in one step.
      const int32_t next = AItems.GetNextVisibleItemIndex(last, true);
      // The lookup gives back the same index when no shown item follows; the walk then ends at
      // ALast and not in an endless loop.
      last = next > last ? std::min(next, ALast) : ALast;
      continue;
    }
    if (AFrozen >= last) separator += size;
    available -= size;
    if (AFrozen == last) {
      // Behind the last frozen item the walk goes on at the first scrollable one, passing what is
      // scrolled away. The separator shares one pixel with the frozen item before it, so a width
      // of 3 costs 2 pixels and a width of 1 none.
      last = AFirstScrollable;
      available += 1 - separatorWidth;
    } else if (available > 0) {
      ++last;
    }
  }
  // With frozen items the caller starts the walk at 0, so this is the case without any. The -1 is
  // what the rest of the code tests for, and the next line leaves it untouched.
  if (AFrozen < AStart) separator = -1;
  if (AFrozen >= 0) separator += AStartPos;
  ALastResult = last;
  ASeparator = separator;
}

void TdxSpreadSheetTableViewInfo::CalculateVisibleCells() {
  const int32_t frozenColumn = FrozenColumn();
  const int32_t frozenRow = FrozenRow();
  // Frozen panes always start at the first column or row, so the visible range begins at 0 and the
  // scroll position is kept in FFirstScrollableColumn and FFirstScrollableRow instead. Without
  // frozen items the start of the range is the scroll position itself.
  if (frozenColumn >= 0) FVisibleCells.Left = 0;
  if (frozenRow >= 0) FVisibleCells.Top = 0;
  CalculateVisibleRange(FTableView->Columns(), FCellsArea.Width(), FVisibleCells.Left, FCellsArea.Left,
                        dxSpreadSheetMaxColumnIndex, FirstScrollableColumn(), frozenColumn,
                        FVisibleCells.Right, FFrozenColumnSeparatorPosition);
  CalculateVisibleRange(FTableView->Rows(), FCellsArea.Height(), FVisibleCells.Top, FCellsArea.Top,
                        dxSpreadSheetMaxRowIndex, FirstScrollableRow(), frozenRow, FVisibleCells.Bottom,
                        FFrozenRowSeparatorPosition);
  // Positions come from the items' position cache, which scrolling forward keeps warm.
  FFirstColumnOrigin = frozenColumn >= 0 ? 0 : FTableView->Columns().GetPosition(FVisibleCells.Left);
  FFirstRowOrigin = frozenRow >= 0 ? 0 : FTableView->Rows().GetPosition(FVisibleCells.Top);
  // With frozen columns this is the width hidden between them and the first scrollable one: column
  // 1 frozen, scrolled to 10 and columns of 20 give 2 to 9, or 160. Both ends of GetDistance
  // count, hence the +1 and -1. Without frozen columns it equals the origin of the first visible
  // column.
  FFirstScrollableColumnOffset =
      frozenColumn >= 0 ? FTableView->Columns().GetDistance(frozenColumn + 1, FirstScrollableColumn() - 1)
                        : FFirstColumnOrigin;
  FFirstScrollableRowOffset = frozenRow >= 0
                                  ? FTableView->Rows().GetDistance(frozenRow + 1, FirstScrollableRow() - 1)
                                  : FFirstRowOrigin;
}

// Items past the frozen ones lie further right or down by what is scrolled away. Bounds clipped to
// FBounds would cut them off, so they are clipped to this larger rectangle.
TRect TdxSpreadSheetTableViewInfo::ExtendedBounds() const {
  TRect e = FBounds;
  e.Right += FFirstScrollableColumnOffset;
  e.Bottom += FFirstScrollableRowOffset;
  return e;
}

void TdxSpreadSheetTableViewInfo::CalculateGroupingAreas() {
  const TRect e = ExtendedBounds();
  if (FGroupingAreaTop != nullptr) {
    // The top area starts right of the left one and the left area starts below the top one, so the
    // corner where they would cross stays free.
    const int32_t left = e.Left + (FGroupingAreaLeft != nullptr ? FGroupingAreaLeft->MeasureSize() : 0);
    FGroupingAreaTop->SetBounds({left, e.Top, e.Right, e.Top + FGroupingAreaTop->MeasureSize()}, e);
  }
  if (FGroupingAreaLeft != nullptr) {
    const int32_t top = e.Top + (FGroupingAreaTop != nullptr ? FGroupingAreaTop->MeasureSize() : 0);
    FGroupingAreaLeft->SetBounds({e.Left, top, e.Left + FGroupingAreaLeft->MeasureSize(), e.Bottom}, e);
  }
}

void TdxSpreadSheetTableViewInfo::CalculateHeaders() {
  FVisibleColumnCount = 0;
  FVisibleRowCount = 0;
  // A first value only. Both header steps may widen FCellsArea, so the pane is taken from it again
  // afterwards.
  FScrollableArea = FCellsArea;
  CalculateColumnsHeader();
  CalculateRowsHeader();
  // What the scrollable pane shows on the screen: the cells area ends past the client where a last
  // column or row is cut (and lies further out by what is scrolled behind frozen panes), so the
  // pane is held to the client's far edges.
  FScrollableArea = FCellsArea;
  FScrollableArea.Right = std::min(FScrollableArea.Right, FBounds.Right);
  FScrollableArea.Bottom = std::min(FScrollableArea.Bottom, FBounds.Bottom);
  if (FrozenColumn() >= 0)
    FScrollableArea.Left = FrozenPaneSeparatorWidth() + FFrozenColumnSeparatorPosition - 1;
  if (FrozenRow() >= 0) FScrollableArea.Top = FrozenPaneSeparatorWidth() + FFrozenRowSeparatorPosition - 1;
  // At least one, even when a single column or row is too large to fit, so that paging still moves
  // and the scroll bars get no empty page.
  FVisibleColumnCount = std::max(FVisibleColumnCount, 1);
  FVisibleRowCount = std::max(FVisibleRowCount, 1);
}

void TdxSpreadSheetTableViewInfo::CalculateColumnsHeader() {
  // The corner goes in first, so the real column headers start at list position 1. It takes no
  // part in the neighbour chain, because previous is still null when the first column is reached.
  auto corner = std::make_unique<TdxSpreadSheetTableViewHeaderCornerCellViewInfo>(this);
  corner->Initialize(nullptr, -1, String(), {TcxNeighbor::nRight, TcxNeighbor::nBottom});
  corner->SetBounds(
      {FCellsArea.Left - FHeaderSize.cx, FCellsArea.Top - FHeaderSize.cy, FCellsArea.Left, FCellsArea.Top},
      FBounds);
  FColumnsHeader.Add(std::move(corner));
  TdxSpreadSheetTableColumns& columns = FTableView->Columns();
  const bool r1c1 = SpreadSheet().OptionsView().R1C1Reference();
  const int32_t separatorWidth = FrozenPaneSeparatorWidth();
  int32_t x = FCellsArea.Left;
  int32_t limit = FBounds.Right;
  FLastVisibleColumn = FVisibleCells.Left;
  TdxSpreadSheetTableViewHeaderCellViewInfo* previous = nullptr;
  for (int32_t i = FVisibleCells.Left; i <= FVisibleCells.Right; ++i) {
    // Reaching the separator means that the frozen columns are done. The test on i keeps the jump
    // from happening twice: after it i is past FirstScrollableColumn(), even where a zero offset
    // and a thin separator leave x unchanged.
    if (x == FFrozenColumnSeparatorPosition && FirstScrollableColumn() >= i) {
      if (separatorWidth > 0) {
        auto separator = std::make_unique<TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo>(this);
        // The separator covers the last pixel of the frozen column and runs over the full height
        // of the bounds. At position 80 with width 3 it takes 79 to 82, and the next column starts
        // at 82 before the scrolled offset is added.
        separator->SetBounds({FFrozenColumnSeparatorPosition - 1, FBounds.Top,
                              FFrozenColumnSeparatorPosition - 1 + separatorWidth, FBounds.Bottom},
                             FBounds);
        FBackgroundCells.Add(std::move(separator));
        x += separatorWidth - 1;
      }
      i = FirstScrollableColumn();
      x += FFirstScrollableColumnOffset;
      // The limit moves along with x, so the test for wholly visible columns below still compares
      // like with like.
      limit += FFirstScrollableColumnOffset;
      if (i > FVisibleCells.Right) break;
    }
    const int32_t size = ItemSize(columns, i);
    // Hidden columns get no header. The first one of the range is kept even at zero width, so the
    // list has a header to start from; CalculateCells passes over its empty rectangle.
    if (size <= 0 && i != FVisibleCells.Left) continue;
    auto header = std::make_unique<TdxSpreadSheetTableViewColumnHeaderCellViewInfo>(this);
    header->Initialize(columns.GetItem(i), i,
                       r1c1 ? platform::IntToStr(int64_t{i} + 1) : dxSpreadSheetColumnName(i),
                       {TcxNeighbor::nLeft, TcxNeighbor::nRight});
    // A header past the frozen columns lies as far right as the columns scrolled away are wide,
    // its pane's origin brings it back: it is clipped to the bounds grown by that width.
    header->SetBounds({x, FCellsArea.Top - FHeaderSize.cy, x + size, FCellsArea.Top}, ExtendedBounds());
    x += size;
    // Only columns that fit wholly are counted. With a limit of 800, a header from 780 to 840 is
    // laid out and drawn but does not become the last visible column, so asking to make it visible
    // still scrolls.
    if (limit >= x) {
      ++FVisibleColumnCount;
      FLastVisibleColumn = i;
    }
    auto* added =
        static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FColumnsHeader.Add(std::move(header)));
    if (previous != nullptr) previous->SetNextNeighbor(added);
    previous = added;
  }
  // Takes in a last column cut by the client's edge, so that its cells are laid out over their
  // full width.
  FCellsArea.Right = std::max(FCellsArea.Right, x);
}

// Works as the columns do, but the separator runs across the width and long stretches of hidden
// rows are skipped. No corner is added here, so row headers start at list position 0.
void TdxSpreadSheetTableViewInfo::CalculateRowsHeader() {
  TdxSpreadSheetTableRows& rows = FTableView->Rows();
  const int32_t separatorWidth = FrozenPaneSeparatorWidth();
  int32_t y = FCellsArea.Top;
  int32_t limit = FBounds.Bottom;
  FLastVisibleRow = FVisibleCells.Top;
  TdxSpreadSheetTableViewHeaderCellViewInfo* previous = nullptr;
  for (int32_t i = FVisibleCells.Top; i <= FVisibleCells.Bottom; ++i) {
    if (y == FFrozenRowSeparatorPosition && FirstScrollableRow() >= i) {
      if (separatorWidth > 0) {
        auto separator = std::make_unique<TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo>(this);
        separator->SetBounds({FBounds.Left, FFrozenRowSeparatorPosition - 1, FBounds.Right,
                              FFrozenRowSeparatorPosition - 1 + separatorWidth},
                             FBounds);
        FBackgroundCells.Add(std::move(separator));
        y += separatorWidth - 1;
      }
      i = FirstScrollableRow();
      y += FFirstScrollableRowOffset;
      limit += FFirstScrollableRowOffset;
      if (i > FVisibleCells.Bottom) break;
    }
    const int32_t size = ItemSize(rows, i);
    if (size <= 0 && i != FVisibleCells.Top) {
      // Past the frozen rows a stretch of hidden rows is passed in one step.
      if (FrozenRow() < i) {
        const int32_t next = rows.GetNextVisibleItemIndex(i, true);
        // One less than the target, because the loop adds one. From hidden row 5 with next shown
        // row 9, i becomes 8 and then 9. With the next shown row at 1000 and the range ending at
        // 40, i becomes 40 and the loop ends. An unchanged index means that no shown row follows.
        i = next > i ? std::min(next, FVisibleCells.Bottom + 1) - 1 : FVisibleCells.Bottom;
      }
      continue;
    }
    auto header = std::make_unique<TdxSpreadSheetTableViewRowHeaderCellViewInfo>(this);
    header->Initialize(rows.GetItem(i), i, platform::IntToStr(int64_t{i} + 1),
                       {TcxNeighbor::nTop, TcxNeighbor::nBottom});
    header->SetBounds({FCellsArea.Left - FHeaderSize.cx, y, FCellsArea.Left, y + size}, ExtendedBounds());
    y += size;
    if (limit >= y) {
      ++FVisibleRowCount;
      FLastVisibleRow = i;
    }
    auto* added = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FRowsHeader.Add(std::move(header)));
    if (previous != nullptr) previous->SetNextNeighbor(added);
    previous = added;
  }
  // Like the columns, a cut last row widens the area, here downwards.
  FCellsArea.Bottom = std::max(FCellsArea.Bottom, y);
}

// --- Cells ---------------------------------------------------------------------------------------

void TdxSpreadSheetTableViewInfo::CalculateCells() {
  if (FFocusedCell != nullptr) {
    const TRect b = FFocusedCell->Bounds();
    // A focused cell kept from the last layout is moved far outside with its size unchanged. If it
    // is shown again, AddCell finds it and gives it real bounds; if not, it stays out of sight
    // instead of at its old place.
    FFocusedCell->SetBounds({-10000, -10000, -10000 + b.Width(), -10000 + b.Height()}, FBounds);
  }
  const int32_t columnCount = FColumnsHeader.Count();
  for (int32_t r = 0; r < FRowsHeader.Count(); ++r) {
    auto* rowHeader = static_cast<TdxSpreadSheetTableViewRowHeaderCellViewInfo*>(FRowsHeader.Items(r));
    auto* row = static_cast<TdxSpreadSheetTableRow*>(rowHeader->Item());
    rowHeader->FirstCellIndex = FCells.Count();
    const TRect& rowBounds = rowHeader->Bounds();
    for (int32_t c = 1; c < columnCount; ++c) {
      auto* columnHeader = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(FColumnsHeader.Items(c));
      const TRect& columnBounds = columnHeader->Bounds();
      // Cells lie one pixel left of and above their header bounds, so neighbours share their grid
      // lines with the headers' edges. A column from 40 to 100 and a row from 20 to 40 give {39,
      // 19, 99, 39}.
      const TRect rect{columnBounds.Left - 1, rowBounds.Top - 1, columnBounds.Right - 1,
                       rowBounds.Bottom - 1};
      if (rect.IsEmpty()) continue;
      // The source left of the screen is appended before the row's first cell and the one on the
      // right after its last, so newly appended cells stay in column order for the overflow pass.
      if (c == 1) AddOverflowSourceCell(row, rowHeader->Index(), columnHeader->Index(), true, rect);
      AddCell(row, rowHeader->Index(), rect, columnHeader->Index());
      if (c == columnCount - 1)
        AddOverflowSourceCell(row, rowHeader->Index(), columnHeader->Index(), false, rect);
    }
    rowHeader->LastCellIndex = FCells.Count() - 1;
  }
  for (int32_t r = 0; r < FRowsHeader.Count(); ++r) {
    auto* rowHeader = static_cast<TdxSpreadSheetTableViewRowHeaderCellViewInfo*>(FRowsHeader.Items(r));
    for (int32_t i = rowHeader->FirstCellIndex; i <= rowHeader->LastCellIndex; ++i)
      FCells.Cell(i)->CalculateBorders();
  }
  for (int32_t r = 0; r < FRowsHeader.Count(); ++r) {
    auto* rowHeader = static_cast<TdxSpreadSheetTableViewRowHeaderCellViewInfo*>(FRowsHeader.Items(r));
    // A row without a model item has no cell contents, so no text can overflow in it.
    if (rowHeader->Item() == nullptr) continue;
    for (int32_t i = rowHeader->FirstCellIndex; i <= rowHeader->LastCellIndex; ++i)
      TdxSpreadSheetTableViewCellViewInfo::CalculateOverflow(FCells, i, rowHeader->FirstCellIndex,
                                                             rowHeader->LastCellIndex);
  }
  ReleaseDisplayValuesNotShown();
}

// A cell keeps its formatted text while it is shown, so that a repaint or a layout of the same
// screen formats nothing again; once scrolled out of view it lets go of it, so that scrolling
// through a large sheet holds one screen's texts instead of one for every cell ever shown.
void TdxSpreadSheetTableViewInfo::ReleaseDisplayValuesNotShown() {
  std::unordered_set<const TdxSpreadSheetCell*> shown;
  shown.reserve(static_cast<size_t>(FCells.Count() + FMergedCells.Count()));
  for (int32_t i = 0; i < FCells.Count(); ++i)
    if (const TdxSpreadSheetCell* cell = FCells.Cell(i)->Cell()) shown.insert(cell);
  // A merged area shows the text of its top left cell, which may itself be scrolled off the screen
  // and so be missing from FCells. Without this loop its text would be dropped and formatted again
  // on each layout.
  for (int32_t i = 0; i < FMergedCells.Count(); ++i)
    if (const TdxSpreadSheetCell* cell =
            static_cast<TdxSpreadSheetTableViewMergedCellViewInfo*>(FMergedCells.Items(i))->Cell())
      shown.insert(cell);
  FTableView->Rows().CellDisplayValues().RemoveAllExcept(shown);
}

// Finds a cell beyond the left or right edge whose text may run into the screen, and lays it out
// outside so that the overflow pass can see it. The nearest cell with a value in a shown column is
// taken. Nothing is added when there is none, when it belongs to a merged area, or when a value
// beside it blocks its text.
void TdxSpreadSheetTableViewInfo::AddOverflowSourceCell(TdxSpreadSheetTableRow* ARow, int32_t ARowIndex,
                                                        int32_t AEdgeColumn, bool ALeft,
                                                        const TRect& AEdgeRect) {
  if (ARow == nullptr) return;
  TdxSpreadSheetTableColumns& columns = FTableView->Columns();
  const TdxSpreadSheetTableRowCells& cells = ARow->RowCells();
  TdxSpreadSheetCell* found = ALeft ? (AEdgeColumn > 0 ? cells.FindNearest(AEdgeColumn - 1, false) : nullptr)
                                    : cells.FindNearest(AEdgeColumn + 1, true);
  // Existing cells without a value, such as those that only carry a style, do not stop text from
  // running over them, so the search goes past them.
  while (found != nullptr && (!columns.IsItemVisible(found->ColumnIndex()) || !found->HasValue()))
    found = ALeft ? cells.Prev(found) : cells.Next(found);
  if (found == nullptr) return;
  const int32_t column = found->ColumnIndex();
  if (ALeft ? column >= AEdgeColumn : column <= AEdgeColumn) return;
  if (FTableView->MergedCells().FindCell(ARowIndex, column) != nullptr) return;
  // The search above passes over hidden columns, so the column next to the found one can still
  // hold a value. With the edge at 6 and a cell found at 3, column 4 is checked.
  const int32_t between = ALeft ? column + 1 : column - 1;
  if (between != AEdgeColumn) {
    TdxSpreadSheetCell* next = ARow->GetCell(between);
    if (next != nullptr && next->HasValue()) return;
  }
  const int32_t width = ItemSize(columns, column);
  // Placed where the cell would be if the screen went on. With columns of 50, a left edge
  // rectangle starting at 39 in column 6 and a cell in column 3, left is 39 - 150 = -111 and the
  // cell ends at -61.
  int32_t left;
  if (ALeft)
    left = AEdgeRect.Left - columns.GetDistance(column, AEdgeColumn - 1);
  else
    left = AEdgeRect.Right + columns.GetDistance(AEdgeColumn + 1, column - 1);
  AddCell(ARow, ARowIndex, {left, AEdgeRect.Top, left + width, AEdgeRect.Bottom}, column);
}

void TdxSpreadSheetTableViewInfo::AddCell(TdxSpreadSheetTableRow* ARow, int32_t ARowIndex, const TRect& ARect,
                                          int32_t AColumnIndex) {
  TdxSpreadSheetCell* cell = ARow != nullptr ? ARow->GetCell(AColumnIndex) : nullptr;
  // A focused cell kept from the last layout may already stand for this position. Reusing it keeps
  // one view info for a cell and the pointers to it valid.
  TdxSpreadSheetTableViewCellViewInfo* viewInfo = FCells.FindItemForCell(ARowIndex, AColumnIndex);
  if (viewInfo == nullptr) {
    auto created = std::make_unique<TdxSpreadSheetTableViewCellViewInfo>(this);
    created->SetRow(ARowIndex);
    created->SetColumn(AColumnIndex);
    viewInfo = FCells.AddCell(std::move(created));
  }
  TdxSpreadSheetTableViewMergedCellViewInfo* mergedViewInfo = nullptr;
  // The first shown cell of a merged area creates the area's view info and the others find it. Its
  // bounds are measured from that cell outwards, so the top left cell need not be on the screen,
  // but content and style still come from it.
  if (TdxSpreadSheetMergedCell* merged = FTableView->MergedCells().FindCell(ARowIndex, AColumnIndex)) {
    mergedViewInfo = FMergedCells.Find(merged);
    if (mergedViewInfo == nullptr) {
      auto created = std::make_unique<TdxSpreadSheetTableViewMergedCellViewInfo>(this, merged);
      const TRect& area = merged->Area();
      TdxSpreadSheetCell* active = FTableView->GetCell(area.Top, area.Left);
      created->SetCell(active);
      created->SetStyleHandle(FTableView->GetCellStyleHandle(area.Top, area.Left, active));
      created->SetBounds(GetAreaBounds(ARowIndex, AColumnIndex, ARect, area), FCellsArea);
      created->CalculateDisplayStyle();
      created->CalculateContent();
      mergedViewInfo = FMergedCells.AddMerged(std::move(created));
    }
  }
  TdxSpreadSheetCellStyleHandle* handle = FTableView->GetCellStyleHandle(ARowIndex, AColumnIndex, cell);
  viewInfo->SetMergedCell(mergedViewInfo);
  // Cell, borders, style and bounds are set before the two calculations at the end, which work
  // from them.
  viewInfo->SetCell(cell);
  viewInfo->SetOwnBorders(handle->Borders());
  // A cell of a merged area looks like the area but keeps its own borders.
  viewInfo->SetStyleHandle(mergedViewInfo != nullptr ? mergedViewInfo->Style()->Handle() : handle);
  viewInfo->SetBounds(ARect, FCellsArea);
  viewInfo->CalculateDisplayStyle();
  viewInfo->CalculateContent();
}

// Gives the style of the cell itself or of its neighbour on ASide, optionally passing hidden
// items. From row 4 downwards with rows 5 to 7 hidden, row 8 answers. A position outside the grid
// gets the default style.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableViewInfo::GetCellStyleHandle(int32_t ARow, int32_t AColumn,
                                                                               bool ASkipHidden,
                                                                               bool AUseViewInfos,
                                                                               TcxBorder ASide) {
  const int32_t dx = ASide == TcxBorder::bLeft ? -1 : ASide == TcxBorder::bRight ? 1 : 0;
  const int32_t dy = ASide == TcxBorder::bTop ? -1 : ASide == TcxBorder::bBottom ? 1 : 0;
  int32_t row = ARow + dy;
  int32_t column = AColumn + dx;
  auto inside = [](int32_t R, int32_t C) {
    return R >= 0 && R <= dxSpreadSheetMaxRowIndex && C >= 0 && C <= dxSpreadSheetMaxColumnIndex;
  };
  if (ASkipHidden && dy != 0) {
    // Hidden rows (a run of them may reach the end of the grid) are passed in one step.
    TdxSpreadSheetTableRows& rows = FTableView->Rows();
    if (inside(row, column) && !rows.IsItemVisible(row)) {
      const int32_t next = rows.GetNextVisibleItemIndex(row, dy > 0);
      // An unchanged index means that no shown row lies that way. The row is then put just outside
      // the grid, so the range test below chooses the default style.
      row = next != row ? next : (dy > 0 ? dxSpreadSheetMaxRowIndex + 1 : -1);
    }
  } else if (ASkipHidden && dx != 0) {
    while (inside(row, column) && !FTableView->Columns().IsItemVisible(column)) column += dx;
  }
  // A laid-out cell answers first, since a cell in a merged area carries the area's style there,
  // while the model would give the cell's own.
  if (AUseViewInfos)
    if (TdxSpreadSheetTableViewCellViewInfo* viewInfo = FCells.FindItemForCell(row, column))
      if (viewInfo->Style() != nullptr) return viewInfo->Style()->Handle();
  if (!inside(row, column)) return DefaultCellStyleHandle();
  return FTableView->GetCellStyleHandle(row, column, FTableView->GetCell(row, column));
}

// Adds the print area's frame and the page break lines to the overlay. Only the part within the
// visible range is measured, so the cost follows the screen and not the size of the print area.
void TdxSpreadSheetTableViewInfo::CalculatePrintAreas() {
  if (!SpreadSheet().OptionsView().PrintAreas()) return;
  TdxSpreadSheetTableViewOptionsPrint& print = FTableView->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintRect& area = print.Source().Area();
  // Without a print area of its own the whole grid prints.
  const TRect p =
      area.Assigned() ? area.Rect() : TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex};
  // A negative or reversed area has no place on the grid and draws nothing.
  if (p.Left < 0 || p.Top < 0 || p.Right < p.Left || p.Bottom < p.Top) return;
  // Only what the screen shows of the area is laid out: a page break beyond it has no line here.
  const TRect shown{std::max(p.Left, FVisibleCells.Left), std::max(p.Top, FVisibleCells.Top),
                    std::min(p.Right, FVisibleCells.Right), std::min(p.Bottom, FVisibleCells.Bottom)};
  if (shown.Left > shown.Right || shown.Top > shown.Bottom) return;
  if (area.Assigned()) {
    // The frame of the part on the screen; a side of the area beyond the screen lies beyond the
    // bounds, so that no line is drawn where the area goes on. Measuring the whole area would walk
    // every row of a large one on each layout.
    TRect r = GetAreaBounds(shown);
    // A side that goes on beyond the screen is put two pixels outside the bounds, where its line
    // is not seen. AddPrintArea therefore keeps the rectangle uncut, whereas AddPageBreak cuts its
    // line to the bounds.
    if (p.Left < shown.Left) r.Left = FBounds.Left - 2;
    if (p.Top < shown.Top) r.Top = FBounds.Top - 2;
    if (p.Right > shown.Right) r.Right = std::max(r.Right, FBounds.Right) + 2;
    if (p.Bottom > shown.Bottom) r.Bottom = std::max(r.Bottom, FBounds.Bottom) + 2;
    AddPrintArea(r);
  }
  const TdxSpreadSheetTableViewOptionsPrintPagination& pagination = print.Pagination();
  for (const uint32_t b : pagination.RowPageBreaks()) {
    // Widened to a signed 64-bit value, so a break above the int32_t range compares as large
    // instead of turning negative. The narrowing casts below run only after the range test.
    const int64_t row = b;
    if (row <= p.Top || row >= p.Bottom || row < shown.Top || row > shown.Bottom) continue;
    TRect r =
        GetAreaBounds(TRect{shown.Left, static_cast<int32_t>(row), shown.Right, static_cast<int32_t>(row)});
    // The line takes the last pixel before the break's row, which is its grid line: a row starting
    // at 220 gives 219 to 220.
    r.Top -= 1;
    r.Bottom = r.Top + 1;
    AddPageBreak(r);
  }
  for (const uint32_t b : pagination.ColumnPageBreaks()) {
    const int64_t column = b;
    if (column <= p.Left || column >= p.Right || column < shown.Left || column > shown.Right) continue;
    TRect r = GetAreaBounds(
        TRect{static_cast<int32_t>(column), shown.Top, static_cast<int32_t>(column), shown.Bottom});
    r.Left -= 1;
    r.Right = r.Left + 1;
    AddPageBreak(r);
  }
}

void TdxSpreadSheetTableViewInfo::AddPrintArea(const TRect& ABounds) {
  auto frame = std::make_unique<TdxSpreadSheetTableViewPrintAreaViewInfo>(this);
  frame->SetBounds(ABounds, FBounds);
  FCellsOverlay.Add(std::move(frame));
}

void TdxSpreadSheetTableViewInfo::AddPageBreak(const TRect& ABounds) {
  auto pageBreak = std::make_unique<TdxSpreadSheetTableViewPageBreakViewInfo>(this);
  pageBreak->SetBounds(dxIntersectRect(ABounds, FBounds), FBounds);
  FCellsOverlay.Add(std::move(pageBreak));
}

// --- Geometry ------------------------------------------------------------------------------------

TRect TdxSpreadSheetTableViewInfo::GetAreaAbsoluteBounds(const TRect& AArea) {
  TdxSpreadSheetTableColumns& columns = FTableView->Columns();
  TdxSpreadSheetTableRows& rows = FTableView->Rows();
  // From the first visible item on, the distance from it is enough: a walk over what is shown.
  auto position = [](TdxSpreadSheetTableItems& AItems, int32_t AIndex, int32_t AFirst, int32_t AOrigin,
                     bool AFrozen) {
    if (!AFrozen && AIndex >= AFirst) return AOrigin + AItems.GetDistance(AFirst, AIndex - 1);
    return AItems.GetPosition(AIndex);
  };
  const int32_t left =
      position(columns, AArea.Left, FVisibleCells.Left, FFirstColumnOrigin, FrozenColumn() >= 0);
  const int32_t top = position(rows, AArea.Top, FVisibleCells.Top, FFirstRowOrigin, FrozenRow() >= 0);
  return {left, top, left + columns.GetDistance(AArea.Left, AArea.Right),
          top + rows.GetDistance(AArea.Top, AArea.Bottom)};
}

TRect TdxSpreadSheetTableViewInfo::GetAreaBounds(const TRect& AArea) {
  // An invalid area gives an empty rectangle and is not measured.
  if (AArea.Left < 0 || AArea.Top < 0 || AArea.Right < AArea.Left || AArea.Bottom < AArea.Top)
    return {0, 0, 0, 0};
  const TRect cellsArea = MirrorRect(FCellsArea);
  // Moves sheet positions so that the first visible column meets the cells area. With that area
  // starting at 40 and an origin of 6400, position 6592 becomes 232. Past frozen panes the result
  // still includes what is scrolled away, as the headers' bounds do.
  return MirrorRect(dxOffsetRect(GetAreaAbsoluteBounds(AArea), cellsArea.Left - FFirstColumnOrigin,
                                 cellsArea.Top - FFirstRowOrigin));
}

TRect TdxSpreadSheetTableViewInfo::GetAreaBounds(int32_t ARow, int32_t AColumn, const TRect& ACellBounds,
                                                 const TRect& AArea) {
  TdxSpreadSheetTableColumns& columns = FTableView->Columns();
  TdxSpreadSheetTableRows& rows = FTableView->Rows();
  // Right to left the area grows from the cell as it would left to right, seen in the mirror.
  const TRect cellBounds = MirrorRect(ACellBounds);
  TRect r = cellBounds;
  // Grows the known cell by the items of the area on each side. For columns 2 to 5 seen from
  // column 3 at 100 to 150, with columns of 50, left becomes 100 - 50 = 50 and right 150 + 100 =
  // 250. Neither distance includes the cell's own column.
  r.Left -= columns.GetDistance(AArea.Left, AColumn - 1);
  r.Top -= rows.GetDistance(AArea.Top, ARow - 1);
  r.Right += columns.GetDistance(AColumn + 1, AArea.Right);
  r.Bottom += rows.GetDistance(ARow + 1, AArea.Bottom);
  // A separator of width 1 lies wholly on the shared grid line, so the corrections below are then
  // zero.
  const int32_t separatorWidth = FrozenPaneSeparatorWidth();
  if (FrozenRow() >= 0) {
    if (ARow > FrozenRow() && r.Top != cellBounds.Top)
      r.Top += 1 - separatorWidth;
    else if (ARow <= FrozenRow() && r.Bottom != cellBounds.Bottom)
      r.Bottom += separatorWidth - 1;
  }
  if (FrozenColumn() >= 0) {
    if (AColumn > FrozenColumn() && r.Left != cellBounds.Left)
      r.Left += 1 - separatorWidth;
    else if (AColumn <= FrozenColumn() && r.Right != cellBounds.Right)
      r.Right += separatorWidth - 1;
  }
  return MirrorRect(r);
}

// Gives the part of the cells area that belongs to the cell's pane, to hold its drawing out of the
// neighbouring one. With the separator at 80 and width 3, a frozen pane ends at 81 and a scrolled
// one begins at 82.
TRect TdxSpreadSheetTableViewInfo::GetCellPaneArea(int32_t ARow, int32_t AColumn) const {
  TRect r = MirrorRect(FCellsArea);
  const int32_t columnSeparator = LeftToRightColumnSeparatorPosition();
  const int32_t separatorWidth = FrozenPaneSeparatorWidth();
  if (FrozenRow() >= 0) {
    if (ARow > FrozenRow())
      r.Top = FFrozenRowSeparatorPosition + separatorWidth - 1;
    else
      r.Bottom = FFrozenRowSeparatorPosition + 1;
  }
  if (FrozenColumn() >= 0) {
    if (AColumn > FrozenColumn())
      r.Left = columnSeparator + separatorWidth - 1;
    else
      r.Right = columnSeparator + 1;
  }
  return MirrorRect(r);
}

// Content coordinates are those of the layout before any mirroring: floating objects keep them
// whichever way the sheet is laid out.
TPoint TdxSpreadSheetTableViewInfo::ContentOrigin() const {
  const TRect cellsArea = MirrorRect(FCellsArea);
  // The amount to add to a layout position to get its content position. With the cells area at 40
  // and the first column's origin at 6400 it is 6360, so 40 becomes 6400.
  return {FFirstColumnOrigin - cellsArea.Left, FFirstRowOrigin - cellsArea.Top};
}

TRect TdxSpreadSheetTableViewInfo::ContentRectToScreenRect(const TRect& ARect) const {
  TRect r = MirrorRect(ARect);
  // The near edge decides which pane the rectangle counts to: one that starts among the frozen
  // cells stays where it is, one that starts past the separator moves back by what is scrolled
  // away.
  if (FrozenRow() >= 0 && r.Top >= FFrozenRowSeparatorPosition)
    r = dxOffsetRect(r, 0, -FFirstScrollableRowOffset);
  if (FrozenColumn() >= 0 && r.Left >= LeftToRightColumnSeparatorPosition())
    r = dxOffsetRect(r, -FFirstScrollableColumnOffset, 0);
  return MirrorRect(r);
}

int32_t TdxSpreadSheetTableViewInfo::IndexAt(bool AColumns, int32_t ACoordinate, bool AClamp) {
  // Columns of a mirrored layout are looked up at the mirrored pixel in the unmirrored layout.
  const bool mirrored = AColumns && FIsRightToLeftLayout;
  const TRect cellsArea = mirrored ? MirrorRect(FCellsArea) : FCellsArea;
  const int32_t nearEdge = AColumns ? cellsArea.Left : cellsArea.Top;
  const int32_t farEdge = AColumns ? cellsArea.Right : cellsArea.Bottom;
  const int32_t separator = AColumns ? LeftToRightColumnSeparatorPosition() : FFrozenRowSeparatorPosition;
  const int32_t offset = AColumns ? FFirstScrollableColumnOffset : FFirstScrollableRowOffset;
  // The answer for a point before the first item: the first visible index when clamping, otherwise
  // -1 for no hit. A point past the far edge gives the last visible index either way.
  int32_t result = AClamp ? (AColumns ? FTableView->LeftColumn() : FTableView->TopRow()) : -1;
  const int32_t coordinate = mirrored ? MirrorX(ACoordinate) : ACoordinate;
  if (coordinate >= farEdge) return AColumns ? FLastVisibleColumn : FLastVisibleRow;
  if (coordinate <= nearEdge) return result;
  int32_t c = coordinate;
  // Headers past the separator keep their unscrolled positions, so the offset is added to reach
  // them. With the separator at 80, a width of 1 and an offset of 160, pixel 100 is looked up at
  // 260.
  if (separator != -1 && c > separator + FrozenPaneSeparatorWidth() - 1) c += offset;
  TdxSpreadSheetCellViewInfoList& headers = AColumns ? FColumnsHeader : FRowsHeader;
  for (int32_t i = 0; i < headers.Count(); ++i) {
    auto* header = static_cast<TdxSpreadSheetTableViewHeaderCellViewInfo*>(headers.Items(i));
    if (header->Index() < 0) continue;
    const TRect b = mirrored ? MirrorRect(header->Bounds()) : header->Bounds();
    const int32_t from = AColumns ? b.Left : b.Top;
    const int32_t to = AColumns ? b.Right : b.Bottom;
    if (to <= from) continue;
    // Set before the test, so a point that falls between headers, as on a wide separator, still
    // gets an index from the headers walked and not -1.
    result = header->Index();
    // Both edges count, so a point on a shared edge goes to the earlier item: with headers 40 to
    // 100 and 100 to 160, 100 belongs to the first.
    if (c >= from && c <= to) break;
  }
  return result;
}

// ACheck makes a point outside the cells area fail at once with both indexes at -1. AClamp
// overrides that test and moves the point to the nearest visible cell, as a drag beyond the edge
// needs.
bool TdxSpreadSheetTableViewInfo::GetCellAtPoint(const TPoint& APoint, int32_t& ARow, int32_t& AColumn,
                                                 bool AClamp, bool ACheck) {
  ARow = -1;
  AColumn = -1;
  Validate();
  if (ACheck && !AClamp && !dxPointInRect(FCellsArea, APoint)) return false;
  AColumn = IndexAt(true, APoint.X, AClamp);
  ARow = IndexAt(false, APoint.Y, AClamp);
  return ARow >= 0 && AColumn >= 0;
}

int32_t TdxSpreadSheetTableViewInfo::PaneCount() const {
  const bool columns = FrozenColumn() >= 0;
  const bool rows = FrozenRow() >= 0;
  return columns && rows ? 4 : (columns || rows ? 2 : 1);
}

// Gives how far a pane's contents are scrolled. Pane 0 holds the frozen part and stays at zero, 2
// scrolls sideways, 3 both ways. Pane 1 scrolls down when rows are frozen; with only columns
// frozen it is the right-hand pane and answers as 2. PaneBounds and PaneOfCell must keep the same
// numbering.
TPoint TdxSpreadSheetTableViewInfo::PaneOrigin(int32_t APane) const {
  const bool columns = FrozenColumn() >= 0;
  const bool rows = FrozenRow() >= 0;
  // Right to left the scrolled-away columns lie on the right: the origin moves the other way.
  const int32_t s = FIsRightToLeftLayout ? -1 : 1;
  switch (APane) {
    case 1:
      if (rows) return {0, FFirstScrollableRowOffset};
      return PaneOrigin(2);
    case 2:
      return columns ? TPoint{s * FFirstScrollableColumnOffset, 0} : TPoint{0, 0};
    case 3:
      return {s * FFirstScrollableColumnOffset, FFirstScrollableRowOffset};
    default:
      return {0, 0};
  }
}

TRect TdxSpreadSheetTableViewInfo::PaneBounds(int32_t APane) const {
  const bool columns = FrozenColumn() >= 0;
  const bool rows = FrozenRow() >= 0;
  // The separator begins one pixel before its position, so pane 0 ends at position + width - 1 and
  // takes the whole separator, and the next pane starts right there. The panes touch without
  // overlapping. Zero is the least, so a separator of width 0 does not pull the panes together.
  const int32_t w = std::max(FrozenPaneSeparatorWidth() - 1, 0);
  const int32_t columnSeparator = LeftToRightColumnSeparatorPosition();
  // Starts from the full bounds and not from the cells area, so a pane includes its stretch of the
  // headers and outline areas, which scroll with it.
  TRect r = MirrorRect(FBounds);
  switch (APane) {
    case 0:
      if (rows) r.Bottom = FFrozenRowSeparatorPosition + w;
      if (columns) r.Right = columnSeparator + w;
      break;
    case 1:
      if (rows) {
        r.Top = FFrozenRowSeparatorPosition + w;
        if (columns) r.Right = columnSeparator + w;
      } else {
        r.Left = columnSeparator + w;
      }
      break;
    case 2:
      r.Left = columnSeparator + w;
      if (rows) r.Bottom = FFrozenRowSeparatorPosition + w;
      break;
    case 3:
      r.Left = columnSeparator + w;
      r.Top = FFrozenRowSeparatorPosition + w;
      break;
    default:
      break;
  }
  return MirrorRect(r);
}

TPoint TdxSpreadSheetTableViewInfo::HitTestArea(const TPoint& APoint) const {
  for (int32_t i = 0; i < PaneCount(); ++i)
    if (dxPointInRect(PaneBounds(i), APoint)) return PaneOrigin(i);
  return {0, 0};
}

void TdxSpreadSheetTableViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  // A layout waiting for a new calculation has old bounds, so no hit is reported until it is up to
  // date.
  if (IsDirty() || !FTableView->Changes().Empty() || !dxPointInRect(FBounds, AHitTest.ActualHitPoint()))
    return;
  const TPoint point = AHitTest.ActualHitPoint();
  const TPoint origin = HitTestArea(point);
  // The items lie at unscrolled positions, so the point is moved by its pane's origin for the
  // tests: pixel 200 with an origin of 160 is tested at 360.
  AHitTest.SetActualHitPoint({point.X + origin.X, point.Y + origin.Y});
  TdxSpreadSheetTableViewEditingCellReferenceHighlighter* highlighter = ReferencesHighlighter();
  // The tests stop at the first hit, so their order decides what wins where things overlap: a
  // floating object or the selection frame is found before the cell under it.
  bool hit = FGroupingAreas.CalculateHitTest(AHitTest) ||
             (highlighter != nullptr && highlighter->InitHitTest(AHitTest)) ||
             FContainers->CalculateHitTest(AHitTest) || FSelectionCell->InitHitTest(AHitTest) ||
             FColumnsHeader.CalculateHitTest(AHitTest) || FRowsHeader.CalculateHitTest(AHitTest) ||
             FCellsOverlay.CalculateHitTest(AHitTest) || FCells.CalculateHitTest(AHitTest);
  // The separators in the background list are placed at screen positions and drawn without a pane
  // origin, so the unmoved point is put back before they are tested. Callers get their own point
  // back as well.
  AHitTest.SetActualHitPoint(point);
  if (!hit) hit = FBackgroundCells.CalculateHitTest(AHitTest);
  if (!hit) AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtBackground, true);
}

// --- Scrolling -----------------------------------------------------------------------------------

int32_t TdxSpreadSheetTableViewInfo::FirstScrollableColumn() const {
  // The stored value may be older than the frozen setting, so it is held to the first item past
  // the frozen ones. With column 3 frozen and 0 stored, 4 is returned.
  return FrozenColumn() >= 0 ? std::max(FFirstScrollableColumn, FrozenColumn() + 1) : FVisibleCells.Left;
}

int32_t TdxSpreadSheetTableViewInfo::FirstScrollableRow() const {
  return FrozenRow() >= 0 ? std::max(FFirstScrollableRow, FrozenRow() + 1) : FVisibleCells.Top;
}

// Clamps the value, stores it where the frozen setting wants it, and marks the layout dirty only
// on a real change. The control is told while the layout is dirty, so an unchanged position on a
// clean layout makes no scroll notice. The new layout itself is left to Validate.
void TdxSpreadSheetTableViewInfo::SetFirstScrollableColumn(int32_t AValue) {
  const int32_t old = FirstScrollableColumn();
  const int32_t frozen = FrozenColumn();
  int32_t value = std::max(AValue, frozen + 1);
  value = std::min(value, dxSpreadSheetMaxColumnIndex - (frozen + 1));
  if (frozen < 0)
    FVisibleCells.Left = value;
  else
    FFirstScrollableColumn = std::max(value, frozen + 1);
  if (FirstScrollableColumn() != old) SetIsDirty(true);
  if (IsDirty())
    if (TdxSpreadSheetControl* control = Control())
      control->DoScroll(TScrollBarKind::sbHorizontal, FirstScrollableColumn());
}

void TdxSpreadSheetTableViewInfo::SetFirstScrollableRow(int32_t AValue) {
  const int32_t old = FirstScrollableRow();
  const int32_t frozen = FrozenRow();
  int32_t value = std::max(AValue, frozen + 1);
  value = std::min(value, dxSpreadSheetMaxRowIndex - (frozen + 1));
  if (frozen < 0)
    FVisibleCells.Top = value;
  else
    FFirstScrollableRow = std::max(value, frozen + 1);
  if (FirstScrollableRow() != old) SetIsDirty(true);
  if (IsDirty())
    if (TdxSpreadSheetControl* control = Control())
      control->DoScroll(TScrollBarKind::sbVertical, FirstScrollableRow());
}

// The scroll range grows with the view, so the sheet can be scrolled past its last used column.
// With 25 used, position 30 and 10 visible, the total is max(25, 30 + 10 - 1) = 39.
int32_t TdxSpreadSheetTableViewInfo::TotalColumnCount() {
  const int32_t last = FTableView->Columns().LastUsedIndex();
  const int32_t pos = HScrollBarPos();
  return std::max(std::max(last, 0), pos + FVisibleColumnCount - (pos > 0 ? 1 : 0));
}

int32_t TdxSpreadSheetTableViewInfo::TotalRowCount() {
  const int32_t last = FTableView->Rows().LastUsedIndex();
  const int32_t pos = VScrollBarPos();
  return std::max(std::max(last, 0), pos + FVisibleRowCount - (pos > 0 ? 1 : 0));
}

// The counts are those of the last calculated headers, so they are right only for an up-to-date
// layout; AfterCalculate asks the control to refresh its bars at that point.
void TdxSpreadSheetTableViewInfo::InitScrollBarsParameters(TdxSpreadSheetScrollBarParams& AVertical,
                                                           TdxSpreadSheetScrollBarParams& AHorizontal) {
  AVertical = {0, TotalRowCount(), FVisibleRowCount, VScrollBarPos(),
               FTableView->Options().ActualVerticalScrollBar()};
  AHorizontal = {0, TotalColumnCount(), FVisibleColumnCount, HScrollBarPos(),
                 FTableView->Options().ActualHorizontalScrollBar()};
}

// Walks back from AIndex until the scrollable pane is full and returns the first item to show so
// that AIndex comes last. With items of 20 and 50 pixels, 10 leaves 30, 9 leaves 10 and 8 would
// need 10 more, so the answer is 9. With exactly 40 pixels, 9 ends at zero and is kept.
int32_t TdxSpreadSheetTableViewInfo::GetFirstScrollableIndexForLastVisible(bool AColumns, int32_t AIndex) {
  TdxSpreadSheetTableItems& items =
      AColumns ? static_cast<TdxSpreadSheetTableItems&>(FTableView->Columns()) : FTableView->Rows();
  int32_t available = AColumns ? FScrollableArea.Width() : FScrollableArea.Height();
  const int32_t frozen = AColumns ? FrozenColumn() : FrozenRow();
  const int32_t maxIndex = AColumns ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex;
  const int32_t first = frozen + 1;
  int32_t t = std::max(AIndex, first);
  if (t == first) return t;
  while (t > frozen && available > 0) {
    available -= ItemSize(items, t);
    if (available > 0) {
      --t;
    } else if (available < 0) {
      ++t;
      while (t < maxIndex && ItemSize(items, t) <= 0) ++t;
    }
  }
  return std::max(t, first);
}

// Turns a scroll bar action into a new first scrollable index. APosition comes in as the thumb's
// place and goes out as the position reached, which may differ after clamping.
void TdxSpreadSheetTableViewInfo::Scroll(TScrollBarKind AKind, TScrollCode ACode, int32_t& APosition) {
  if (ACode == TScrollCode::scEndScroll) return;
  const bool vertical = AKind == TScrollBarKind::sbVertical;
  TdxSpreadSheetTableItems& items =
      vertical ? static_cast<TdxSpreadSheetTableItems&>(FTableView->Rows()) : FTableView->Columns();
  const int32_t maxIndex = vertical ? dxSpreadSheetMaxRowIndex : dxSpreadSheetMaxColumnIndex;
  const int32_t frozen = vertical ? FrozenRow() : FrozenColumn();
  int32_t a = vertical ? FirstScrollableRow() : FirstScrollableColumn();
  switch (ACode) {
    case TScrollCode::scLineUp:
    case TScrollCode::scLineDown: {
      const int32_t step = ACode == TScrollCode::scLineUp ? -1 : 1;
      // Steps at least once and goes on over hidden items. It stops at either end of the range,
      // and the setter below corrects a step beyond it.
      do a += step;
      while (a > frozen + 1 && a < maxIndex && !items.IsItemVisible(a));
      break;
    }
    case TScrollCode::scPageUp: {
      // The item before the present first one becomes the last visible of the new page, so paging
      // up leaves no gap even where sizes differ.
      const int32_t before = items.GetNextVisibleItemIndex(a, false);
      a = GetFirstScrollableIndexForLastVisible(!vertical, before);
      break;
    }
    case TScrollCode::scPageDown:
      // The visible count includes the frozen items, which do not scroll, so they are taken off.
      // With 12 visible and items 0 and 1 frozen the page is 12 - 1 - 1 = 10; without frozen
      // items, where frozen is -1, it is the full 12.
      a += (vertical ? FVisibleRowCount : FVisibleColumnCount) - frozen - 1;
      break;
    case TScrollCode::scTrack:
      // The thumb counts from the first scrollable item, so position 0 with row 1 frozen means row
      // 2.
      a = APosition + frozen + 1;
      break;
    default:
      break;
  }
  if (vertical)
    SetFirstScrollableRow(a);
  else
    SetFirstScrollableColumn(a);
  // Laid out before the position is read back, so that the caller gets the state actually shown.
  Validate();
  APosition = vertical ? VScrollBarPos() : HScrollBarPos();
}

// Differs from the Core method in bringing the layout up to date at once. MakeAreaVisible uses
// Core and validates itself between its steps.
void TdxSpreadSheetTableViewInfo::SetVisibleCellsBound(TcxBorder ASide, int32_t AValue) {
  SetVisibleCellsBoundCore(ASide, AValue);
  SetIsDirty(false);
  if (TdxSpreadSheetControl* control = Control()) control->Invalidate();
}

void TdxSpreadSheetTableViewInfo::SetVisibleCellsBoundCore(TcxBorder ASide, int32_t AValue) {
  const bool rows = ASide == TcxBorder::bTop || ASide == TcxBorder::bBottom;
  const int32_t value = std::clamp(AValue, 0, rows ? dxSpreadSheetMaxRowIndex : dxSpreadSheetMaxColumnIndex);
  const bool wasDirty = IsDirty();
  bool raised = false;
  switch (ASide) {
    case TcxBorder::bLeft:
      FVisibleCells.Left = value;
      break;
    case TcxBorder::bTop:
      FVisibleCells.Top = value;
      break;
    case TcxBorder::bRight: {
      // A right or bottom bound is turned into the first index that makes the item the last
      // visible one, as the layout stores only where the range starts.
      const int32_t first = GetFirstScrollableIndexForLastVisible(true, value);
      if (FrozenColumn() < 0) {
        FVisibleCells.Left = first;
      } else {
        SetFirstScrollableColumn(first);
        // The setter has already told the control when it turned the layout dirty, so the notice
        // at the end is left out.
        raised = IsDirty() && !wasDirty;
      }
      break;
    }
    case TcxBorder::bBottom: {
      const int32_t first = GetFirstScrollableIndexForLastVisible(false, value);
      if (FrozenRow() < 0) {
        FVisibleCells.Top = first;
      } else {
        SetFirstScrollableRow(first);
        raised = IsDirty() && !wasDirty;
      }
      break;
    }
  }
  SetIsDirty(true);
  if (raised) return;
  if (TdxSpreadSheetControl* control = Control()) {
    if (rows)
      control->DoScroll(TScrollBarKind::sbVertical, FirstScrollableRow());
    else
      control->DoScroll(TScrollBarKind::sbHorizontal, FirstScrollableColumn());
  }
}

// --- The sheet's view link -------------------------------------------------------------------------

// Without a control nothing is scrolled away: the sheet answers as it does with no view.
int32_t TdxSpreadSheetTableViewInfo::TopRow() const { return Control() != nullptr ? FVisibleCells.Top : 0; }

// Without a control the range reaches the end of the grid, matching the zeros of TopRow and
// LeftColumn, so all cells count as visible.
int32_t TdxSpreadSheetTableViewInfo::BottomRow() const {
  return Control() != nullptr ? FLastVisibleRow : dxSpreadSheetMaxRowIndex;
}

int32_t TdxSpreadSheetTableViewInfo::LeftColumn() const {
  return Control() != nullptr ? FVisibleCells.Left : 0;
}

int32_t TdxSpreadSheetTableViewInfo::RightColumn() const {
  return Control() != nullptr ? FLastVisibleColumn : dxSpreadSheetMaxColumnIndex;
}

bool TdxSpreadSheetTableViewInfo::CanFocusCell(int32_t, int32_t) { return true; }

void TdxSpreadSheetTableViewInfo::MakeVisible(int32_t ARow, int32_t AColumn) {
  // A TRect of cells holds columns in Left and Right and rows in Top and Bottom, so the column
  // goes first.
  MakeAreaVisible(TRect{AColumn, ARow, AColumn, ARow});
}

void TdxSpreadSheetTableViewInfo::MakeAreaVisible(const TRect& AArea) {
  TdxSpreadSheetControl* control = Control();
  // During a mouse selection the view is left where it is, so the sheet does not jump under the
  // pointer.
  if (control == nullptr ||
      control->TableViewController().SelectionMode() != TdxSpreadSheetTableViewSelectionMode::smNone)
    return;
  const TRect area{std::clamp(AArea.Left, 0, dxSpreadSheetMaxColumnIndex),
                   std::clamp(AArea.Top, 0, dxSpreadSheetMaxRowIndex),
                   std::clamp(AArea.Right, 0, dxSpreadSheetMaxColumnIndex),
                   std::clamp(AArea.Bottom, 0, dxSpreadSheetMaxRowIndex)};
  // The visible range is the last calculation's: a scroll earlier in the same move is laid out
  // first.
  Validate();
  // Brings one direction into view. The far end is handled first and the near end second, on
  // freshly read bounds, so the near end wins when the area is larger than the screen: for rows 10
  // to 100 with 30 visible, row 10 ends up on top.
  auto follow = [&](bool AColumns, int32_t ANear, int32_t AFar) {
    const int32_t first = AColumns ? LeftColumn() : TopRow();
    const int32_t last = AColumns ? RightColumn() : BottomRow();
    const int32_t frozen = AColumns ? FrozenColumn() : FrozenRow();
    if (ANear < first || AFar > last) {
      if (last < AFar) {
        SetVisibleCellsBoundCore(AColumns ? TcxBorder::bRight : TcxBorder::bBottom, AFar);
        Validate();
      }
      if (ANear < (AColumns ? LeftColumn() : TopRow())) {
        if (frozen < 0)
          SetVisibleCellsBoundCore(AColumns ? TcxBorder::bLeft : TcxBorder::bTop, ANear);
        else if (AColumns)
          SetFirstScrollableColumn(ANear);
        else
          SetFirstScrollableRow(ANear);
        Validate();
      }
    } else if (frozen < ANear) {
      // Inside the range but maybe scrolled away behind the frozen panes.
      if (AColumns)
        SetFirstScrollableColumn(std::min(FirstScrollableColumn(), ANear));
      else
        SetFirstScrollableRow(std::min(FirstScrollableRow(), ANear));
      Validate();
    }
  };
  follow(false, area.Top, area.Bottom);
  follow(true, area.Left, area.Right);
}

// --- Painting ------------------------------------------------------------------------------------

bool TdxSpreadSheetTableViewInfo::CanDrawCellSelection() const {
  // While a floating object has the focus, the cell selection is not drawn.
  return FTableView->FocusedContainer() == nullptr;
}

void TdxSpreadSheetTableViewInfo::DrawClipboardAreaFrame(platform::Canvas& ACanvas) {
  TdxSpreadSheetControl* control = Control();
  if (control == nullptr || control->ActiveViewInfo() != this) return;
  const TdxSpreadSheetClipboardArea& copied = control->SpreadSheet().ClipboardArea();
  // The copied area is shown only on the sheet it was taken from.
  if (copied.IsEmpty() || copied.View() != FTableView) return;
  const TColor content = ContentParams().Color;
  dxSpreadSheetDrawCellFrame(ACanvas, GetAreaBounds(copied.Area()), SelectionParams().Color,
                             TdxSpreadSheetCellBorderStyle::sscbsMediumDashed,
                             content != clDefault && content != clNone ? content : dxSpreadSheetWindowColor,
                             IsRightToLeftLayout());
}

// Null unless this is the active sheet, a cell is being edited and its text refers to cells.
// Hit-testing and drawing both go through here, so they agree on when the highlights exist.
TdxSpreadSheetTableViewEditingCellReferenceHighlighter* TdxSpreadSheetTableViewInfo::ReferencesHighlighter() {
  TdxSpreadSheetControl* control = Control();
  if (control == nullptr || control->ActiveViewInfo() != this) return nullptr;
  TdxSpreadSheetTableViewEditingController& editing = control->TableViewController().EditingController();
  if (!editing.IsEditing() || editing.ReferencesHighlighter().References().empty()) return nullptr;
  return &editing.ReferencesHighlighter();
}

// Paints the sheet pane by pane under the zoom. The clip is left without the sheet's area at the
// end, so that what the caller paints next reaches only the room beside and below it.
void TdxSpreadSheetTableViewInfo::Draw(platform::Canvas& ACanvas) {
  const int32_t zoom = GetActualZoomFactor();
  const float baseScale = ACanvas.WorldScale();
  const TPointF baseOffset = ACanvas.WorldOffset();
  const float scale = baseScale * static_cast<float>(zoom) / 100.0f;
  const bool zoomed = zoom != 100;
  if (zoomed) ACanvas.PushWorldTransform(scale, baseOffset);
  try {
    for (int32_t pane = 0; pane < PaneCount(); ++pane) {
      const TPoint origin = PaneOrigin(pane);
      // The origin is rounded to whole pixels after zooming, so that a scrolled pane does not land
      // between pixels and blur: 160 at 150 % becomes 240. The canvas's own scale is applied
      // afterwards.
      const TPointF deviceOrigin{static_cast<float>(platform::MulDiv(origin.X, zoom, 100)) * baseScale,
                                 static_cast<float>(platform::MulDiv(origin.Y, zoom, 100)) * baseScale};
      DrawPane(ACanvas, deviceOrigin, PaneBounds(pane), pane);
    }
    const TRect bounds = MirrorRect(FBounds);
    const TRect cellsArea = MirrorRect(FCellsArea);
    // Done before the transform is popped, since the rectangle is in unzoomed layout coordinates.
    ACanvas.ExcludeClipRect(
        dxToRectF(MirrorRect({bounds.Left, bounds.Top, cellsArea.Right, cellsArea.Bottom})));
  } catch (...) {
    if (zoomed) ACanvas.PopTransform();
    throw;
  }
  if (zoomed) ACanvas.PopTransform();
}

void TdxSpreadSheetTableViewInfo::DrawPane(platform::Canvas& ACanvas, const TPointF& AOrigin,
                                           const TRect& ABounds, int32_t APane) {
  ACanvas.PushClip();
  bool shifted = false;
  try {
    ACanvas.IntersectClipRect(dxToRectF(ABounds));
    // Drawn before the shift, because the separators have screen positions and do not scroll with
    // a pane.
    FBackgroundCells.Draw(ACanvas);
    const TPointF offset = ACanvas.WorldOffset();
    ACanvas.PushWorldTransform(ACanvas.WorldScale(), {offset.X - AOrigin.X, offset.Y - AOrigin.Y});
    // Tells the handler whether the transform was pushed, so that it pops no more than was pushed.
    shifted = true;
    DrawPaneContent(ACanvas, APane);
    // Each pane draws the full lists and its clip picks the stretch that belongs to it. Headers
    // come after the cells, which reach one pixel into them.
    FGroupingAreas.Draw(ACanvas);
    FColumnsHeader.Draw(ACanvas);
    FRowsHeader.Draw(ACanvas);
  } catch (...) {
    if (shifted) ACanvas.PopTransform();
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopTransform();
  ACanvas.PopClip();
  // After the pop, so that it applies to the caller's clip: panes drawn later cannot paint over
  // this one.
  ACanvas.ExcludeClipRect(dxToRectF(ABounds));
}

int32_t TdxSpreadSheetTableViewInfo::PaneOfCell(int32_t ARow, int32_t AColumn) const {
  const bool rows = FrozenRow() >= 0;
  const bool columns = FrozenColumn() >= 0;
  const bool frozenRow = rows && ARow <= FrozenRow();
  const bool frozenColumn = columns && AColumn <= FrozenColumn();
  // Uses the pane numbers of PaneOrigin and PaneBounds. With row 1 and column 1 frozen, row 0 with
  // column 5 is pane 2 and row 5 with column 0 is pane 1. With one direction frozen only 0 and 1
  // occur.
  if (rows && columns) return frozenRow ? (frozenColumn ? 0 : 2) : (frozenColumn ? 1 : 3);
  if (rows) return frozenRow ? 0 : 1;
  if (columns) return frozenColumn ? 0 : 1;
  return 0;
}

void TdxSpreadSheetTableViewInfo::DrawPaneCells(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage,
                                                int32_t APane) {
  // Each cell in its own pane only: a cell beside a frozen pane's edge touches the neighbouring
  // pane's clip too, and would be drawn (and custom drawn) there once more.
  const bool panes = PaneCount() > 1;
  for (int32_t i = 0; i < FCells.Count(); ++i) {
    TdxSpreadSheetTableViewCellViewInfo* cell = FCells.Cell(i);
    if (panes && PaneOfCell(cell->Row(), cell->Column()) != APane) continue;
    cell->Draw(ACanvas, AStage);
  }
}

void TdxSpreadSheetTableViewInfo::DrawPaneContent(platform::Canvas& ACanvas, int32_t APane) {
  ACanvas.PushClip();
  try {
    ACanvas.IntersectClipRect(dxToRectF(FCellsArea));
    ACanvas.PushClip();
    const bool selection = CanDrawCellSelection();
    // The first stage runs over all cells of the pane before the second begins, with the
    // selection's first stage between them; what the second stage draws therefore lies over
    // neighbouring cells as well.
    DrawPaneCells(ACanvas, TdxSpreadSheetDrawingStage::dsFirst, APane);
    if (selection) FSelectionCell->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
    DrawPaneCells(ACanvas, TdxSpreadSheetDrawingStage::dsSecond, APane);
    FMergedCells.Draw(ACanvas);
    // Floating objects lie over the cells, in every pane as that pane is scrolled (an object
    // reaching from the frozen cells into the scrolled ones is seen in both): opaque ones in the
    // first stage, translucent ones (those being dragged) and the selection frames in the second.
    const bool objects = FContainers->Count() > 0;
    if (objects) FContainers->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsFirst);
    // Ends the inner clip, so changes made to it while cells and opaque objects were drawn do not
    // cut the frames below. The outer clip still holds them to the cells area.
    ACanvas.PopClip();
    if (selection) FSelectionCell->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
    if (objects) FContainers->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
    DrawClipboardAreaFrame(ACanvas);
    if (TdxSpreadSheetTableViewEditingCellReferenceHighlighter* highlighter = ReferencesHighlighter())
      highlighter->Draw(ACanvas, TdxSpreadSheetDrawingStage::dsSecond);
    // Print frames and page breaks come last, so cells and floating objects do not cover them.
    FCellsOverlay.Draw(ACanvas);
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}
