#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Geometry.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetController.h"

class TdxSpreadSheetTableViewEditingCellReferenceHighlighter;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableRow;
class TdxSpreadSheetMergedCell;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetTableViewCellViewInfo;
class TdxSpreadSheetTableViewMergedCellViewInfo;
class TdxSpreadSheetTableViewRowHeaderCellViewInfo;
class TdxSpreadSheetTableViewSelectionViewInfo;
class TdxSpreadSheetTableViewCustomGroupingAreaViewInfo;
class TdxSpreadSheetTableViewPainter;
class TdxSpreadSheetContainerViewInfoList;

// The data-cell view infos of a layout, found by a 64-bit key of column and row.
class TdxSpreadSheetTableViewCellViewInfoList : public TdxSpreadSheetCellViewInfoList {
 public:
  TdxSpreadSheetTableViewCellViewInfo* AddCell(std::unique_ptr<TdxSpreadSheetTableViewCellViewInfo> AItem);
  void Clear() override;
  TdxSpreadSheetTableViewCellViewInfo* FindItemForCell(int32_t ARow, int32_t AColumn) const;
  TdxSpreadSheetTableViewCellViewInfo* Cell(int32_t AIndex) const;
  static int64_t Key(int32_t ARow, int32_t AColumn) {
    return (static_cast<int64_t>(AColumn) << 32) | static_cast<uint32_t>(ARow);
  }

 private:
  std::unordered_map<int64_t, TdxSpreadSheetTableViewCellViewInfo*> FIndex;
};

// The merged-area view infos of a layout, found by their merged area.
class TdxSpreadSheetTableViewMergedCellViewInfoList : public TdxSpreadSheetCellViewInfoList {
 public:
  TdxSpreadSheetTableViewMergedCellViewInfo* AddMerged(
      std::unique_ptr<TdxSpreadSheetTableViewMergedCellViewInfo> A);
  void Clear() override;
  TdxSpreadSheetTableViewMergedCellViewInfo* Find(const TdxSpreadSheetMergedCell* AMergedCell) const;

 private:
  std::unordered_map<const TdxSpreadSheetMergedCell*, TdxSpreadSheetTableViewMergedCellViewInfo*> FIndex;
};

// The worksheet's hit test: its actual hit point is the hit point x 100 / zoom.
class TdxSpreadSheetTableViewHitTest : public TdxSpreadSheetCustomHitTest {
 public:
  explicit TdxSpreadSheetTableViewHitTest(TdxSpreadSheetControl* AControl) : FControl(AControl) {}
#define DX_HIT_FLAG(Name) \
  bool Name() const { return GetHitCode(dxSpreadSheetHitCode::Name); }
  DX_HIT_FLAG(HitAtBackground)
  DX_HIT_FLAG(HitAtColumnHeader)
  DX_HIT_FLAG(HitAtRowHeader)
  DX_HIT_FLAG(HitAtResizeArea)
  DX_HIT_FLAG(HitAtCell)
  DX_HIT_FLAG(HitAtFrozenPaneSeparator)
  DX_HIT_FLAG(HitAtExpandButton)
  DX_HIT_FLAG(HitAtGroup)
  DX_HIT_FLAG(HitAtGroupingArea)
  DX_HIT_FLAG(HitAtHyperlink)
  DX_HIT_FLAG(HitAtSelectionFrame)
#undef DX_HIT_FLAG

 protected:
  void CalculateActualHitPoint() override;
  void DoCalculate() override;

 private:
  TdxSpreadSheetControl* FControl;  // not owned
};

// The layout of one worksheet: headers, frozen panes, the visible cells with their borders and
// overflowing texts, merged areas and the selection, in unzoomed layout pixels; rebuilt as a whole
// when dirty. It also scrolls the sheet and maps points to cells and panes. While it lives it is
// its sheet's view link: the sheet's visible range is its own, and a focus that moves (the keys,
// a click, a find) scrolls the cell into view through MakeVisible. The layout's bounds are the
// client divided by the zoom, rounded up (a right edge of 1000 is 801 at 125 %). A sheet shown
// right to left is laid out left to right and then mirrored (RightToLeftConversion); content
// coordinates stay left to right and are turned round at the screen.
class TdxSpreadSheetTableViewInfo : public TdxSpreadSheetCustomViewViewInfo,
                                    public IdxSpreadSheetTableViewLink {
 public:
  explicit TdxSpreadSheetTableViewInfo(TdxSpreadSheetTableView* AView);
  ~TdxSpreadSheetTableViewInfo() override;

  TdxSpreadSheetTableView& TableView() const { return *FTableView; }
  TdxSpreadSheetControl* Control() const { return TdxSpreadSheetControl::Find(&SpreadSheet()); }
  TdxCustomSpreadSheet& SpreadSheet() const;
  TdxSpreadSheetTableViewPainter& Painter() const { return *FPainter; }
  TdxSpreadSheetLookAndFeelPainter& LookAndFeelPainter() const;
  int32_t ActualZoomFactor() const { return GetActualZoomFactor(); }

  // Validates first when dirty (and the table view's validation invalidates the view).
  void Validate() override;

  TdxSpreadSheetCellViewInfoList& BackgroundCells() { return FBackgroundCells; }
  TdxSpreadSheetTableViewCellViewInfoList& Cells() { return FCells; }
  TdxSpreadSheetCellViewInfoList& CellsOverlay() { return FCellsOverlay; }
  TdxSpreadSheetCellViewInfoList& ColumnsHeader() { return FColumnsHeader; }
  TdxSpreadSheetCellViewInfoList& RowsHeader() { return FRowsHeader; }
  TdxSpreadSheetCellViewInfoList& GroupingAreas() { return FGroupingAreas; }
  TdxSpreadSheetTableViewMergedCellViewInfoList& MergedCells() { return FMergedCells; }
  // The view infos of the sheet's visible floating objects, in drawing order.
  TdxSpreadSheetContainerViewInfoList& Containers() const { return *FContainers; }
  TdxSpreadSheetTableViewCustomGroupingAreaViewInfo* GroupingAreaLeft() const { return FGroupingAreaLeft; }
  TdxSpreadSheetTableViewCustomGroupingAreaViewInfo* GroupingAreaTop() const { return FGroupingAreaTop; }
  TdxSpreadSheetTableViewSelectionViewInfo& SelectionCell() const { return *FSelectionCell; }
  TdxSpreadSheetTableViewCellViewInfo* FocusedCell() const { return FFocusedCell; }

  const TRect& CellsArea() const { return FCellsArea; }
  const TRect& ScrollableArea() const { return FScrollableArea; }
  const TSize& HeaderSize() const { return FHeaderSize; }
  const TRect& VisibleCells() const { return FVisibleCells; }
  int32_t VisibleColumnCount() const { return FVisibleColumnCount; }
  int32_t VisibleRowCount() const { return FVisibleRowCount; }
  int32_t LastVisibleColumn() const { return FLastVisibleColumn; }
  int32_t LastVisibleRow() const { return FLastVisibleRow; }
  int32_t FirstColumnOrigin() const { return FFirstColumnOrigin; }
  int32_t FirstRowOrigin() const { return FFirstRowOrigin; }
  int32_t FirstScrollableColumnOffset() const { return FFirstScrollableColumnOffset; }
  int32_t FirstScrollableRowOffset() const { return FFirstScrollableRowOffset; }
  int32_t FrozenColumnSeparatorPosition() const { return FFrozenColumnSeparatorPosition; }
  int32_t FrozenRowSeparatorPosition() const { return FFrozenRowSeparatorPosition; }
  int32_t FrozenColumn() const;
  int32_t FrozenRow() const;
  int32_t FrozenPaneSeparatorWidth() const;
  TColor GridLineColor() const { return FGridLineColor; }
  bool HasGridLines() const { return FHasGridLines; }
  const TdxSpreadSheetViewParams& ContentParams() const { return FContentParams; }
  const TdxSpreadSheetViewParams& HeaderParams() const { return FHeaderParams; }
  const TdxSpreadSheetViewParams& SelectionParams() const { return FSelectionParams; }
  TdxSpreadSheetCellStyleHandle* DefaultCellStyleHandle() const;

  // Scrolling.
  int32_t FirstScrollableColumn() const override;
  void SetFirstScrollableColumn(int32_t AValue) override;
  int32_t FirstScrollableRow() const override;
  void SetFirstScrollableRow(int32_t AValue) override;
  int32_t HScrollBarPos() const { return FirstScrollableColumn() - FrozenColumn() - 1; }
  int32_t VScrollBarPos() const { return FirstScrollableRow() - FrozenRow() - 1; }
  int32_t TotalColumnCount();
  int32_t TotalRowCount();
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int32_t& APosition);
  void SetVisibleCellsBound(TcxBorder ASide, int32_t AValue);
  void SetVisibleCellsBoundCore(TcxBorder ASide, int32_t AValue);
  // The first scrollable index that makes item AIndex the last fully visible one.
  int32_t GetFirstScrollableIndexForLastVisible(bool AColumns, int32_t AIndex);
  void InitScrollBarsParameters(TdxSpreadSheetScrollBarParams& AVertical,
                                TdxSpreadSheetScrollBarParams& AHorizontal);
  // Scrolls the least that shows the whole area (clamped to the grid): a bottom row below the last
  // fully visible one becomes the last visible row, then a top row above the first the first (a
  // row scrolled away behind frozen rows becomes the first scrollable one again); columns alike.
  // Nothing while the mouse selects (the auto-scroll follows it) or without a control.
  void MakeAreaVisible(const TRect& AArea);

  // The sheet's view link.
  int32_t TopRow() const override;
  int32_t BottomRow() const override;
  int32_t LeftColumn() const override;
  int32_t RightColumn() const override;
  bool CanFocusCell(int32_t ARow, int32_t AColumn) override;
  void MakeVisible(int32_t ARow, int32_t AColumn) override;
  TdxSpreadSheetContainer* FocusedContainer() const override { return FFocusedContainer; }
  void SetFocusedContainer(TdxSpreadSheetContainer* AValue) override { FFocusedContainer = AValue; }
  void SelectionChanged() override {}

  // Geometry.
  TRect GetAreaAbsoluteBounds(const TRect& AArea);
  TRect GetAreaBounds(const TRect& AArea);
  TRect GetAreaBounds(int32_t ARow, int32_t AColumn, const TRect& ACellBounds, const TRect& AArea);
  TRect GetCellBounds(int32_t ARow, int32_t AColumn) {
    return GetAreaBounds(TRect{AColumn, ARow, AColumn, ARow});
  }
  TRect GetCellPaneArea(int32_t ARow, int32_t AColumn) const;
  TdxSpreadSheetCellStyleHandle* GetCellStyleHandle(int32_t ARow, int32_t AColumn, bool ASkipHidden,
                                                    bool AUseViewInfos, TcxBorder ASide);
  TRect ContentRectToScreenRect(const TRect& ARect) const;
  bool GetCellAtPoint(const TPoint& APoint, int32_t& ARow, int32_t& AColumn, bool AClamp = false,
                      bool ACheck = true);
  TPoint HitTestArea(const TPoint& APoint) const;
  void InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest);
  TPoint ContentOrigin() const override;

  // Right to left: the last calculation mirrored every view info inside this rectangle (the
  // client in layout pixels); MirrorRect and MirrorX map between the mirrored layout and the one
  // it was made from, both ways. Left to right they change nothing.
  const TRect& RightToLeftClientBounds() const { return FRightToLeftClientBounds; }
  TRect MirrorRect(const TRect& ARect) const;
  // A pixel column: x and its mirror cover each other's pixel.
  int32_t MirrorX(int32_t AX) const;
  TPoint MirrorPoint(const TPoint& APoint) const { return {MirrorX(APoint.X), APoint.Y}; }

  // Panes: 1, 2 or 4, numbered as the pane model has them.
  int32_t PaneCount() const;
  TPoint PaneOrigin(int32_t APane) const;
  TRect PaneBounds(int32_t APane) const;

  void Draw(platform::Canvas& ACanvas) override;
  bool CanDrawCellSelection() const;
  // The frames of the formula being typed, when this is the control's own layout of an edit.
  TdxSpreadSheetTableViewEditingCellReferenceHighlighter* ReferencesHighlighter();
  // The moving frame around the copied cells while they are on the clipboard.
  void DrawClipboardAreaFrame(platform::Canvas& ACanvas);

 protected:
  TRect GetViewBounds() const override;
  int32_t GetActualZoomFactor() const override;
  void FlushPainterCache() override;
  void BeforeCalculate() override;
  void Clear() override;
  void CalculateViewParams() override;
  void CalculateCore() override;
  void AfterCalculate() override;

 private:
  friend class TdxSpreadSheetTableViewCellViewInfo;
  void CalculateCellsArea(const TRect& ARect);
  void CreateGroupingAreas();
  void CalculateGroupingAreas();
  void CalculateHeaders();
  // The bounds grown by the width and height of the columns and rows scrolled away behind frozen
  // panes: the layout places the scrolled items that far out.
  TRect ExtendedBounds() const;
  void CalculateColumnsHeader();
  void CalculateRowsHeader();
  void CalculateVisibleCells();
  void CalculateVisibleRange(TdxSpreadSheetTableItems& AItems, int32_t AAvailable, int32_t AStart,
                             int32_t AStartPos, int32_t ALast, int32_t AFirstScrollable, int32_t AFrozen,
                             int32_t& ALastResult, int32_t& ASeparator);
  void CalculateCells();
  // Lets go of the display values of the cells that are no longer shown (see CalculateCells).
  void ReleaseDisplayValuesNotShown();
  void AddCell(TdxSpreadSheetTableRow* ARow, int32_t ARowIndex, const TRect& ARect, int32_t AColumnIndex);
  void AddOverflowSourceCell(TdxSpreadSheetTableRow* ARow, int32_t ARowIndex, int32_t AEdgeColumn, bool ALeft,
                             const TRect& AEdgeRect);
  void CalculateSelection();
  // The print area's frame and its page breaks, when the workbook shows them.
  void CalculatePrintAreas();
  void AddPrintArea(const TRect& ABounds);
  void AddPageBreak(const TRect& ABounds);
  void UpdateState();
  int32_t IndexAt(bool AColumns, int32_t ACoordinate, bool AClamp);
  void DrawPane(platform::Canvas& ACanvas, const TPointF& AOrigin, const TRect& ABounds, int32_t APane);
  void DrawPaneContent(platform::Canvas& ACanvas, int32_t APane);
  // The pane a cell lies in, numbered as PaneBounds numbers them.
  int32_t PaneOfCell(int32_t ARow, int32_t AColumn) const;
  void DrawPaneCells(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage, int32_t APane);
  TSize MeasureHeaderSize(platform::Canvas& ACanvas);
  void RightToLeftConversion(const TRect& AClientBounds);
  // The frozen column separator as the layout made it before mirroring.
  int32_t LeftToRightColumnSeparatorPosition() const;

  TdxSpreadSheetTableView* FTableView;  // not owned
  // The sheet's focused floating object, kept here while this layout is the sheet's view link.
  TdxSpreadSheetContainer* FFocusedContainer = nullptr;  // not owned
  std::unique_ptr<TdxSpreadSheetTableViewPainter> FPainter;
  TdxSpreadSheetCellViewInfoList FBackgroundCells;
  TdxSpreadSheetTableViewCellViewInfoList FCells;
  TdxSpreadSheetCellViewInfoList FCellsOverlay;
  TdxSpreadSheetCellViewInfoList FColumnsHeader;
  TdxSpreadSheetCellViewInfoList FRowsHeader;
  TdxSpreadSheetCellViewInfoList FGroupingAreas;
  TdxSpreadSheetTableViewMergedCellViewInfoList FMergedCells;
  std::unique_ptr<TdxSpreadSheetTableViewSelectionViewInfo> FSelectionCell;
  std::unique_ptr<TdxSpreadSheetContainerViewInfoList> FContainers;
  TdxSpreadSheetTableViewCustomGroupingAreaViewInfo* FGroupingAreaLeft = nullptr;  // in FGroupingAreas
  TdxSpreadSheetTableViewCustomGroupingAreaViewInfo* FGroupingAreaTop = nullptr;   // in FGroupingAreas
  TdxSpreadSheetTableViewCellViewInfo* FFocusedCell = nullptr;                     // in FCells
  TdxSpreadSheetViewParams FContentParams;
  TdxSpreadSheetViewParams FHeaderParams;
  TdxSpreadSheetViewParams FSelectionParams;
  TRect FCellsArea{0, 0, 0, 0};
  TRect FScrollableArea{0, 0, 0, 0};
  TSize FHeaderSize{0, 0};
  TRect FVisibleCells{0, 0, 0, 0};
  int32_t FVisibleColumnCount = 1;
  int32_t FVisibleRowCount = 1;
  int32_t FLastVisibleColumn = 0;
  int32_t FLastVisibleRow = 0;
  int32_t FFirstColumnOrigin = 0;
  int32_t FFirstRowOrigin = 0;
  int32_t FFirstScrollableColumn = 0;
  int32_t FFirstScrollableRow = 0;
  int32_t FFirstScrollableColumnOffset = 0;
  int32_t FFirstScrollableRowOffset = 0;
  int32_t FFrozenColumnSeparatorPosition = -1;
  int32_t FFrozenRowSeparatorPosition = -1;
  TColor FGridLineColor = 0;
  bool FHasGridLines = true;
  TRect FRightToLeftClientBounds{0, 0, 0, 0};
};
