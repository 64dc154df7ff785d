/*
 * Scrolls the active view just far enough, or to a requested relative height, so that the caret
 * can be seen. The vertical command brings the caret position up to its row, then measures that
 * row in physical units inside a rendering bracket and turns the offset back into layout units for
 * the view. Its page-move variant changes only two virtual steps, the rectangle to show and the
 * distance to scroll. The horizontal command works in layout units on the caret's character
 * bounds. They share the view's caret position, whose page view info goes stale with a vertical
 * scroll and has to be invalidated after it.
 */
#include "richedit/commands/CaretVisibilityCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollControllers.h"

namespace {

// Finds the page by address, not by content. The answer is -1 when the page is not among the
// layout's pages, which the caller takes as a reason not to scroll.
int32_t LayoutPageIndex(TdxDocumentLayout& ALayout, const TdxPage* APage) {
  const TdxPageCollection& pages = ALayout.Pages();
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages[i] == APage) return i;
  return -1;
}

}  // namespace

// Vertically

void TdxEnsureCaretVisibleVerticallyCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  // The command stays enabled even when there is nothing to scroll; ExecuteCore deals with those
  // cases by returning early.
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

int32_t TdxEnsureCaretVisibleVerticallyCommand::CalculateScrollDelta(const TRect& AView,
                                                                     const TRect& ARow) const {
  // The nearest edge decides. With a view from 0 to 600, a row at 620 to 640 gives 40 and comes to
  // rest at the bottom, and a row at -30 to -10 gives -30 and comes to rest at the top.
  if (ARow.Top >= AView.Top && ARow.Bottom <= AView.Bottom) return 0;
  if (ARow.Top < AView.Top) return ARow.Top - AView.Top;
  return ARow.Bottom - AView.Bottom;
}

int32_t TdxEnsureCaretVisibleVerticallyCommand::RelativePositionCorrection(int32_t AValue,
                                                                           int32_t ARowHeight) const {
  if (FRelativeCaretPosition < 0) return 0;
  TdxRichEditView* view = ActiveView();
  const int32_t freeHeight = view->Bounds().Height() - ARowHeight;
  if (freeHeight <= 0) return 0;
  // The result is the row's top less the wanted top. With a view height of 600, a row height of 20
  // and a relative position of 0.5, the wanted top is 290; a row at 100 gives -190, so the view
  // scrolls up and the row moves down.
  return static_cast<int32_t>(std::lround(AValue - freeHeight * static_cast<double>(FRelativeCaretPosition)));
}

void TdxEnsureCaretVisibleVerticallyCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // Runs before anything is measured, so that the view bounds read in ScrollToCaretRow are those
  // after a resize.
  if (RichEditControl()) RichEditControl()->UpdateAutoSize();
  if (!UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::Row))) {
    // A caret whose page is off screen still has its row.
    TdxCaretPosition* caret = CaretPosition();
    if (!caret || !caret->Position().IsValid(TdxLayoutDetailsLevel::Row)) return;
  }
  IdxInnerControl* inner = GetInnerControl();
  if (inner) inner->BeginDocumentRendering();
  // ScrollToCaretRow has many early returns and may throw; the second function closes the
  // rendering bracket in those cases too. Begin and End must stay paired, and both are skipped
  // without an inner control.
  platform::TryFinally([this] { ScrollToCaretRow(); },
                       [inner] {
                         if (inner) inner->EndDocumentRendering();
                       });
  // Scrolling invalidated the caret's page view info, so the caret is brought up to date once more
  // for whoever uses it next.
  UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::Row));
}

void TdxEnsureCaretVisibleVerticallyCommand::ScrollToCaretRow() {
  TdxRichEditView* view = ActiveView();
  TdxCaretPosition* caret = CaretPosition();
  if (!view || !caret || !view->DocumentLayout()) return;
  TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  if (!caret->PageViewInfo()) {
    // Bring the caret's page on screen; when the view cannot show it, leave the view as it was.
    const int32_t pageIndex = LayoutPageIndex(*view->DocumentLayout(), caret->Position().Page());
    if (pageIndex < 0) return;
    // ScrollToPage moves the view before it is known whether the caret's page can be shown, so the
    // old top is kept for the way back.
    const int64_t oldTop = generator.TopInvisibleHeight();
    view->ScrollToPage(pageIndex);
    // Without this the update below could keep working with what was known before the scroll.
    caret->InvalidatePageViewInfo();
    if (!caret->Update(TdxLayoutDetailsLevel::Row) || !caret->PageViewInfo()) {
      view->ScrollVertically(oldTop);
      caret->InvalidatePageViewInfo();
      return;
    }
  }
  const TdxRow* row = caret->Position().Row();
  const TdxPage* page = caret->Position().Page();
  if (!row || !page) return;
  const TRect& bounds = view->Bounds();
  const TdxPageViewInfo* pageViewInfo = caret->PageViewInfo();
  // A forward selection that ends at a row's start: the row the user looks at is the one that
  // holds the last selected character, as long as it can be shown with the caret's row.
  std::unique_ptr<TdxCaretPosition> before = PositionBeforeSelectionEndingAtRowStart(*caret);
  if (before) {
    const TRect caretRow =
        view->CreatePhysicalRectangle(*pageViewInfo, CalculateTargetRowBounds(*row, *page));
    const TdxRow* previousRow = before->Position().Row();
    const TdxPage* previousPage = before->Position().Page();
    if (before->PageViewInfo() && previousRow && previousPage) {
      // The two rows may lie on different pages, so each is converted with the view info of its
      // own page.
      const TRect previous = view->CreatePhysicalRectangle(
          *before->PageViewInfo(), CalculateTargetRowBounds(*previousRow, *previousPage));
      const bool previousVisible = previous.Top >= bounds.Top && previous.Bottom <= bounds.Bottom;
      const bool caretVisible = caretRow.Top >= bounds.Top && caretRow.Bottom <= bounds.Bottom;
      const bool caretAbove = caretRow.Top < bounds.Top;
      const bool bothFit = int64_t{caretRow.Top} + (bounds.Top - previous.Top) <= bounds.Bottom;
      // With both rows in view and no relative position asked for, there is nothing to do. With a
      // relative position the code goes on, because a visible row may still have to move.
      if (caretVisible && previousVisible && FRelativeCaretPosition < 0) return;
      // A caret row below the view stays the target. When the previous row takes over, its page
      // and page view info must change with it, or the row would be converted with the wrong
      // page's placement.
      if (caretAbove || (caretVisible && bothFit)) {
        row = previousRow;
        page = previousPage;
        pageViewInfo = before->PageViewInfo();
      }
    }
  }
  const TRect rowBounds = CalculateTargetRowBounds(*row, *page);
  const TRect physicalRow = view->CreatePhysicalRectangle(*pageViewInfo, rowBounds);
  const int32_t delta = CalculateScrollDelta(bounds, physicalRow);
  int32_t offset = delta;
  if (delta == 0) {
    if (FRelativeCaretPosition < 0) return;
    offset = RelativePositionCorrection(physicalRow.Top - bounds.Top, physicalRow.Height());
  } else {
    // The correction needs the row's top as it will be after the plain scroll: scrolled down, the
    // row rests on the bottom edge, so its top is the view height less the row height; scrolled
    // up, its top is 0.
    const int32_t base = delta >= 0 ? bounds.Height() - physicalRow.Height() : 0;
    offset += RelativePositionCorrection(base, physicalRow.Height());
  }
  if (offset == 0) return;
  // Offsets so far are physical, while the generator counts in layout units: 150 at a scale of 1.5
  // becomes 100. A scale that is not positive counts as 1, which avoids dividing by zero.
  const double scale = view->ScaleFactor() > 0 ? view->ScaleFactor() : 1.0;
  const int64_t layoutOffset = static_cast<int64_t>(std::lround(offset / scale));
  view->ScrollVertically(generator.TopInvisibleHeight() + layoutOffset);
  caret->InvalidatePageViewInfo();
  if (RichEditControl()) RichEditControl()->RedrawContent();
}

TRect TdxEnsureCaretVisibleVerticallyCommand::CalculateTargetRowBounds(const TdxRow& ARow,
                                                                       const TdxPage& APage) const {
  TRect result = ARow.Bounds();
  result.Bottom = std::min(result.Bottom, APage.Bounds().Bottom);
  return result;
}

int32_t TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand::CalculateScrollDelta(
    const TRect& AView, const TRect& ARow) const {
  if (ARow.Top >= AView.Top && ARow.Bottom <= AView.Bottom) return 0;
  // Aligns the tops in both directions: for a view from 0 to 600 and a row at 620 this gives 620,
  // where the base class would scroll only until the row's bottom fits.
  return ARow.Top - AView.Top;
}

TRect TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand::CalculateTargetRowBounds(
    const TdxRow& ARow, const TdxPage& APage) const {
  const TRect row = TdxEnsureCaretVisibleVerticallyCommand::CalculateTargetRowBounds(ARow, APage);
  TRect result = row;
  // Moves the rectangle up and keeps its height, so that aligning its top leaves room above the
  // real row. A row at 1000 with height 200 and an offset of 300 gives 700 to 900; the top does
  // not go below 0.
  result.Top = std::max(0, platform::SaturateToInt32(int64_t{row.Top} - FOffsetAboveTargetRow));
  result.Bottom = platform::SaturateToInt32(int64_t{result.Top} + row.Height());
  // The page's first row, when it starts higher, shows the page from its top.
  if (APage.Areas().Count() > 0) {
    const TdxPageArea& area = *APage.Areas()[0];
    for (int32_t i = 0; i < area.Columns().Count(); ++i) {
      const TdxRowCollection& rows = area.Columns()[i]->Rows();
      // An empty column has no first row to look at.
      if (rows.Count() == 0) continue;
      TRect first = rows[0]->Bounds();
      first.Bottom = std::min(first.Bottom, APage.Bounds().Bottom);
      // Keeps the highest first row among the columns of the first area. If the rectangle starts
      // at 700 and a first row at 100, that row becomes the target; if the rectangle already
      // starts at 50, it stays.
      if (first.Top < result.Top) result = first;
    }
  }
  return result;
}

int32_t LastSelectedPositionBeforeRowStart(const TdxSelection& ASelection, TdxPieceTable& APieceTable,
                                           const TdxRow& ARow, int32_t ACaretLogPosition) {
  // Start and End carry the direction, so this turns away both empty and backward selections.
  if (ASelection.Start() >= ASelection.End()) return -1;
  if (ARow.GetFirstPosition(&APieceTable).LogPosition() != ACaretLogPosition) return -1;
  const TdxVisibleTextFilterBase* filter = APieceTable.NavigationVisibleTextFilter();
  // Suppose the caret is at 120 and 115 to 119 are hidden: when the filter answers 115, the start
  // of the hidden run, the step below makes it 114, the last visible character. Without a filter
  // the position just before the caret is taken.
  int32_t previous =
      filter ? filter->GetPrevVisibleLogPosition(ACaretLogPosition, false) : ACaretLogPosition - 1;
  // From a run start the filter answers the end of the visible run before it, a boundary that
  // lies on the caret's row: the last selected character is the one just before that boundary.
  if (previous > 0 &&
      (previous >= ACaretLogPosition ||
       TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, previous).GetRunOffset() == 0))
    --previous;
  // Callers rely on the result being either -1 or a position from 0 up to just before the caret; a
  // caret at 0 therefore gives -1.
  return previous >= 0 && previous < ACaretLogPosition ? previous : -1;
}

std::unique_ptr<TdxCaretPosition>
TdxEnsureCaretVisibleVerticallyCommand::PositionBeforeSelectionEndingAtRowStart(
    const TdxCaretPosition& ACaret) const {
  const TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxRow* row = ACaret.Position().Row();
  if (!selection || !pieceTable || !row) return nullptr;
  const int32_t previous =
      LastSelectedPositionBeforeRowStart(*selection, *pieceTable, *row, ACaret.LogPosition());
  if (previous < 0) return nullptr;
  // A separate caret position is used for measuring, so the view's own caret stays where it is.
  // Its page view info may still be missing, which ScrollToCaretRow checks.
  std::unique_ptr<TdxCaretPosition> result = ACaret.CreateExplicitCaretPosition(previous);
  if (!result || !result->Update(TdxLayoutDetailsLevel::Row) || !result->Position().Row()) return nullptr;
  return result;
}

// Horizontally

void TdxEnsureCaretVisibleHorizontallyCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(true);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxEnsureCaretVisibleHorizontallyCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxRichEditView* view = ActiveView();
  TdxCaretPosition* caret = CaretPosition();
  if (!view || !caret) return;
  UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::Character));
  // The result of the update is not looked at; these two conditions decide whether the caret's
  // bounds can be used.
  if (!caret->PageViewInfo() || !caret->Position().IsValid(TdxLayoutDetailsLevel::Character)) return;
  TRect visible = view->CreateLogicalRectangle(*caret->PageViewInfo(), view->Bounds());
  const TRect caretBounds = caret->CalculateCaretBounds();
  // The vertical edges count too, so a caret that is only above or below the view also goes on to
  // the calculation.
  if (caretBounds.Left >= visible.Left && caretBounds.Right <= visible.Right &&
      caretBounds.Top >= visible.Top && caretBounds.Bottom <= visible.Bottom)
    return;
  const int32_t width = visible.Width();
  // With a width of 900 and the caret at 1500, left becomes 900. A column starting at 950 raises
  // it to 950, and a page ending at 1700 then lowers it to 800. The page rule comes last, so it
  // wins when the two disagree.
  int32_t left = caretBounds.Left - width * 2 / 3;
  if (const TdxColumn* column = caret->Position().Column())
    if (column->Bounds().Left > left) left = column->Bounds().Left;
  if (const TdxPage* page = caret->Position().Page())
    if (page->Bounds().Right < left + width) left = page->Bounds().Right - width;
  const int64_t shift = static_cast<int64_t>(left) - visible.Left;
  if (shift == 0) return;
  TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  const int64_t target = generator.LeftInvisibleWidth() + shift;
  // The scroll bar takes the value and keeps it within its range: a page narrower than the view
  // (a caret in a footer below the window, say) leaves the view where it is instead of pushing the
  // page aside for good.
  if (TdxRichEditViewHorizontalScrollController* scroll = view->HorizontalScrollController()) {
    scroll->ScrollToAbsolutePosition(target);
    return;
  }
  // Without a scroll controller the range is kept here. The inner max matters when the content is
  // narrower than the view: the upper limit would be negative, and std::clamp must not be given an
  // upper limit below its lower one.
  generator.SetLeftInvisibleWidth(std::clamp<int64_t>(
      target, 0, std::max<int64_t>(0, generator.TotalWidth() - generator.VisibleWidth())));
  view->OnRefreshRequested.Invoke(view, TdxRefreshAction::Transforms);
}

// The class values

const TdxCommandClass& TdxEnsureCaretVisibleVerticallyCommand::ClassInfo() {
  // The function-local static is built on the first call and lives until the program ends, so the
  // returned reference can be kept.
  static const TdxCommandClass info = MakeCommandClass<TdxEnsureCaretVisibleVerticallyCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandEnsureCaretVisibleVerticallyMenuCaption,
      &sdxRichEditCommandEnsureCaretVisibleVerticallyDescription);
  return info;
}

// Shares its caption and description with the plain vertical command, so a change to those texts
// shows in both.
const TdxCommandClass& TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand::ClassInfo() {
  static const TdxCommandClass info =
      MakeCommandClass<TdxEnsureCaretVisibleVerticallyForMovePrevNextPageCommand>(
          TdxRichEditCommandId::None, &sdxRichEditCommandEnsureCaretVisibleVerticallyMenuCaption,
          &sdxRichEditCommandEnsureCaretVisibleVerticallyDescription);
  return info;
}

const TdxCommandClass& TdxEnsureCaretVisibleHorizontallyCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxEnsureCaretVisibleHorizontallyCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandEnsureCaretVisibleHorizontallyMenuCaption,
      &sdxRichEditCommandEnsureCaretVisibleHorizontallyDescription);
  return info;
}
