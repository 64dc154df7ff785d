/*
 * Lays out, paints and hit-tests the parts around a table's cells: row and column headers, the
 * frozen-pane separator and the outline areas with their buttons, lines and marks. Layout comes
 * first: the grouping area walks the tree of groups in DoCalculate and turns it into child view
 * infos and mark rectangles, which RightToLeftConversion can then mirror. Drawing and hit testing
 * read those stored rectangles, so they must follow the layout. The table view's painter supplies
 * the button and mark sizes that the layout uses, and takes its colours and glyphs from the look
 * and feel. The UpdateState methods compare the new button state with the stored one and repaint
 * only on a change.
 */
#include "spreadsheet/view/SpreadSheetTableViewHeaders.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {
// clNone and clDefault both mean that no colour was chosen; callers then fall back on a colour of
// their own or of the look and feel.
bool IsHeaderColor(TColor AColor) { return AColor != clNone && AColor != clDefault; }
}  // namespace

// --- TdxSpreadSheetTableViewPainter --------------------------------------------------------------

TSize TdxSpreadSheetTableViewPainter::GetGroupExpandButtonMinSize() {
  // A positive width marks the size as already measured, so later calls return the stored value
  // without touching the font.
  if (FGroupExpandButtonMinSize.cx > 0) return FGroupExpandButtonMinSize;
  TdxSpreadSheetControl* control = FViewInfo->Control();
  // Without a control there is no font to measure, and 13 stands in for the line height.
  const int32_t h = control != nullptr ? control->ScreenCanvas().TextLineHeight(control->Font()) : 13;
  TdxSpreadSheetLookAndFeelPainter& painter = FViewInfo->LookAndFeelPainter();
  const TSize g = painter.GroupExpandButtonGlyphSize();
  const TRect o = painter.ButtonContentOffsets();
  // The content box must hold both the level number and the glyph, so the larger of the two counts
  // before the offsets are added. With a line height of 13, a 9 by 9 glyph and offsets of 2 on
  // each side, both sums are 13 + 2 + 2 = 17.
  const int32_t cx = std::max(h, g.cx) + o.Left + o.Right;
  const int32_t cy = std::max(h, g.cy) + o.Top + o.Bottom;
  // The button is made square so that one size serves both orientations: CalculateLevelButtons
  // reads only cx, for rows and columns alike.
  const int32_t size = std::max(cx, cy);
  FGroupExpandButtonMinSize = {size, size};
  return FGroupExpandButtonMinSize;
}

TSize TdxSpreadSheetTableViewPainter::GetGroupLevelMarkSize() const {
  return FViewInfo->LookAndFeelPainter().GroupLevelMarkSize();
}

void TdxSpreadSheetTableViewPainter::DrawGroupExpandButton(platform::Canvas& ACanvas, const TRect& R,
                                                           bool AExpanded, TcxButtonState AState) {
  // The button is drawn in the device's own pixels at its zoomed place, and its glyph at the
  // zoom's size there, so that the glyph's strokes are whole pixels centred on the button.
  TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, R);
  TdxSpreadSheetLookAndFeelPainter& painter = FViewInfo->LookAndFeelPainter();
  painter.DrawGroupExpandButton(ACanvas, unscaled.Rect(), AState);
  painter.DrawGroupExpandButtonGlyph(ACanvas, unscaled.Rect(), AExpanded, AState, unscaled.ZoomPercent());
}

void TdxSpreadSheetTableViewPainter::DrawGroupLevelExpandButton(platform::Canvas& ACanvas, const TRect& R,
                                                                int32_t ALevel, TcxButtonState AState) {
  TdxSpreadSheetLookAndFeelPainter& painter = FViewInfo->LookAndFeelPainter();
  {
    // The inner scope ends the unscaled drawing before the number is drawn. The text below is
    // placed in R's own coordinates and would be misplaced if the canvas were still in device
    // pixels.
    TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, R);
    painter.DrawGroupExpandButton(ACanvas, unscaled.Rect(), AState);
  }
  const TRect o = painter.ButtonContentOffsets();
  const TRect text{R.Left + o.Left, R.Top + o.Top, R.Right - o.Right, R.Bottom - o.Bottom};
  TdxSpreadSheetControl* control = FViewInfo->Control();
  const platform::CanvasFont font = control != nullptr ? control->Font() : platform::CanvasFont{};
  platform::CanvasTextFormat format;
  format.AlignX = platform::CanvasTextAlignX::Center;
  format.AlignY = platform::CanvasTextAlignY::Center;
  // ALevel counts from 0 but the caption counts from 1: level 0 is drawn as "1".
  ACanvas.DrawText(platform::IntToStr(int64_t{ALevel} + 1), font, format,
                   dxSpreadSheetColorToArgb(painter.GroupExpandButtonTextColor(AState)), text);
}

// Marks take the same colour as the group lines, so the dots and the line of a group always match.
void TdxSpreadSheetTableViewPainter::DrawGroupLevelMark(platform::Canvas& ACanvas, const TRect& R) {
  ACanvas.FillRectangle(dxSpreadSheetColorToArgb(FViewInfo->LookAndFeelPainter().GroupLineColor()), R);
}

void TdxSpreadSheetTableViewPainter::DrawGroupLinePart(platform::Canvas& ACanvas, const TRect& R) {
  ACanvas.FillRectangle(dxSpreadSheetColorToArgb(FViewInfo->LookAndFeelPainter().GroupLineColor()), R);
}

// --- Header cells ----------------------------------------------------------------------------------

TdxSpreadSheetTableItems& TdxSpreadSheetTableViewHeaderCellViewInfo::Items() const {
  TdxSpreadSheetTableView& view = FViewInfo->TableView();
  // Columns() and Rows() return different types; casting one operand to the common base lets the
  // conditional expression convert the other.
  return IsColumnHeader() ? static_cast<TdxSpreadSheetTableItems&>(view.Columns()) : view.Rows();
}

// Fills the header from its item and its neighbours. The look and feel's borders must be assigned
// before the hidden-item line is added, or they would overwrite it. The test for AIndex > 0 keeps
// index 0 and the item-less index -1 from asking about an item before them. With column 4 hidden,
// the header of column 5 gets a left border; in a row header, which has no left or right
// neighbour, the line goes to the top.
void TdxSpreadSheetTableViewHeaderCellViewInfo::Initialize(TdxSpreadSheetTableItem* AItem, int32_t AIndex,
                                                           const String& AText,
                                                           const TcxNeighbors& ANeighbors) {
  FDisplayText = AText;
  FViewParams = FViewInfo->HeaderParams();
  FIndex = AIndex;
  FNeighbors = ANeighbors;
  FItem = AItem;
  // A header with nothing to its right and nothing below is the last of its strip: a column with
  // only a left neighbour qualifies, one with both does not.
  FIsLast = !ANeighbors.Contains(TcxNeighbor::nRight) && !ANeighbors.Contains(TcxNeighbor::nBottom);
  FBorders = FViewInfo->LookAndFeelPainter().HeaderBorders(ANeighbors);
  // A header right after hidden items shows a line that marks them.
  if (AIndex > 0 && !Items().IsItemVisible(AIndex - 1))
    FBorders.Include(ANeighbors.Contains(TcxNeighbor::nLeft) || ANeighbors.Contains(TcxNeighbor::nRight)
                         ? TcxBorder::bLeft
                         : TcxBorder::bTop);
}

// A text colour set in the view parameters wins over the state, so selection changes the text
// colour only when none was set.
TColor TdxSpreadSheetTableViewHeaderCellViewInfo::GetTextColor() const {
  if (IsHeaderColor(FViewParams.TextColor)) return FViewParams.TextColor;
  return FState == TcxButtonState::cxbsHot ? 0x0000FF : 0x000000;
}

// The hot state here means that the header's row or column is selected; the mouse plays no part in
// it.
void TdxSpreadSheetTableViewHeaderCellViewInfo::UpdateState() {
  const TdxSpreadSheetTableViewSelection& selection = FViewInfo->TableView().Selection();
  const bool selected =
      IsColumnHeader() ? selection.IsColumnSelected(FIndex) : selection.IsRowSelected(FIndex);
  const TcxButtonState state = selected ? TcxButtonState::cxbsHot : TcxButtonState::cxbsDefault;
  // Leaving early when nothing changed avoids repainting every header each time the selection is
  // checked.
  if (state == FState) return;
  FState = state;
  if (TdxSpreadSheetControl* control = FViewInfo->Control()) control->Invalidate(FBounds);
}

// Returns whether the event handler took over the drawing. The flag starts as false, so a handler
// that doesn't touch it reports the header as not drawn, as does a missing control or handler.
bool TdxSpreadSheetTableViewHeaderCellViewInfo::DoCustomDraw(platform::Canvas& ACanvas) {
  TdxSpreadSheetControl* control = FViewInfo->Control();
  if (control == nullptr || !control->OnCustomDrawTableViewHeaderCell) return false;
  bool handled = false;
  control->OnCustomDrawTableViewHeaderCell(*control, FViewInfo->TableView(), ACanvas, *this, handled);
  return handled;
}

void TdxSpreadSheetTableViewHeaderCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  const TColor background =
      IsHeaderColor(FViewParams.Color) ? FViewParams.Color : FViewInfo->LookAndFeelPainter().HeaderColor();
  FViewInfo->LookAndFeelPainter().DrawHeader(ACanvas, FBounds, background, GetTextColor(), FViewParams.Font,
                                             FDisplayText, FState, FBorders);
}

namespace {
// Swaps the membership of A and B in the set. Both are read before either is removed, since the
// removal would lose the answer. A set holding only left ends up holding only right; one with both
// or neither stays as it was.
template <typename TSet, typename TItem>
void ExchangeMembers(TSet& ASet, TItem A, TItem B) {
  const bool a = ASet.Contains(A);
  const bool b = ASet.Contains(B);
  ASet.Exclude(A);
  ASet.Exclude(B);
  if (a) ASet.Include(B);
  if (b) ASet.Include(A);
}
}  // namespace

// Swaps the sides instead of asking the look and feel again, so the line that marks hidden items
// moves along from the left border to the right one. Top and bottom are unaffected by mirroring.
void TdxSpreadSheetTableViewHeaderCellViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  TdxSpreadSheetTableViewCustomCellViewInfo::RightToLeftConversion(AClientBounds);
  ExchangeMembers(FNeighbors, TcxNeighbor::nLeft, TcxNeighbor::nRight);
  ExchangeMembers(FBorders, TcxBorder::bLeft, TcxBorder::bRight);
}

// The grip starts 5 pixels inside the far edge and is AWidth long, measured across the edge. For a
// column whose right edge is at 100, a width of 10 covers 95 to 105 and so reaches 5 pixels into
// the next header, while a width of 5 stops at the edge. The mirrored case does the same around
// the left edge.
TRect TdxSpreadSheetTableViewHeaderCellViewInfo::GetResizeArea(int32_t AWidth) const {
  // A column's grip lies at its far edge: the left one in a mirrored sheet.
  if (IsColumnHeader() && FViewInfo->IsRightToLeftLayout())
    return {FBounds.Left + 5 - AWidth, FBounds.Top, FBounds.Left + 5, FBounds.Bottom};
  if (IsColumnHeader()) return {FBounds.Right - 5, FBounds.Top, FBounds.Right - 5 + AWidth, FBounds.Bottom};
  return {FBounds.Left, FBounds.Bottom - 5, FBounds.Right, FBounds.Bottom - 5 + AWidth};
}

bool TdxSpreadSheetTableViewHeaderCellViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  const bool hit = TdxSpreadSheetCellViewInfo::InitHitTest(AHitTest);
  // Index -1 is a header that stands for no single row or column: it reports a column header hit
  // and offers no resizing.
  if (FIndex == -1) {
    if (hit) AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtColumnHeader, true);
    return hit;
  }
  const TdxSpreadSheetTableViewHeaderCellViewInfo* next = FNextNeighbor;
  // If the next item is smaller than 10, the grip is cut to the half inside this header, because
  // reaching 5 pixels into an item of size 8 would take most of it.
  const int32_t width = next != nullptr && next->Item() != nullptr && next->Item()->Size() < 10 ? 5 : 10;
  const bool resize = CanResize() && dxPointInRect(GetResizeArea(width), AHitTest.ActualHitPoint());
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtResizeArea, resize);
  // The grip may lie outside the header's bounds, so a resize hit counts even when the plain test
  // failed. The hit object is then this header, and a drag begun just inside the next one resizes
  // this item.
  if (!hit && !resize) return false;
  AHitTest.SetHitObject(this);
  AHitTest.SetHitCode(
      IsColumnHeader() ? dxSpreadSheetHitCode::HitAtColumnHeader : dxSpreadSheetHitCode::HitAtRowHeader,
      true);
  return true;
}

TdxSpreadSheetCursor TdxSpreadSheetTableViewHeaderCellViewInfo::GetCursor(
    TdxSpreadSheetCustomHitTest& AHitTest) {
  // The resize code is tested first because a point on the grip carries the header code as well
  // and would otherwise get the selection cursor.
  if (AHitTest.GetHitCode(dxSpreadSheetHitCode::HitAtResizeArea))
    return IsColumnHeader() ? TdxSpreadSheetCursor::crColumnResize : TdxSpreadSheetCursor::crRowResize;
  if (IsColumnHeader()) return TdxSpreadSheetCursor::crColumnSelect;
  return FViewInfo->IsRightToLeftLayout() ? TdxSpreadSheetCursor::crRowSelectMirrored
                                          : TdxSpreadSheetCursor::crRowSelect;
}

// The sheet's protection options decide. When they refuse, InitHitTest reports no resize area and
// GetCursor stays with the selection arrow.
bool TdxSpreadSheetTableViewColumnHeaderCellViewInfo::CanResize() const {
  return FViewInfo->TableView().OptionsProtection().ActualAllowResizeColumns();
}

bool TdxSpreadSheetTableViewRowHeaderCellViewInfo::CanResize() const {
  return FViewInfo->TableView().OptionsProtection().ActualAllowResizeRows();
}

// --- Frozen-pane separator -----------------------------------------------------------------------

TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo::
    TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo(TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetTableViewCustomCellViewInfo(AViewInfo) {
  // The colour is settled when the view info is built: the option if one is set, else the look and
  // feel's. DoDraw uses the stored result.
  const TColor color = AViewInfo->SpreadSheet().OptionsView().FrozenPaneSeparatorColor();
  FColor = IsHeaderColor(color) ? color : AViewInfo->LookAndFeelPainter().FrozenPaneSeparatorColor();
}

bool TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo::DoCustomDraw(platform::Canvas& ACanvas) {
  TdxSpreadSheetControl* control = FViewInfo->Control();
  if (control == nullptr || !control->OnCustomDrawTableViewCommonCell) return false;
  bool handled = false;
  control->OnCustomDrawTableViewCommonCell(*control, FViewInfo->TableView(), ACanvas, *this, handled);
  return handled;
}

void TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  TdxSpreadSheetUnscaledDrawing unscaled(ACanvas, FBounds);
  ACanvas.FillRectangle(dxSpreadSheetColorToArgb(FColor), unscaled.Rect());
  // Taking the strip out of the clip keeps whatever is drawn afterwards from covering the
  // separator. It has to follow the fill, which would otherwise be clipped away itself.
  ACanvas.ExcludeClipRect(dxToRectF(unscaled.Rect()));
}

bool TdxSpreadSheetTableViewFrozenPaneSeparatorCellViewInfo::InitHitTest(
    TdxSpreadSheetCustomHitTest& AHitTest) {
  const bool hit = TdxSpreadSheetCellViewInfo::InitHitTest(AHitTest);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtFrozenPaneSeparator, hit);
  return hit;
}

// --- Outline buttons -------------------------------------------------------------------------------

void TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo::UpdateState() {
  // The state depends on both the object under the mouse and the pressed one. Pressed needs both
  // to be this button, so dragging off it shows it as normal again. Hot needs the mouse over it
  // with nothing pressed, so a button doesn't light up while another object is held down.
  TdxSpreadSheetControl* control = FViewInfo->Control();
  TcxButtonState state = TcxButtonState::cxbsNormal;
  if (control != nullptr) {
    TdxSpreadSheetCustomController& controller = control->TableViewController();
    TdxSpreadSheetCustomHitTest* hitTest = controller.GetHitTest();
    if (hitTest != nullptr && hitTest->HitObject() == this) {
      if (controller.PressedObject() == this)
        state = TcxButtonState::cxbsPressed;
      else if (controller.PressedObject() == nullptr)
        state = TcxButtonState::cxbsHot;
    }
  }
  if (state == FState) return;
  FState = state;
  if (control != nullptr) control->Invalidate(FBounds);
}

// AGroup must not be null and must outlive this object: the layout reads it directly. AVertical is
// true for groups of rows, whose line runs from top to bottom.
TdxSpreadSheetTableViewGroupViewInfo::TdxSpreadSheetTableViewGroupViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo, TdxSpreadSheetTableItemGroup* AGroup, bool AVertical)
    : TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo(AViewInfo),
      FGroup(AGroup),
      FVertical(AVertical) {}

void TdxSpreadSheetTableViewGroupViewInfo::DoCalculate() {
  TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo::DoCalculate();
  FExpanded = FGroup->Expanded();
  const TSize s = FViewInfo->Painter().GetGroupExpandButtonMinSize();
  const int32_t l = FViewInfo->Painter().GetGroupLineSize();
  const bool atFinish = FGroup->Owner()->Groups().ExpandButtonPosition() ==
                        TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish;
  const TRect& b = FBounds;
  if (FVertical) {
    TRect line{(b.Left + b.Right - l) / 2, b.Top, (b.Left + b.Right - l) / 2 + l, b.Bottom};
    // Traced for bounds 0, 0, 17, 100 with a line size of 6 and a button of 17: the line box spans
    // 5 to 11 across, the button takes 83 to 100, the tail is 5, 0, 11, 2 and the line is 5, 2, 7,
    // 83. The line ends where the button begins, so the two never overlap.
    if (atFinish) {
      FExpandButtonRect = {b.Left, b.Bottom - s.cy, b.Right, b.Bottom};
      FLineTailRect = {line.Left, line.Top, line.Right, line.Top + 2};
      FLineRect = {line.Left, line.Top + 2, line.Left + 2, FExpandButtonRect.Top};
    } else {
      FExpandButtonRect = {b.Left, b.Top, b.Right, b.Top + s.cy};
      FLineTailRect = {line.Left, line.Bottom - 2, line.Right, line.Bottom};
      FLineRect = {line.Left, FExpandButtonRect.Bottom, line.Left + 2, line.Bottom - 2};
    }
  } else {
    TRect line{b.Left, (b.Top + b.Bottom - l) / 2, b.Right, (b.Top + b.Bottom - l) / 2 + l};
    // The same split with the axes exchanged: the line runs along the top of its box and the tail
    // hooks downwards at the end away from the button.
    if (atFinish) {
      FExpandButtonRect = {b.Right - s.cx, b.Top, b.Right, b.Bottom};
      FLineTailRect = {line.Left, line.Top, line.Left + 2, line.Bottom};
      FLineRect = {line.Left + 2, line.Top, FExpandButtonRect.Left, line.Top + 2};
    } else {
      FExpandButtonRect = {b.Left, b.Top, b.Left + s.cx, b.Bottom};
      FLineTailRect = {line.Right - 2, line.Top, line.Right, line.Bottom};
      FLineRect = {FExpandButtonRect.Right, line.Top, line.Right - 2, line.Top + 2};
    }
  }
}

void TdxSpreadSheetTableViewGroupViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  TdxSpreadSheetTableViewGroupCustomExpandButtonViewInfo::RightToLeftConversion(AClientBounds);
  // These three rectangles were derived from the unmirrored bounds in DoCalculate, so each must be
  // mirrored against the same client area to stay in step with them.
  FExpandButtonRect = dxMirrorRect(FExpandButtonRect, AClientBounds);
  FLineRect = dxMirrorRect(FLineRect, AClientBounds);
  FLineTailRect = dxMirrorRect(FLineTailRect, AClientBounds);
}

void TdxSpreadSheetTableViewGroupViewInfo::DoDraw(platform::Canvas& ACanvas) {
  ACanvas.PushClip();
  ACanvas.IntersectClipRect(dxToRectF(FClipRect));
  // A collapsed group shows its button alone, without line or tail.
  if (FExpanded) {
    FViewInfo->Painter().DrawGroupLinePart(ACanvas, FLineRect);
    FViewInfo->Painter().DrawGroupLinePart(ACanvas, FLineTailRect);
  }
  // The first clip must be dropped before the next is set: clips only narrow each other, and the
  // unrounded one would still cut the button's frame.
  ACanvas.PopClip();
  // The button lies in whole device pixels: so does its clip, which a zoom would otherwise end
  // inside a pixel of the button's frame and cut that line off.
  ACanvas.PushClip();
  {
    TdxSpreadSheetUnscaledDrawing clip(ACanvas, FClipRect);
    ACanvas.IntersectClipRect(dxToRectF(clip.Rect()));
  }
  FViewInfo->Painter().DrawGroupExpandButton(ACanvas, FExpandButtonRect, FExpanded, FState);
  ACanvas.PopClip();
  // Shields the button from what the grouping area draws next, such as other groups' lines and the
  // marks. It comes after the pop so that it stays in force; the area's own PopClip ends it. Only
  // the visible part is excluded.
  ACanvas.ExcludeClipRect(dxToRectF(dxIntersectRect(FExpandButtonRect, FClipRect)));
}

bool TdxSpreadSheetTableViewGroupViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  // The rectangles tested below come from the layout, so it is brought up to date first.
  Calculate();
  const TPoint& p = AHitTest.ActualHitPoint();
  // A button or line scrolled out of the clip area isn't drawn and must not react to the mouse
  // either.
  if (!dxPointInRect(FClipRect, p)) return false;
  const bool onButton = dxPointInRect(FExpandButtonRect, p);
  // The line is a target only while the group is expanded, since a collapsed group doesn't draw
  // it. HitAtExpandButton below tells a hit on the button from one on the line.
  if (!onButton && !(FExpanded && dxPointInRect(FLineRect, p))) return false;
  AHitTest.SetHitObject(this);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtGroup, true);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtExpandButton, onButton);
  return true;
}

void TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo::DoDraw(platform::Canvas& ACanvas) {
  FViewInfo->Painter().DrawGroupLevelExpandButton(ACanvas, FBounds, FLevel, FState);
}

bool TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo::InitHitTest(
    TdxSpreadSheetCustomHitTest& AHitTest) {
  if (!TdxSpreadSheetCellViewInfo::InitHitTest(AHitTest)) return false;
  // The level travels with the hit, counted from 0: the button captioned "2" reports 1.
  AHitTest.SetHitObjectData(FLevel);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtExpandButton, true);
  return true;
}

// --- Grouping areas ----------------------------------------------------------------------------------

TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::TdxSpreadSheetTableViewCustomGroupingAreaViewInfo(
    TdxSpreadSheetTableViewInfo* AViewInfo, bool AVertical)
    : TdxSpreadSheetTableViewCustomCellViewInfo(AViewInfo), FVertical(AVertical) {
  // The border faces the cells: on the right of the rows' area, at the bottom of the columns'
  // area. Mirroring swaps left and right.
  FBorders = {AVertical ? TcxBorder::bRight : TcxBorder::bBottom};
}

TdxSpreadSheetTableItems& TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::Items() const {
  TdxSpreadSheetTableView& view = FViewInfo->TableView();
  // A vertical area shows the groups of rows, a horizontal one those of columns.
  return FVertical ? static_cast<TdxSpreadSheetTableItems&>(view.Rows()) : view.Columns();
}

// The breadth of one nesting level, measured across the direction in which the groups run.
int32_t TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::GroupLevelSize() const {
  const TSize size = FViewInfo->Painter().GetGroupExpandButtonMinSize();
  return FVertical ? size.cx : size.cy;
}

int32_t TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::Depth() const {
  // The root counts as a level of its own: one level of groups shows the buttons 1 and 2.
  return Items().Groups().GetMaxLevel() + 1;
}

int32_t TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::ItemSize(int32_t AIndex) const {
  return Items().GetItemSize(AIndex);
}

// The area beside the cells, without the corner kept for the level buttons. The edge where the
// cells begin is taken from the cells area so that the groups line up with their rows or columns;
// the other sides keep a margin of 2 pixels.
TRect TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::GroupCellsArea() const {
  TRect r = dxInflateRect(FBounds, -2);
  if (FVertical)
    r.Top = FViewInfo->CellsArea().Top;
  else if (FViewInfo->IsRightToLeftLayout())
    r.Right = FViewInfo->CellsArea().Right;
  else
    r.Left = FViewInfo->CellsArea().Left;
  return r;
}

void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  TdxSpreadSheetTableViewCustomCellViewInfo::RightToLeftConversion(AClientBounds);
  FCells.RightToLeftConversion(AClientBounds);
  // Marks are bare rectangles and not cells of FCells, so they need mirroring of their own.
  for (TRect& mark : FMarks) mark = dxMirrorRect(mark, AClientBounds);
  ExchangeMembers(FBorders, TcxBorder::bLeft, TcxBorder::bRight);
}

void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::DoCalculate() {
  // The calculation below only appends, so the old cells and marks must go first or a second
  // layout would show them twice.
  FCells.Clear();
  FMarks.clear();
  TdxSpreadSheetTableViewCustomCellViewInfo::DoCalculate();
  CalculateGroups();
  // The level buttons stand in the corner beside the headers; without headers that corner has no
  // room for them.
  if (FViewInfo->TableView().Options().ActualHeaders()) CalculateLevelButtons();
}

// Moves the start edge back by the scroll origin, to where item 0 would lie, so that groups can be
// placed by their distance from item 0. With rows of 20 and an origin of 200, a group starting at
// row 12 begins 240 further on, 40 below the top of the cells.
void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::CalculateGroups() {
  TRect r = GroupCellsArea();
  if (FVertical)
    r.Top -= FViewInfo->FirstRowOrigin();
  else
    r.Left -= FViewInfo->FirstColumnOrigin();
  TdxSpreadSheetTableItemGroup& root = Items().Groups().Root();
  // The root is treated as ending at the sheet's last index, so a group reaching that index gets
  // no button: no item follows it.
  const int32_t last = FVertical ? dxSpreadSheetMaxRowIndex : dxSpreadSheetMaxColumnIndex;
  for (int32_t i = 0; i < root.Count(); ++i) CalculateGroup(root.Items(i), r, last, 0);
}

// Lays out one group inside its parent's rectangle and recurses into its children. AParent begins
// at item AParentStart and its near side is the level this group occupies. Both rectangle and
// index must describe the same item, because the distances are measured from there.
void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::CalculateGroup(TdxSpreadSheetTableItemGroup* AGroup,
                                                                       const TRect& AParent,
                                                                       int32_t AParentFinish,
                                                                       int32_t AParentStart) {
  const TRect& visible = FViewInfo->VisibleCells();
  const int32_t first = FVertical ? visible.Top : visible.Left;
  const int32_t lastVisible = FVertical ? visible.Bottom : visible.Right;
  const int32_t start = AGroup->StartIndex();
  const int32_t finish = AGroup->FinishIndex();
  auto within = [](int32_t V, int32_t A, int32_t B) { return V >= A && V <= B; };
  // Tests whether the group's range and the visible range overlap; the first two checks catch a
  // group that encloses the whole view. With items 10 to 30 visible, 0 to 50 and 12 to 15 pass,
  // while 40 to 50 is dropped together with its children.
  if (!within(first, start, finish) && !within(lastVisible, start, finish) &&
      !within(start, first, lastVisible) && !within(finish, first, lastVisible))
    return;
  TdxSpreadSheetTableItems& items = Items();
  const int32_t levelSize = GroupLevelSize();
  const TSize button = FViewInfo->Painter().GetGroupExpandButtonMinSize();
  TRect band;
  if (FVertical) {
    // The distance covers the items from the parent's start to the one before this group. When
    // both start at the same item that range is empty and must measure 0.
    const int32_t y = AParent.Top + items.GetDistance(AParentStart, start - 1);
    band = {AParent.Left, y, AParent.Left + levelSize, y + items.GetDistance(start, finish)};
  } else {
    const int32_t x = AParent.Left + items.GetDistance(AParentStart, start - 1);
    band = {x, AParent.Top, x + items.GetDistance(start, finish), AParent.Top + levelSize};
  }
  // A group that ends where its parent ends gets no button or line of its own; its children and
  // marks are still laid out.
  if (finish != AParentFinish) {
    // Works on a copy, since the children below need the band without the room added for the
    // button.
    TRect b = band;
    const bool atFinish = items.Groups().ExpandButtonPosition() ==
                          TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish;
    // Extends the rectangle so that the button is centred on the item next to the group. With a
    // band ending at 100, a button of 17 and a next row of 20, the end moves by (17 + 20 + 1) / 2
    // = 19 to 119, and the button covers 102 to 119 within the row from 100 to 120.
    if (FVertical) {
      if (atFinish)
        b.Bottom += (button.cy + ItemSize(finish + 1) + 1) / 2;
      else
        b.Top -= (button.cy + ItemSize(start - 1)) / 2;
      // Keeps room for a whole button when the band is collapsed. With an empty band at 100 and a
      // next row of only 5, the end is 111, and the top moves up from 100 to 94.
      b.Top = std::min(b.Top, b.Bottom - button.cy);
    } else {
      if (atFinish)
        b.Right += (button.cx + ItemSize(finish + 1) + 1) / 2;
      else
        b.Left -= (button.cx + ItemSize(start - 1)) / 2;
      b.Left = std::min(b.Left, b.Right - button.cx);
    }
    auto group = std::make_unique<TdxSpreadSheetTableViewGroupViewInfo>(FViewInfo, AGroup, FVertical);
    // The group's cells area is the clip, so a group scrolled partly out of view doesn't run into
    // the level buttons' corner.
    group->SetBounds(b, GroupCellsArea());
    FCells.Add(std::move(group));
  }
  // With its items hidden the band has no length, leaving nothing to mark and no room for
  // children. The return comes after the button was added, so a collapsed group can still be
  // opened.
  if (band.IsEmpty()) return;
  // Children lie one level further in but start at the same item as this band, which is why start
  // and finish are handed down with the rectangle.
  const TRect child = FVertical ? TRect{band.Right, band.Top, AParent.Right, band.Bottom}
                                : TRect{band.Left, band.Bottom, band.Right, AParent.Bottom};
  for (int32_t i = 0; i < AGroup->Count(); ++i) CalculateGroup(AGroup->Items(i), child, finish, start);
  CalculateMarks(AGroup, child);
}

// Places a mark beside each visible-sized item that belongs to this group directly. R must begin
// at the group's first item, as the child rectangle does.
void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::CalculateMarks(TdxSpreadSheetTableItemGroup* AGroup,
                                                                       const TRect& R) {
  TdxSpreadSheetTableItems& items = Items();
  const TSize markSize = FViewInfo->Painter().GetGroupLevelMarkSize();
  const int32_t levelSize = GroupLevelSize();
  const TRect& visible = FViewInfo->VisibleCells();
  const int32_t lastVisible = FVertical ? visible.Bottom : visible.Right;
  for (int32_t i = AGroup->StartIndex(); i <= AGroup->FinishIndex() && i <= lastVisible + 1;) {
    TdxSpreadSheetTableItemGroup* inner = AGroup->Find(i, true);
    if (inner != nullptr && inner != AGroup) {
      // Jumps over the inner group and the item after it, where the inner group's button stands
      // when buttons are at the finish: after an inner group of 3 to 5 the loop goes on at 7.
      i = inner->FinishIndex() + 2;
      continue;
    }
    const int32_t size = ItemSize(i);
    TRect cell;
    if (FVertical) {
      const int32_t y = R.Top + items.GetDistance(AGroup->StartIndex(), i - 1);
      cell = {R.Left, y, R.Left + levelSize, y + size};
    } else {
      const int32_t x = R.Left + items.GetDistance(AGroup->StartIndex(), i - 1);
      cell = {x, R.Top, x + size, R.Top + levelSize};
    }
    // Hidden items have size 0 and get no mark, but the index still moves on.
    if (size > 0) {
      const int32_t left = (cell.Left + cell.Right - markSize.cx) / 2;
      const int32_t top = (cell.Top + cell.Bottom - markSize.cy) / 2;
      FMarks.push_back({left, top, left + markSize.cx, top + markSize.cy});
    }
    ++i;
  }
}

// Puts the level buttons in the corner between the area's edge and its cells, centred along the
// direction of the groups. With the area starting at 0, the cells at 20 and a button of 17, the
// button starts at (0 + 20 - 17) / 2 = 1 and ends at 18.
void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::CalculateLevelButtons() {
  const int32_t levelSize = GroupLevelSize();
  const int32_t buttonSize = FViewInfo->Painter().GetGroupExpandButtonMinSize().cx;
  const TRect cellsArea = GroupCellsArea();
  TRect r;
  if (FVertical) {
    r = {FBounds.Left + 2, FBounds.Top, FBounds.Left + 2 + levelSize, cellsArea.Top};
    r.Top = (r.Top + r.Bottom - buttonSize) / 2;
    r.Bottom = r.Top + buttonSize;
  } else {
    r = {FBounds.Left, FBounds.Top + 2, cellsArea.Left, FBounds.Top + 2 + levelSize};
    r.Left = (r.Left + r.Right - buttonSize) / 2;
    r.Right = r.Left + buttonSize;
  }
  const int32_t depth = Depth();
  for (int32_t level = 0; level < depth; ++level) {
    auto button =
        std::make_unique<TdxSpreadSheetTableViewGroupLevelExpandButtonViewInfo>(FViewInfo, &Items(), level);
    button->SetBounds(r, FBounds);
    FCells.Add(std::move(button));
    // Steps by exactly one level's breadth from the same 2 pixel margin the groups use, so the
    // button "1" lines up with the outermost groups and "2" with those inside them.
    r = FVertical ? dxOffsetRect(r, r.Width(), 0) : dxOffsetRect(r, 0, r.Height());
  }
}

void TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::DoDraw(platform::Canvas& ACanvas) {
  // Only without headers does the area draw its own edge, one pixel wide and inside its bounds.
  if (!FViewInfo->TableView().Options().ActualHeaders()) {
    const uint32_t color = dxSpreadSheetColorToArgb(FViewInfo->GridLineColor());
    if (FBorders.Contains(TcxBorder::bBottom))
      ACanvas.FillRectangle(color, {FBounds.Left, FBounds.Bottom - 1, FBounds.Right, FBounds.Bottom});
    if (FBorders.Contains(TcxBorder::bRight))
      ACanvas.FillRectangle(color, {FBounds.Right - 1, FBounds.Top, FBounds.Right, FBounds.Bottom});
    if (FBorders.Contains(TcxBorder::bLeft))
      ACanvas.FillRectangle(color, {FBounds.Left, FBounds.Top, FBounds.Left + 1, FBounds.Bottom});
  }
  ACanvas.PushClip();
  ACanvas.IntersectClipRect(dxToRectF(FBounds));
  // The cells come first, under the wider clip, because the level buttons lie outside the group's
  // cells area. Drawing the groups also excludes their buttons from the clip, which then protects
  // them from the marks.
  FCells.Draw(ACanvas);
  // Marks may have been calculated for items scrolled out of view, so the clip is narrowed for
  // them. The single PopClip undoes this and the exclusions together.
  ACanvas.IntersectClipRect(dxToRectF(GroupCellsArea()));
  for (const TRect& mark : FMarks) FViewInfo->Painter().DrawGroupLevelMark(ACanvas, mark);
  ACanvas.PopClip();
}

bool TdxSpreadSheetTableViewCustomGroupingAreaViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  if (!TdxSpreadSheetCellViewInfo::InitHitTest(AHitTest)) return false;
  // The area's code is set before the children are asked, and the result stays true when none of
  // them is hit, so a point on empty ground still counts as the grouping area.
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtGroupingArea, true);
  FCells.CalculateHitTest(AHitTest);
  return true;
}
