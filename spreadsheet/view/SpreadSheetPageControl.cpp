/*
 * Lays out, paints and runs the bar of sheet tabs under the grid, with its scroll buttons, its
 * splitter and tab dragging. The page control owns a hit test, a view info and a controller, and
 * its Calculate rebuilds all the bar's cells, then their states, then the hit. Mouse input reaches
 * the controller, which reads the hit cell and changes the page control or the workbook; those
 * changes come back through Changed, which lays out and repaints. Since a rebuild destroys the
 * cells, a cell pointer must not be used after a call that can lead to Changed. Layout is done
 * left to right and mirrored at the end.
 */
#include "spreadsheet/view/SpreadSheetPageControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Math.h"
#include "platform/graphics/Canvas.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

namespace {

// Gates both ways of changing the sheet order or count from the bar: the New button is disabled
// and tabs give no drag object while this is true.
bool StructureLocked(TdxSpreadSheetPageControl& APageControl) {
  return !APageControl.Control().SpreadSheet().OptionsProtection().ActualAllowChangeStructure();
}

// The tab's content offsets: 10 pixels left and right, 4 above and below.
constexpr int32_t kTabHorzOffset = 10;
constexpr int32_t kTabVertOffset = 4;

}  // namespace

// The view info holds the cells, so it resolves the point; this object only keeps the result.
void TdxSpreadSheetPageControlHitTest::DoCalculate() { FOwner->ViewInfo().InitHitTest(*this); }

// --- Cells ---------------------------------------------------------------------------------------

bool TdxSpreadSheetPageControlBackgroundCellViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  // A cell the base test rejects must leave no hit code behind, so the code is set only after this
  // check.
  if (!TdxSpreadSheetCellViewInfo::InitHitTest(AHitTest)) return false;
  AHitTest.SetHitCode(GetHitCode(), true);
  // The background marks the bar but lets the cells above it take the hit.
  return GetHitCode() != dxSpreadSheetPageControlHitCode::HitAtBackground;
}

void TdxSpreadSheetPageControlBackgroundCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  FPageControl->Control().LookAndFeelPainter().DrawScrollBarBackground(ACanvas, FBounds);
}

void TdxSpreadSheetPageControlButtonCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  // Both tables are indexed by the numeric value of the button type, so their entries must stay in
  // step with the enumerators: value 0 draws picture 0, or 5 when mirrored, while value 4 draws 7
  // either way.
  static constexpr int32_t kGlyphs[] = {0, 2, 3, 5, 7};
  // Mirrored, the arrows point the other way: First and Last, Prev and Next exchange pictures.
  static constexpr int32_t kMirroredGlyphs[] = {5, 3, 2, 0, 7};
  const bool mirrored = FPageControl->Control().UseRightToLeftAlignment();
  FPageControl->Control().LookAndFeelPainter().DrawNavigatorButton(
      ACanvas, FBounds, State(), (mirrored ? kMirroredGlyphs : kGlyphs)[static_cast<int32_t>(FButtonType)]);
}

TdxSpreadSheetPageControlTabCellViewInfo::TdxSpreadSheetPageControlTabCellViewInfo(
    TdxSpreadSheetPageControl* APageControl, TdxSpreadSheetCustomView* AView)
    : TdxSpreadSheetPageControlBackgroundCellViewInfo(APageControl), FView(AView) {
  // A tab takes part in both drawing passes because whether it is active is decided when it is
  // painted, not when it is created; DoDraw skips the pass that does not apply.
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsFirst, TdxSpreadSheetDrawingStage::dsSecond};
}

// The active sheet's tab reports pressed whatever state the controller has set, so hovering does
// not change its look.
TcxButtonState TdxSpreadSheetPageControlTabCellViewInfo::State() const {
  if (FView->Active()) return TcxButtonState::cxbsPressed;
  return FState;
}

// The active tab is measured in bold, so activating another sheet changes tab widths and needs a
// new layout. A caption 40 pixels wide gives a tab of 40 + 2 * 10 = 60.
int32_t TdxSpreadSheetPageControlTabCellViewInfo::MeasureWidth(platform::Canvas& ACanvas) const {
  platform::CanvasFont font = FPageControl->Control().PageControlStyle().Font;
  font.Bold = FView->Active();
  return ACanvas.TextWidth(FView->Caption(), font) + 2 * kTabHorzOffset;
}

void TdxSpreadSheetPageControlTabCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  // The active tab is painted last so that it overlaps its neighbours.
  const bool active = State() == TcxButtonState::cxbsPressed;
  // Lets each tab paint in exactly one pass: pressed ones in the second, the others in the first.
  if (active != (FDrawingStage == TdxSpreadSheetDrawingStage::dsSecond)) return;
  const TdxSpreadSheetViewParams params = FPageControl->Control().PageControlStyle();
  FPageControl->Control().LookAndFeelPainter().DrawPageTab(ACanvas, FBounds, State(), FView->Caption(),
                                                           params.Font, params.TextColor,
                                                           FPageControl->Control().UseRightToLeftAlignment());
}

void TdxSpreadSheetPageControlSplitterCellViewInfo::DoDraw(platform::Canvas& ACanvas) {
  FPageControl->Control().LookAndFeelPainter().DrawSplitter(ACanvas, FBounds);
  // Cells painted later in the same pass cannot cover the splitter. The PopClip in the view info's
  // Draw ends this exclusion.
  ACanvas.ExcludeClipRect(dxToRectF(FBounds));
}

// --- TdxSpreadSheetPageControlViewInfo -----------------------------------------------------------

int32_t TdxSpreadSheetPageControlViewInfo::MeasureHeight() {
  TdxSpreadSheetControl& control = FPageControl->Control();
  TdxSpreadSheetLookAndFeelPainter& painter = control.LookAndFeelPainter();
  // The size grip sets the least height, and it is also the whole height when the tabs are hidden.
  int32_t height = painter.SizeGripSize();
  if (!FPageControl->Visible()) return height;
  platform::CanvasFont font = control.PageControlStyle().Font;
  // Always measured in bold, though only the active tab is drawn so, which keeps the height
  // independent of which sheet is active.
  font.Bold = true;
  height = std::max(height, painter.NavigatorButtonMinHeight());
  // A text line of 15 pixels asks for 15 + 2 * 4 = 23; the tallest of grip, button and text wins.
  return std::max(height, control.ScreenCanvas().TextLineHeight(font) + 2 * kTabVertOffset);
}

// Without a horizontal scroll bar to share the row with, the bar takes the full width and the
// width set by the user is ignored.
int32_t TdxSpreadSheetPageControlViewInfo::MeasureWidth() {
  if (!FPageControl->Visible()) return 0;
  TdxSpreadSheetControl& control = FPageControl->Control();
  const int32_t clientWidth = control.ClientBoundsWithVerticalScrollBar().Width();
  if (!control.HorizontalScrollBarVisible()) return clientWidth;
  // A stored width of 0 means automatic: two thirds of the row, so 900 gives 600 and 601 gives
  // 401.
  if (FPageControl->Width() == 0) return platform::RoundHalfEven(clientWidth * 2.0 / 3.0);
  // A chosen width leaves at least four size grips of the row to the scroll bar: with a row of 800
  // and a grip of 17 it is held to 732. The stored width is not changed, so it applies again once
  // the row grows.
  return std::min(FPageControl->Width(), clientWidth - 4 * control.LookAndFeelPainter().SizeGripSize());
}

void TdxSpreadSheetPageControlViewInfo::Calculate() {
  // Destroys the old cells. The page control clears its hit test before calling this, because the
  // hit object points to one of them.
  FCells.Clear();
  FPages.clear();
  TdxCustomSpreadSheet& book = FPageControl->Control().SpreadSheet();
  // A snapshot of the visible sheets in order; an index into it is the same kind of index as
  // FirstVisiblePageIndex and differs from a sheet's own Index when sheets are hidden.
  for (int32_t i = 0; i < book.VisibleSheetCount(); ++i) FPages.push_back(book.GetVisibleSheet(i));
  // Reset here because CalculateCells sets the left area only when pages are scrolled out; a stale
  // one would keep a drag scrolling.
  FLeftScrollArea = {0, 0, 0, 0};
  FRightScrollArea = {0, 0, 0, 0};
  // The row spans the client and the vertical scroll bar's column; it is laid out left to right
  // and then mirrored across that width for a right-to-left sheet.
  const TRect row = FPageControl->Control().ClientBoundsWithVerticalScrollBar();
  // The bar hangs directly below the client area, its top being the client's bottom.
  // CalculateCells places everything relative to these bounds, so they must be set first.
  FBounds = {row.Left, row.Bottom, row.Left + MeasureWidth(), row.Bottom + MeasureHeight()};
  CalculateCells();
  if (FPageControl->Control().UseRightToLeftAlignment())
    RightToLeftConversion({row.Left, FBounds.Top, row.Right, FBounds.Bottom});
}

// Everything computed left to right has to be mirrored here, or painting and hits part ways. The
// left scroll area ends up on the right of the screen but still means scrolling towards the first
// page.
void TdxSpreadSheetPageControlViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  FBounds = dxMirrorRect(FBounds, AClientBounds);
  FClipRect = dxMirrorRect(FClipRect, AClientBounds);
  FLeftScrollArea = dxMirrorRect(FLeftScrollArea, AClientBounds);
  FRightScrollArea = dxMirrorRect(FRightScrollArea, AClientBounds);
  FCells.RightToLeftConversion(AClientBounds);
}

// Adds a square button at AX and moves AX past it, so successive calls line up and the tabs start
// where the last button ends.
void TdxSpreadSheetPageControlViewInfo::AddButton(TdxSpreadSheetPageControlButton AButton, int32_t& AX) {
  const int32_t size = FPageControl->Control().LookAndFeelPainter().NavigatorButtonMinHeight();
  auto button = std::make_unique<TdxSpreadSheetPageControlButtonCellViewInfo>(FPageControl, AButton);
  button->SetBounds({AX, FBounds.Top, AX + size, FBounds.Top + size}, FClipRect);
  FCells.Add(std::move(button));
  AX += size;
}

void TdxSpreadSheetPageControlViewInfo::CalculateCells() {
  TdxSpreadSheetControl& control = FPageControl->Control();
  // The background goes in first, as the lowest cell, and is not narrowed by the splitter.
  auto background = std::make_unique<TdxSpreadSheetPageControlBackgroundCellViewInfo>(FPageControl);
  background->SetBounds(FBounds, FBounds);
  FCells.Add(std::move(background));
  // Buttons and tabs are clipped to this rectangle; it starts as the whole bar and loses the
  // splitter's strip below.
  FClipRect = FBounds;
  if (control.HorizontalScrollBarVisible()) {
    const int32_t painterWidth = control.LookAndFeelPainter().SplitterWidth();
    // Two thirds of the painter's splitter width, with 17 standing in when the painter gives none:
    // 17 * 2 / 3 = 11.33 becomes 11.
    const int32_t width = platform::RoundHalfEven((painterWidth > 0 ? painterWidth : 17) * 2.0 / 3.0);
    auto splitter = std::make_unique<TdxSpreadSheetPageControlSplitterCellViewInfo>(FPageControl, width);
    splitter->SetBounds({FBounds.Right - width, FBounds.Top, FBounds.Right, FBounds.Bottom}, FBounds);
    FCells.Add(std::move(splitter));
    FClipRect.Right = FBounds.Right - width;
  }
  int32_t x = FBounds.Left;
  // The order on screen is fixed by this list; the set of buttons only decides which of them
  // appear.
  for (TdxSpreadSheetPageControlButton button :
       {TdxSpreadSheetPageControlButton::sspcbFirst, TdxSpreadSheetPageControlButton::sspcbPrev,
        TdxSpreadSheetPageControlButton::sspcbNext, TdxSpreadSheetPageControlButton::sspcbLast})
    if (FPageControl->Buttons().Contains(button)) AddButton(button, x);
  const int32_t first = FPageControl->FirstVisiblePageIndex();
  // Covers the buttons and 15 pixels of the first tab, so a drag can scroll back even with no
  // buttons shown. With the bar at 0 and four buttons of 17 it runs from 0 to 83. It stays empty
  // when there is nothing before the first tab.
  if (first > 0) FLeftScrollArea = {FBounds.Left, FBounds.Top, x + 15, FBounds.Bottom};
  // Starting from the first tab makes it count as visible even when it is wider than the bar,
  // which MakeVisible needs in order to settle on it.
  FLastVisiblePageIndex = first;
  platform::Canvas& canvas = control.ScreenCanvas();
  // The loop does not stop at the clip edge: tabs beyond it still get cells, which FindTab can
  // return.
  for (int32_t i = first; i < PageCount(); ++i) {
    auto tab = std::make_unique<TdxSpreadSheetPageControlTabCellViewInfo>(FPageControl,
                                                                          FPages[static_cast<size_t>(i)]);
    const int32_t width = tab->MeasureWidth(canvas);
    tab->SetBounds({x, FBounds.Top, x + width, FBounds.Bottom}, FClipRect);
    x += width;
    // Only tabs that fit entirely count: with a clip edge at 200 and tabs ending at 80, 160 and
    // 240, the second is the last visible.
    if (x <= FClipRect.Right) FLastVisiblePageIndex = i;
    FCells.Add(std::move(tab));
  }
  // The right scroll area exists only while some page does not fit; otherwise it has no width and
  // no point falls in it.
  if (FLastVisiblePageIndex < PageCount() - 1)
    // To the client's right edge in the row laid out left to right (the client starts the row then).
    FRightScrollArea = {FClipRect.Right - 15, FBounds.Top, FBounds.Left + control.ClientBounds().Width(),
                        FBounds.Bottom};
  else
    FRightScrollArea = {x, FBounds.Top, x, FBounds.Bottom};
  // Placed after the last tab, not with the other buttons, so it moves with the tabs and can fall
  // outside the clip.
  if (FPageControl->Buttons().Contains(TdxSpreadSheetPageControlButton::sspcbNew))
    AddButton(TdxSpreadSheetPageControlButton::sspcbNew, x);
}

// Returns null for a button type that is not in the current set; the pointer lasts until the next
// Calculate.
TdxSpreadSheetPageControlButtonCellViewInfo* TdxSpreadSheetPageControlViewInfo::FindButton(
    TdxSpreadSheetPageControlButton AButton) const {
  for (int32_t i = 0; i < FCells.Count(); ++i)
    if (auto* button = dynamic_cast<TdxSpreadSheetPageControlButtonCellViewInfo*>(FCells.Items(i)))
      if (button->ButtonType() == AButton) return button;
  return nullptr;
}

// Returns null for a hidden sheet and for one scrolled out before the first visible page, as
// neither has a cell.
TdxSpreadSheetPageControlTabCellViewInfo* TdxSpreadSheetPageControlViewInfo::FindTab(
    const TdxSpreadSheetCustomView* AView) const {
  for (int32_t i = 0; i < FCells.Count(); ++i)
    if (auto* tab = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(FCells.Items(i)))
      if (tab->View() == AView) return tab;
  return nullptr;
}

void TdxSpreadSheetPageControlViewInfo::Draw(platform::Canvas& ACanvas) {
  ACanvas.PushClip();
  ACanvas.IntersectClipRect(dxToRectF(FBounds));
  FCells.Draw(ACanvas);
  ACanvas.PopClip();
  // Must follow PopClip, which would otherwise undo it; it keeps later painting on this canvas off
  // the bar.
  ACanvas.ExcludeClipRect(dxToRectF(FBounds));
}

bool TdxSpreadSheetPageControlViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  if (!dxPointInRect(FBounds, AHitTest.ActualHitPoint())) return false;
  // The background answers false even when the point is on it, so a hit object left in the test
  // also counts as a hit on the bar.
  return FCells.CalculateHitTest(AHitTest, true) || AHitTest.HitObject() != nullptr;
}

// --- TdxSpreadSheetPageControlTabDragAndDropObject -------------------------------------------------

TdxSpreadSheetPageControlTabDragAndDropObject::TdxSpreadSheetPageControlTabDragAndDropObject(
    TdxSpreadSheetPageControl* APageControl, TdxSpreadSheetCustomView* AView)
    : FPageControl(APageControl),
      FView(AView),
      FScrollTimer(std::make_unique<TdxSpreadSheetTimer>(&APageControl->Control(), ScrollTimerInterval,
                                                         [this] { ScrollTimerHandler(); })) {}

TdxSpreadSheetPageControlTabDragAndDropObject::~TdxSpreadSheetPageControlTabDragAndDropObject() = default;

void TdxSpreadSheetPageControlTabDragAndDropObject::ScrollTimerHandler() {
  // The setter clamps its value, so an index that did not move shows that the end is reached, and
  // the timer stops.
  const int32_t first = FPageControl->FirstVisiblePageIndex();
  FPageControl->SetFirstVisiblePageIndex(first + FScrollStep);
  if (FPageControl->FirstVisiblePageIndex() == first) {
    FScrollTimer->SetEnabled(false);
    return;
  }
  // The tabs moved under the pointer: the drop follows them.
  bool accepted = false;
  DragAndDrop(FPageControl->Control().Services().CursorPos(), accepted);
}

// Runs once for a drag, when the pointer has passed the threshold and not at the press.
void TdxSpreadSheetPageControlTabDragAndDropObject::BeginDragAndDrop() {
  if (FPageControl->OnTabStartDrag) FPageControl->OnTabStartDrag(FPageControl->Control(), FView->Index());
}

void TdxSpreadSheetPageControlTabDragAndDropObject::DragAndDrop(const TPoint& APoint, bool& AAccepted) {
  // Forgets the previous target, so moving off the tabs refuses the drop.
  FDropIndex = -1;
  const TdxSpreadSheetPageControlViewInfo& viewInfo = FPageControl->ViewInfo();
  if (dxPointInRect(viewInfo.LeftScrollArea(), APoint)) {
    FScrollStep = -1;
    FScrollTimer->SetEnabled(true);
  } else if (dxPointInRect(viewInfo.RightScrollArea(), APoint)) {
    FScrollStep = 1;
    FScrollTimer->SetEnabled(true);
  } else {
    FScrollTimer->SetEnabled(false);
  }
  // This is the page control's shared hit test, so callers in the controller recalculate it
  // afterwards to bring the states up to date.
  TdxSpreadSheetPageControlHitTest& hitTest = FPageControl->HitTest();
  hitTest.Calculate(APoint);
  TRect hovered{0, 0, 0, 0};
  bool rightSide = false;
  if (auto* tab = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(hitTest.HitObject())) {
    hovered = tab->Bounds();
    rightSide = APoint.X > (hovered.Left + hovered.Right) / 2;
    // The side after the tab: its right, or its left in a mirrored bar.
    const bool after = rightSide != FPageControl->Control().UseRightToLeftAlignment();
    // Works with the sheet's own Index, which counts hidden sheets too, since that is what
    // SetIndex takes in EndDragAndDrop.
    FDropIndex = tab->View()->Index() + (after ? 1 : 0);
    // Taking the dragged sheet out shifts later ones down by one. Sheet 1 dropped after sheet 3
    // gives 3 + 1 = 4, then 3; dropped before sheet 2 it gives 2, then 1, its own place.
    if (FView->Index() < FDropIndex) --FDropIndex;
  }
  // A drop that would leave the sheet where it is gets refused, so neither the event nor the
  // arrows appear for it.
  AAccepted = FDropIndex >= 0 && FDropIndex != FView->Index();
  if (AAccepted && FPageControl->OnTabDragAndDrop)
    FPageControl->OnTabDragAndDrop(FPageControl->Control(), FView->Index(), FDropIndex, AAccepted);
  FDropArrowsVisible = AAccepted;
  // The arrows use the half under the pointer, not the before or after sense, so they are right in
  // a mirrored bar as well; the -1 keeps them inside the tab.
  if (AAccepted) FDropArrowsPoint = {rightSide ? hovered.Right - 1 : hovered.Left, hovered.Top};
}

void TdxSpreadSheetPageControlTabDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  FScrollTimer->SetEnabled(false);
  FDropArrowsVisible = false;
  // Taken before SetIndex so that the end event can report both places. The event also runs for a
  // refused drag, then with two equal indexes.
  const int32_t oldIndex = FView->Index();
  if (AAccepted && FDropIndex >= 0) FView->SetIndex(FDropIndex);
  if (FPageControl->OnTabEndDrag)
    FPageControl->OnTabEndDrag(FPageControl->Control(), oldIndex, FView->Index());
  FPageControl->Changed();
}

// --- TdxSpreadSheetPageControlController -----------------------------------------------------------

void TdxSpreadSheetPageControlController::CancelDragAndDrop() {
  // Cancelling keeps the width reached so far; only the dragging stops.
  if (FSplitterDragging) {
    FSplitterDragging = false;
    FPageControl->Invalidate();
  }
  // The object is taken out of the field before its end event runs, so code called from there
  // finds no drag in progress. A press that never passed the threshold is dropped without an
  // event.
  std::unique_ptr<TdxSpreadSheetPageControlTabDragAndDropObject> drag = std::move(FDragAndDropObject);
  const bool dragging = FDragging;
  FDragging = false;
  if (drag && dragging) drag->EndDragAndDrop(false);
}

void TdxSpreadSheetPageControlController::DoMouseMove(const TShiftState& AShift, int32_t AX, int32_t AY) {
  if (FSplitterDragging) {
    if (AShift.Contains(TShiftStateItem::ssLeft))
      FPageControl->SetWidth(FSplitterStartWidth + (FPageControl->HitTest().HitPoint().X - FSplitterStartX) *
                                                       (FControl->UseRightToLeftAlignment() ? -1 : 1));
    return;
  }
  if (FDragAndDropObject && AShift.Contains(TShiftStateItem::ssLeft)) {
    const TPoint p = FPageControl->HitTest().HitPoint();
    if (!FDragging) {
      const int32_t threshold = FControl->Services().DragThreshold();
      // Reaching the threshold on one axis is enough: with a threshold of 4, a move of (3, 3) is
      // still a click and (4, 0) starts the drag.
      if (std::abs(p.X - FPressPoint.X) < threshold && std::abs(p.Y - FPressPoint.Y) < threshold) return;
      FDragging = true;
      FDragAndDropObject->BeginDragAndDrop();
    }
    bool accepted = false;
    FDragAndDropObject->DragAndDrop(p, accepted);
    // The hit test moved with the drag: the states follow the point again.
    FPageControl->HitTest().Calculate(p);
    return;
  }
  TdxSpreadSheetCustomController::DoMouseMove(AShift, AX, AY);
}

void TdxSpreadSheetPageControlController::DoMouseUp(TdxSpreadSheetMouseButton AButton,
                                                    const TShiftState& AShift, int32_t AX, int32_t AY) {
  if (FSplitterDragging) {
    FSplitterDragging = false;
    FPageControl->Invalidate();
  }
  std::unique_ptr<TdxSpreadSheetPageControlTabDragAndDropObject> drag = std::move(FDragAndDropObject);
  const bool dragging = FDragging;
  FDragging = false;
  if (drag && dragging) {
    bool accepted = false;
    const TPoint p = FPageControl->HitTest().HitPoint();
    // The target is worked out again at the release point, because the pointer or the tabs may
    // have moved since the last move message.
    drag->DragAndDrop(p, accepted);
    // Releasing any button but the left one ends the drag without moving the sheet.
    drag->EndDragAndDrop(accepted && AButton == TdxSpreadSheetMouseButton::mbLeft);
    FPageControl->HitTest().Calculate(p);
  }
  TdxSpreadSheetCustomController::DoMouseUp(AButton, AShift, AX, AY);
}

TdxSpreadSheetCustomHitTest* TdxSpreadSheetPageControlController::GetHitTest() {
  return &FPageControl->HitTest();
}

void TdxSpreadSheetPageControlController::UpdateStates() {
  TdxSpreadSheetPageControlViewInfo& viewInfo = FPageControl->ViewInfo();
  TdxSpreadSheetCustomCellViewInfo* hit = FPageControl->HitTest().HitObject();
  for (int32_t i = 0; i < viewInfo.Cells().Count(); ++i) {
    // The cast is unchecked and relies on CalculateCells adding only cells derived from this type.
    auto* cell = static_cast<TdxSpreadSheetPageControlBackgroundCellViewInfo*>(viewInfo.Cells().Items(i));
    TcxButtonState state = TcxButtonState::cxbsHot;
    // While a cell is held down, only that cell can look pressed, and only with the pointer on it;
    // the others stay normal even when the pointer passes over them.
    if (cell == FPressedObject && cell == hit)
      state = TcxButtonState::cxbsPressed;
    else if ((FPressedObject != nullptr && FPressedObject != cell) || cell != hit)
      state = TcxButtonState::cxbsNormal;
    if (auto* button = dynamic_cast<TdxSpreadSheetPageControlButtonCellViewInfo*>(cell)) {
      using B = TdxSpreadSheetPageControlButton;
      const B type = button->ButtonType();
      // Next and Last are disabled when the last page fits: with 6 pages and last visible index 5,
      // 5 >= 5 holds. DoMouseDown reads this state to ignore the click, so it affects behaviour
      // and not just looks.
      const bool disabled =
          ((type == B::sspcbFirst || type == B::sspcbPrev) && FPageControl->FirstVisiblePageIndex() == 0) ||
          ((type == B::sspcbNext || type == B::sspcbLast) &&
           viewInfo.LastVisiblePageIndex() >= FPageControl->VisiblePageCount() - 1) ||
          (type == B::sspcbNew && StructureLocked(*FPageControl));
      if (disabled) state = TcxButtonState::cxbsDisabled;
    }
    cell->SetState(state);
  }
}

// Null means no drag can start from this press; DoMouseMove then handles moves as plain hovering.
std::unique_ptr<TdxSpreadSheetPageControlTabDragAndDropObject>
TdxSpreadSheetPageControlController::CreateDragAndDropObject() {
  auto* tab = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(FPageControl->HitTest().HitObject());
  if (tab == nullptr || StructureLocked(*FPageControl)) return nullptr;
  return std::make_unique<TdxSpreadSheetPageControlTabDragAndDropObject>(FPageControl, tab->View());
}

void TdxSpreadSheetPageControlController::DoMouseDown(TdxSpreadSheetMouseButton AButton,
                                                      const TShiftState& AShift, int32_t AX, int32_t AY) {
  TdxSpreadSheetCustomController::DoMouseDown(AButton, AShift, AX, AY);
  TdxSpreadSheetCustomCellViewInfo* hit = FPageControl->HitTest().HitObject();
  if (auto* tab = dynamic_cast<TdxSpreadSheetPageControlTabCellViewInfo*>(hit)) {
    // Ends a drag left over from an earlier press before a new one can replace it.
    CancelDragAndDrop();
    // A tab pressed while a formula picks cells on other sheets only shows its sheet.
    if (AButton == TdxSpreadSheetMouseButton::mbLeft &&
        !FControl->TableViewController().EditingController().IsEditing()) {
      FDragAndDropObject = CreateDragAndDropObject();
      FPressPoint = FPageControl->HitTest().HitPoint();
    }
    const bool wasMirrored = FControl->UseRightToLeftAlignment();
    // Bounds, press point and sheet are copied now because SetActive and Changed can rebuild the
    // cells, after which tab points to a destroyed one.
    const TRect before = tab->Bounds();
    const TPoint press = FPageControl->HitTest().HitPoint();
    TdxSpreadSheetCustomView* view = tab->View();
    // Runs for every mouse button, so a right click activates the sheet too; only the drag is
    // limited to the left button.
    view->SetActive(true);
    FPageControl->Changed();
    if (FControl->UseRightToLeftAlignment() != wasMirrored) {
      // The bar turned round under the pointer: the pointer follows the tab it pressed, and no
      // drag starts from where the tab was.
      CancelDragAndDrop();
      FDragAndDropObject.reset();
      FPageControl->Calculate();
      if (TdxSpreadSheetPageControlTabCellViewInfo* moved = FPageControl->ViewInfo().FindTab(view)) {
        const TRect after = moved->Bounds();
        // Keeps the pointer's distance from the tab's left edge: pressed at 130 on a tab at 100
        // that is now at 650, it moves to 680.
        FControl->Services().SetCursorPos({after.Left + (press.X - before.Left), press.Y});
      }
    }
    return;
  }
  if (dynamic_cast<TdxSpreadSheetPageControlSplitterCellViewInfo*>(hit) != nullptr &&
      AButton == TdxSpreadSheetMouseButton::mbLeft) {
    CancelDragAndDrop();
    FSplitterDragging = true;
    FSplitterStartX = FPageControl->HitTest().HitPoint().X;
    // Takes the width on screen, not the stored one, which is 0 in automatic mode and would make
    // the bar jump at the first move.
    FSplitterStartWidth = FPageControl->ViewInfo().Bounds().Width();
    return;
  }
  auto* button = dynamic_cast<TdxSpreadSheetPageControlButtonCellViewInfo*>(hit);
  if (button == nullptr || AButton != TdxSpreadSheetMouseButton::mbLeft ||
      button->State() == TcxButtonState::cxbsDisabled)
    return;
  const int32_t first = FPageControl->FirstVisiblePageIndex();
  // These actions can rebuild the cells, so button must not be used after the switch begins its
  // work.
  switch (button->ButtonType()) {
    case TdxSpreadSheetPageControlButton::sspcbFirst:
      FPageControl->SetFirstVisiblePageIndex(0);
      break;
    case TdxSpreadSheetPageControlButton::sspcbPrev:
      FPageControl->SetFirstVisiblePageIndex(first - 1);
      break;
    case TdxSpreadSheetPageControlButton::sspcbNext:
      FPageControl->SetFirstVisiblePageIndex(first + 1);
      break;
    case TdxSpreadSheetPageControlButton::sspcbLast:
      // Scrolls until the last page is the first one shown, not merely until it fits.
      FPageControl->SetFirstVisiblePageIndex(FPageControl->ViewInfo().PageCount() - 1);
      break;
    case TdxSpreadSheetPageControlButton::sspcbNew:
      FPageControl->AddNewPage();
      break;
  }
}

// --- TdxSpreadSheetPageControl ---------------------------------------------------------------------

TdxSpreadSheetPageControl::TdxSpreadSheetPageControl(TdxSpreadSheetControl* AControl)
    : FControl(AControl),
      FHitTest(std::make_unique<TdxSpreadSheetPageControlHitTest>(this)),
      FViewInfo(std::make_unique<TdxSpreadSheetPageControlViewInfo>(this)),
      FController(std::make_unique<TdxSpreadSheetPageControlController>(AControl, this)) {}

TdxSpreadSheetPageControl::~TdxSpreadSheetPageControl() = default;

void TdxSpreadSheetPageControl::SetButtons(const TdxSpreadSheetPageControlButtons& AValue) {
  if (AValue == FButtons) return;
  FButtons = AValue;
  Changed();
}

void TdxSpreadSheetPageControl::SetFirstVisiblePageIndex(int32_t AValue) {
  // A request below the range becomes 0, and an unchanged result skips the layout; the drag timer
  // depends on this to notice the end.
  const int32_t value = std::clamp(AValue, 0, VisiblePageCount());
  if (value == FFirstVisiblePageIndex) return;
  FFirstVisiblePageIndex = value;
  Changed();
}

void TdxSpreadSheetPageControl::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  // Showing or hiding changes the bar's measured height and width, so the whole control is laid
  // out again and not only the bar.
  FControl->LayoutChanged();
}

void TdxSpreadSheetPageControl::SetWidth(int32_t AValue) {
  // Negative widths, which a splitter drag can produce, become 0, the value for automatic width.
  const int32_t value = std::max(AValue, 0);
  if (value == FWidth) return;
  FWidth = value;
  if (FControl->OnLayoutChanged) FControl->OnLayoutChanged();
  Changed();
}

int32_t TdxSpreadSheetPageControl::VisiblePageCount() const {
  return FControl->SpreadSheet().VisibleSheetCount();
}

TdxSpreadSheetCustomView* TdxSpreadSheetPageControl::GetVisiblePage(int32_t AIndex) const {
  return FControl->SpreadSheet().GetVisibleSheet(AIndex);
}

void TdxSpreadSheetPageControl::MakeVisible(TdxSpreadSheetCustomView* AView) {
  // Stays -1 for a sheet that is hidden or not in this workbook, and the call then does nothing.
  int32_t index = -1;
  for (int32_t i = 0; i < VisiblePageCount(); ++i)
    if (GetVisiblePage(i) == AView) index = i;
  if (index < 0) return;
  if (index < FFirstVisiblePageIndex) {
    SetFirstVisiblePageIndex(index);
    return;
  }
  // The last visible index may be out of date, for example after a sheet was added, so it is
  // computed before the loop tests it.
  Calculate();
  // Scrolls one page at a time because tab widths differ. It ends at the latest when the sheet is
  // the first tab. The field is changed directly so that only one repaint follows.
  while (FViewInfo->LastVisiblePageIndex() < index && FFirstVisiblePageIndex < index) {
    ++FFirstVisiblePageIndex;
    Calculate();
  }
  Invalidate();
}

void TdxSpreadSheetPageControl::AddNewPage() {
  bool handled = false;
  if (FControl->OnPageControlNewTabButtonClick) FControl->OnPageControlNewTabButtonClick(*FControl, handled);
  // A handler that sets the flag has taken over the click: no sheet is added and the bar is not
  // recalculated here.
  if (handled) return;
  TdxSpreadSheetCustomView* sheet = FControl->SpreadSheet().AddSheet();
  if (sheet != nullptr) sheet->SetActive(true);
  Changed();
}

void TdxSpreadSheetPageControl::Calculate() {
  // The order matters: the hit test lets go of its cell before the cells are destroyed, the new
  // cells get their states, and then the cell under the pointer is looked up again.
  FHitTest->Clear();
  FViewInfo->Calculate();
  FController->UpdateStates();
  FHitTest->Recalculate();
}

void TdxSpreadSheetPageControl::Changed() {
  Calculate();
  if (FVisible) Invalidate();
}

void TdxSpreadSheetPageControl::Invalidate() {
  const TRect& b = FViewInfo->Bounds();
  // Spans a full control width from the bar's left edge, so the strip freed when the bar gets
  // narrower is repainted too.
  FControl->Invalidate({b.Left, b.Top, b.Left + FControl->Bounds().Width(), b.Bottom});
}
