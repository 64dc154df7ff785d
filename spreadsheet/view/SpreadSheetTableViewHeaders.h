/*
 * Declares what surrounds the cells in a sheet's screen layout: column and row headers with their
 * corner, the separator after frozen panes, and the outline areas with their groups and level
 * buttons. They share one base class, so the layout can keep them in lists and mirror, hit-test
 * and draw them alike. TdxSpreadSheetTableViewInfo creates them while calculating, gives them
 * bounds and links neighbouring headers. Items, groups and layouts are held by plain pointers, so
 * these objects must be dropped before what they point to. The layout only places an outline area;
 * its contents are calculated when Cells() is first asked.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

class TdxSpreadSheetTableItem;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableItemGroup;

// Draws the outline's buttons, lines and marks through the look-and-feel painter.
class TdxSpreadSheetTableViewPainter {
 public:
  explicit TdxSpreadSheetTableViewPainter(TdxSpreadSheetTableViewInfo* AViewInfo) : FViewInfo(AViewInfo) {}
  void FlushCache() { FGroupExpandButtonMinSize = {0, 0}; }
  void DrawGroupExpandButton(platform::Canvas& ACanvas, const TRect& R, bool AExpanded,
                             TcxButtonState AState);
  void DrawGroupLevelExpandButton(platform::Canvas& ACanvas, const TRect& R, int32_t ALevel,
                                  TcxButtonState AState);
  void DrawGroupLevelMark(platform::Canvas& ACanvas, const TRect& R);
  void DrawGroupLinePart(platform::Canvas& ACanvas, const TRect& R);
  // The square that fits the control's text and the glyph with the button's content offsets.
  TSize GetGroupExpandButtonMinSize();
  TSize GetGroupLevelMarkSize() const;
  int32_t GetGroupLineSize() const { return 6; }

 private:
  // The layout creates the painter with itself as argument and owns it, so this pointer stays
  // valid for the painter's whole life.
  TdxSpreadSheetTableViewInfo* FViewInfo;  // not owned
  // Goes back to {0, 0} in FlushCache, which the layout reaches through FlushPainterCache. The
  // size depends on the control's text and the button glyph, so it has to be flushed when either
  // changes.
  TSize FGroupExpandButtonMinSize{0, 0};
};

// A column or row header (or the corner where they meet).
class TdxSpreadSheetTableViewHeaderCellViewInfo : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  using TdxSpreadSheetTableViewCustomCellViewInfo::TdxSpreadSheetTableViewCustomCellViewInfo;

  // AItem may be null: the corner has no item, and a row without one still gets a header. Code
  // that reads Item() has to allow for that, as the cell layout does.
  void Initialize(TdxSpreadSheetTableItem* AItem, int32_t AIndex, const String& AText,
                  const TcxNeighbors& ANeighbors);
  const String& DisplayText() const { return FDisplayText; }
  int32_t Index() const { return FIndex; }
  // Index -1 belongs to the corner and to a header that is not initialized yet. The header of
  // column 0 or row 0 gives false.
  bool IsFirst() const { return FIndex == -1; }
  bool IsLast() const { return FIsLast; }
  TdxSpreadSheetTableItem* Item() const { return FItem; }
  const TcxNeighbors& Neighbors() const { return FNeighbors; }
  const TcxBorders& Borders() const { return FBorders; }
  TcxButtonState State() const { return FState; }
  // Linked while the layout appends headers, in layout order. Hidden items get no header, so the
  // neighbour of column 3 can be column 6. The corner is left out of the chain, and the last
  // header keeps null.
  TdxSpreadSheetTableViewHeaderCellViewInfo* NextNeighbor() const { return FNextNeighbor; }
  void SetNextNeighbor(TdxSpreadSheetTableViewHeaderCellViewInfo* AValue) { FNextNeighbor = AValue; }
  TColor GetTextColor() const;
  virtual bool IsColumnHeader() const = 0;
  virtual bool CanResize() const = 0;
  TRect GetResizeArea(int32_t AWidth) const;
  // Mirrors the bounds and exchanges the left and right neighbours and borders.
  void RightToLeftConversion(const TRect& AClientBounds) override;

  void UpdateState() override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  // The control's OnCustomDrawTableViewHeaderCell.
  bool DoCustomDraw(platform::Canvas& ACanvas) override;
  TdxSpreadSheetTableItems& Items() const;

  String FDisplayText;
  int32_t FIndex = -1;
  bool FIsLast = false;
  TdxSpreadSheetTableItem* FItem = nullptr;  // not owned
  TcxNeighbors FNeighbors;
  TcxBorders FBorders;
  TcxButtonState FState = TcxButtonState::cxbsDefault;
  TdxSpreadSheetTableViewHeaderCellViewInfo* FNextNeighbor = nullptr;  // not owned
  TdxSpreadSheetViewParams FViewParams;
};

class TdxSpreadSheetTableViewColumnHeaderCellViewInfo : public TdxSpreadSheetTableViewHeaderCellViewInfo {
 public:
  using TdxSpreadSheetTableViewHeaderCellViewInfo::TdxSpreadSheetTableViewHeaderCellViewInfo;
  bool IsColumnHeader() const override { return true; }
  bool CanResize() const override;
};

// Besides its caption, a row header remembers which stretch of the layout's cell list was appended
// for its row. The border and overflow passes use that stretch to work row by row without
// searching.
class TdxSpreadSheetTableViewRowHeaderCellViewInfo : public TdxSpreadSheetTableViewHeaderCellViewInfo {
 public:
  using TdxSpreadSheetTableViewHeaderCellViewInfo::TdxSpreadSheetTableViewHeaderCellViewInfo;
  bool IsColumnHeader() const override { return false; }
  bool CanResize() const override;
  // The range of the row's cell view infos in the layout's cells.
  int32_t FirstCellIndex = 0;
  // Inclusive, so the initial 0 to -1 is an empty range and a loop over it runs zero times. With
  // 40 cells already laid out and 12 appended for this row, the range becomes 40 to 51.
  int32_t LastCellIndex = -1;
};

// As a column header it can stand first in the column header list, with index -1 and no item. Code
// walking that list has to pass over it: CalculateCells starts at 1, IndexAt skips negative
// indexes.
class TdxSpreadSheetTableViewHeaderCornerCellViewInfo
    : public TdxSpreadSheetTableViewColumnHeaderCellViewInfo {
 public:
  using TdxSpreadSheetTableViewColumnHeaderCellViewInfo::TdxSpreadSheetTableViewColumnHeaderCellViewInfo;
  // The hit test is ignored, so the cursor is the same over the whole corner and no resize cursor
  // can appear there.
  TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest&) override {
    return TdxSpreadSheetCursor::crCross;
  }
};

// The line after the frozen columns or rows.
class TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo
    : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  explicit TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo);
  TColor Color() const { return FColor; }
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;
  // The control's OnCustomDrawTableViewCommonCell.
  bool DoCustomDraw(platform::Canvas& ACanvas) override;

 private:
  TColor FColor;
};

// The base of an outline button: hot while under the mouse, pressed while pressed there.
class TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo
    : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  using TdxSpreadSheetTableViewCustomCellViewInfo::TdxSpreadSheetTableViewCustomCellViewInfo;
  TcxButtonState State() const { return FState; }
  void UpdateState() override;

 protected:
  TcxButtonState FState = TcxButtonState::cxbsNormal;
};

// One group of an outline area. Its button, line and line tail are separate rectangles besides the
// bounds, which is why mirroring is overridden: all of them have to move to the other side
// together.
class TdxSpreadSheetTableViewGroupViewInfo : public TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo {
 public:
  TdxSpreadSheetTableViewGroupViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo,
                                       TdxSpreadSheetTableItemGroup* AGroup, bool AVertical);
  TdxSpreadSheetTableItemGroup* Group() const { return FGroup; }
  const TRect& ExpandButtonRect() const { return FExpandButtonRect; }
  bool Expanded() const { return FExpanded; }
  const TRect& LineRect() const { return FLineRect; }
  const TRect& LineTailRect() const { return FLineTailRect; }
  bool Vertical() const { return FVertical; }
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  void RightToLeftConversion(const TRect& AClientBounds) override;

 protected:
  void DoCalculate() override;
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  TdxSpreadSheetTableItemGroup* FGroup;  // not owned
  TRect FExpandButtonRect{0, 0, 0, 0};
  bool FExpanded = true;
  TRect FLineRect{0, 0, 0, 0};
  TRect FLineTailRect{0, 0, 0, 0};
  bool FVertical;
};

// Stands for one nesting level of a whole outline and not for a single group, so it keeps the item
// collection and a level number.
class TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo
    : public TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo {
 public:
  TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo,
                                                        TdxSpreadSheetTableItems* AItems, int32_t ALevel)
      : TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo(AViewInfo), FItems(AItems), FLevel(ALevel) {}
  TdxSpreadSheetTableItems* Items() const { return FItems; }
  int32_t Level() const { return FLevel; }
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;

 protected:
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  TdxSpreadSheetTableItems* FItems;  // not owned
  int32_t FLevel;
};

// The outline area of grouped columns (above the column headers) or rows (left of the row
// headers) with its groups, level buttons and dots.
class TdxSpreadSheetTableViewCustomGroupingAreaViewInfo : public TdxSpreadSheetTableViewCustomCellViewInfo {
 public:
  // AVertical is true for the outline of the rows, which runs down the sheet, and false for that
  // of the columns. The two derived classes differ only in this argument.
  TdxSpreadSheetTableViewCustomGroupingAreaViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo, bool AVertical);
  bool Vertical() const { return FVertical; }
  // Calculated on first use: the layout only places the area.
  TdxSpreadSheetCellViewInfoList& Cells() {
    Calculate();
    return FCells;
  }
  // Returns the list as it stands, without calculating as Cells() does. On an area whose Cells()
  // was not asked for yet it may still be empty.
  const std::vector<TRect>& Marks() const { return FMarks; }
  const TcxBorders& Borders() const { return FBorders; }
  TdxSpreadSheetTableItems& Items() const;
  int32_t GroupLevelSize() const;
  // The nesting depth of the outline, one level button each.
  int32_t Depth() const;
  // The thickness of the area: a level size of 16 and a depth of 3 give 16 * 3 + 4 = 52. The
  // layout moves the cells area by this amount before the outline area has bounds, so the result
  // must not depend on them.
  int32_t MeasureSize() const { return GroupLevelSize() * Depth() + 4; }
  TRect GroupCellsArea() const;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  // Goes to FCells directly and not through Cells(), so that refreshing button states does not set
  // off the calculation. An area not calculated yet has no cells to refresh.
  void UpdateState() override { FCells.UpdateState(); }
  void RightToLeftConversion(const TRect& AClientBounds) override;

 protected:
  void DoCalculate() override;
  void DoDraw(platform::Canvas& ACanvas) override;

 private:
  void CalculateGroups();
  void CalculateGroup(TdxSpreadSheetTableItemGroup* AGroup, const TRect& AParent, int32_t AParentFinish,
                      int32_t AParentStart);
  void CalculateMarks(TdxSpreadSheetTableItemGroup* AGroup, const TRect& R);
  void CalculateLevelButtons();
  int32_t ItemSize(int32_t AIndex) const;

  bool FVertical;
  TdxSpreadSheetCellViewInfoList FCells;
  std::vector<TRect> FMarks;
  TcxBorders FBorders;
};

class TdxSpreadSheetTableViewColumnsGroupingAreaViewInfo
    : public TdxSpreadSheetTableViewCustomGroupingAreaViewInfo {
 public:
  explicit TdxSpreadSheetTableViewColumnsGroupingAreaViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo)
      : TdxSpreadSheetTableViewCustomGroupingAreaViewInfo(AViewInfo, false) {}
};

class TdxSpreadSheetTableViewRowsGroupingAreaViewInfo
    : public TdxSpreadSheetTableViewCustomGroupingAreaViewInfo {
 public:
  explicit TdxSpreadSheetTableViewRowsGroupingAreaViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo)
      : TdxSpreadSheetTableViewCustomGroupingAreaViewInfo(AViewInfo, true) {}
};
