/*
 * Arranges the pages of a document layout in rows for the screen and handles scrolling, zooming,
 * resizing and finding pages by point. Scroll, zoom and resize share one path: ResetPages drops
 * the page infos and readies the generator with the current bounds and scale, then GeneratePages
 * feeds it the finished layout pages again. The page infos are shared between the view and its
 * generator, and a pointer to one must not be kept across a reset. While the document is still
 * being formatted, the page formatting events add pages to the same rows one at a time. Bounds are
 * in physical units, while the vertical scroll position is in layout units, so code going from one
 * to the other divides by the scale factor.
 */
#include "richedit/view/RichEditView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/ScrollByPhysicalHeightCalculators.h"
#include "richedit/view/ScrollControllers.h"

namespace {

// The tolerance is 0.0001 of the smaller magnitude but at least 0.0001: 5.0 and 5.0004 are the
// same (tolerance 0.0005), 0.5 and 0.5004 are not. NaN equals nothing.
bool SameFloat(float A, float B) {
  return std::fabs(A - B) <= std::max(0.0001f * std::min(std::fabs(A), std::fabs(B)), 0.0001f);
}

}  // namespace

TdxRichEditView::TdxRichEditView(IdxRichEditControl* AControl) : FControl(AControl) {
  FBounds = {0, 0, 5, 5};
  // A generator exists from the start, so the code below uses it without a null check; it has no
  // pages until SetDocumentLayout replaces it.
  FPageViewInfoGenerator = std::make_unique<TdxPageViewInfoGenerator>(FPageViewInfos, nullptr);
}

TdxRichEditView::~TdxRichEditView() = default;

void TdxRichEditView::SetScrollControllers(
    std::unique_ptr<TdxRichEditViewVerticalScrollController> AVertical,
    std::unique_ptr<TdxRichEditViewHorizontalScrollController> AHorizontal) {
  // The view owns both controllers. Either may be null, as activation and deactivation skip a
  // missing one.
  FHorizontalScrollController = std::move(AHorizontal);
  FVerticalScrollController = std::move(AVertical);
}

void TdxRichEditView::ActivateScrollControllers() {
  if (FVerticalScrollController) FVerticalScrollController->Activate();
  if (FHorizontalScrollController) FHorizontalScrollController->Activate();
}

void TdxRichEditView::DeactivateScrollControllers() {
  if (FVerticalScrollController) FVerticalScrollController->Deactivate();
  if (FHorizontalScrollController) FHorizontalScrollController->Deactivate();
}

void TdxRichEditView::SetAllowDisplayLineNumbers(bool AValue) {
  if (AValue == AllowDisplayLineNumbers()) return;
  FAllowDisplayLineNumbers = AValue;
  // The flag is read when a layout exporter is created, so the change shows only once the document
  // is painted again.
  if (FControl) FControl->RedrawForAction(TdxRefreshAction::AllDocument);
}

void TdxRichEditView::SetPainter(std::unique_ptr<TdxRichEditViewPainterBase> AValue) {
  FPainter = std::move(AValue);
}

TdxCaretPosition* TdxRichEditView::CaretPosition() {
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (!model) return nullptr;
  // Made on first use, and made again when the control has switched to another document model. The
  // view owns the object, so a pointer from an earlier call must not be kept across such a switch.
  if (!FCaretPosition || FCaretPosition->DocumentModel() != model)
    FCaretPosition = std::make_unique<TdxCaretPosition>(this, model);
  return FCaretPosition.get();
}

void TdxRichEditView::EnforceFormattingCompleteForVisibleArea() {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  // Does nothing during a model update. Otherwise the bracket below is empty on purpose: whatever
  // completes the formatting happens inside the inner control's two calls.
  if (!inner || !model || model->IsUpdateLocked()) return;
  inner->BeginDocumentRendering();
  inner->EndDocumentRendering();
}

void TdxRichEditView::CheckExecutedAtUIThread() const {
  if (std::this_thread::get_id() != FUIThreadId)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionThrowInternalException));
}

std::unique_ptr<TdxPageViewInfoGenerator> TdxRichEditView::CreatePageViewInfoGenerator() {
  // The generator is given the pages of the current layout, so a change of layout needs a new
  // generator and not just a reset.
  return std::make_unique<TdxPageViewInfoGenerator>(FPageViewInfos,
                                                    FDocumentLayout ? &FDocumentLayout->Pages() : nullptr);
}

void TdxRichEditView::SetDocumentLayout(TdxDocumentLayout* AValue) {
  // This reset goes to the old generator while the old layout is still set, and drops the page
  // infos that refer to its pages.
  ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  FDocumentLayout = AValue;
  ++FLayoutGeneration;
  FPageViewInfos.SetDocumentLayout(AValue);
  // A concrete view's own generator is made once the layout (and so its pages) is known. The gaps
  // between pages are layout units of the layout they were set for: a layout in another unit
  // gets them at the same length on the screen (the default 60 is in 1/300 inch).
  int32_t horizontalGap = FPageViewInfoGenerator->HorizontalPageGap();
  int32_t verticalGap = FPageViewInfoGenerator->VerticalPageGap();
  if (AValue != nullptr && AValue->DocumentModel() != nullptr) {
    const double dpi = LayoutUnitDpi(*AValue->DocumentModel());
    if (dpi > 0 && dpi != FPageGapLayoutDpi) {
      const auto convert = [&](int32_t AGap) {
        // A gap of 60 at 300 per inch becomes 60 * 1440 / 300 = 288 in a layout of twips.
        return static_cast<int32_t>(platform::RoundHalfEven(AGap * dpi / FPageGapLayoutDpi));
      };
      horizontalGap = convert(horizontalGap);
      verticalGap = convert(verticalGap);
      // Remembered so that the next layout converts from this unit: going back to 300 per inch
      // turns 288 into 60 again, and a layout in the same unit leaves the gaps alone.
      FPageGapLayoutDpi = dpi;
    }
  }
  FPageViewInfoGenerator = CreatePageViewInfoGenerator();
  FPageViewInfoGenerator->SetHorizontalPageGap(horizontalGap);
  FPageViewInfoGenerator->SetVerticalPageGap(verticalGap);
  // The new generator needs its own reset to learn the viewport and scale. No rows are made here;
  // they come with the next GeneratePages or with the page formatting events.
  ResetPages(TdxPageGenerationStrategyType::RunningHeight);
}

void TdxRichEditView::SetZoomFactor(float AValue) {
  // NaN has to be caught first, because clamp compares and would pass it through.
  float value = std::isnan(AValue) ? MinZoomFactorValue : AValue;
  value = std::clamp(value, MinZoomFactorValue, MaxZoomFactorValue);
  // Compared after clamping, so asking for more than the maximum while already at the maximum
  // raises no events and rebuilds nothing.
  if (value == FZoomFactor) return;
  // Listeners of the first event still see the old factor; those of the second see the new one
  // with the pages already rebuilt.
  OnZoomChanging.Invoke(this);
  FZoomFactor = value;
  PerformScaleFactorChanged();
  OnZoomChanged.Invoke(this);
}

void TdxRichEditView::UpdateLayoutUnitScaleFactor() {
  // The check below is written as a negated comparison so that NaN is turned away together with
  // zero and negative values.
  const float value = FControl ? FControl->GetLayoutUnitScaleFactor() : 1.0f;
  // A control without a resolution yet keeps the scale it had.
  if (!(value > 0.0f) || !std::isfinite(value) || value == FLayoutUnitScaleFactor) return;
  FLayoutUnitScaleFactor = value;
  PerformScaleFactorChanged();
}

void TdxRichEditView::PerformScaleFactorChanged() {
  OnZoomFactorChangedCore();
  // The formatting thread adds its pages to the rows: it waits while they are made again.
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  if (formatter) formatter->SuspendWorkThread();
  platform::TryFinally(
      [&] {
        // This strategy places the rows from a page anchor and not from a summed height, as
        // ScrollToPage also does in its first pass.
        ResetPages(TdxPageGenerationStrategyType::FirstPageOffset);
        GeneratePages();
      },
      [&] {
        // Resuming belongs to the cleanup step, so an exception while the pages are rebuilt does
        // not leave the formatting thread suspended.
        if (formatter) formatter->ResumeWorkThread();
      });
  OnRefreshRequested.Invoke(this, TdxRefreshAction::Zoom);
  // The pages moved: the window shows them anew.
  if (FControl) FControl->RedrawForAction(TdxRefreshAction::Zoom);
}

void TdxRichEditView::CorrectZoomFactor(float AMinZoomFactor, float AMaxZoomFactor) {
  // Starts from 1 and moves only as far as the limits ask: a minimum of 2 gives 2, a maximum of
  // 0.8 gives 0.8, and with a minimum of 2 and a maximum of 1.5 the maximum wins. The default
  // maximum counts as no limit of its own.
  float value = std::max(AMinZoomFactor, 1.0f);
  if (!SameFloat(AMaxZoomFactor, DefaultMaxZoomFactor)) value = std::min(value, AMaxZoomFactor);
  // Written straight into the field: no zoom events are raised and no pages rebuilt, which is left
  // to the caller. A NaN minimum ends up as 1.
  FZoomFactor = std::clamp(std::isnan(value) ? 1.0f : value, MinZoomFactorValue, MaxZoomFactorValue);
}

void TdxRichEditView::SetBounds(const TRect& AValue) {
  TRect bounds = AValue;
  // Bounds that are too small grow to the right and downwards, so the top-left corner stays put.
  // The rows are not touched; PerformResize is the call that rebuilds them too.
  if (bounds.Width() < GetMinWidth()) bounds.Right = bounds.Left + GetMinWidth();
  if (bounds.Height() < GetMinHeight()) bounds.Bottom = bounds.Top + GetMinHeight();
  FBounds = bounds;
}

void TdxRichEditView::SetBackColor(TdxAlphaColor AValue) {
  if (AValue == FBackColor) return;
  FBackColor = AValue;
  OnBackColorChanged.Invoke(this);
}

void TdxRichEditView::ResetPages(TdxPageGenerationStrategyType AStrategy) {
  // Two resets may follow each other without pages in between. The second finds the list empty and
  // keeps the indexes the first one saved; GeneratePages sets them back to -1.
  if (!FPageViewInfos.Empty()) {
    FOldFirstPageIndex = FPageViewInfos.First()->Index();
    FOldLastPageIndex = FPageViewInfos.Last()->Index();
  }
  FPageViewInfos.Clear();
  // The pages the caret was found on are about to go: it is looked up again over the new ones.
  if (FCaretPosition) FCaretPosition->Invalidate();
  FPageViewInfoGenerationComplete = false;
  FPageViewInfoGenerationIsAboutToComplete = false;
  // The viewport is the view's own surface: the generator places rows from its top-left corner.
  const TRect viewPort{0, 0, FBounds.Width(), FBounds.Height()};
  // Each reset passes the current scale and viewport, which is how a new zoom or size reaches the
  // generator.
  FPageViewInfoGenerator->Reset(AStrategy, viewPort, ScaleFactor());
}

void TdxRichEditView::GeneratePages() {
  FPageViewInfos.Clear();
  if (FDocumentLayout) {
    TdxPageCollection& pages = FDocumentLayout->Pages();
    for (int32_t i = 0; i < pages.Count(); ++i) {
      TdxPage* page = pages.Items(i);
      // Pages are finished in order, so the first unfinished one ends the run;
      // OnPageFormattingComplete adds the later ones.
      if (!page->PrimaryFormattingComplete()) break;
      // The loop goes on after the generator has reported that it needs no more, so it is given
      // each finished page; the flag keeps the answer for the last of them.
      FPageViewInfoGenerationComplete = !FPageViewInfoGenerator->ProcessPage(*page, i);
    }
  }
  if (!FPageViewInfos.Empty()) FPageViewInfoGenerator->CalculateWidthParameters();
  FOldFirstPageIndex = -1;
  FOldLastPageIndex = -1;
}

void TdxRichEditView::PerformResize(const TRect& ABounds) {
  // The bounds come first because the reset takes the viewport from them.
  SetBounds(ABounds);
  ResetPages(TdxPageGenerationStrategyType::FirstPageOffset);
  OnResizeCore();
  GeneratePages();
}

void TdxRichEditView::ScrollVertically(int64_t ATopInvisibleHeight) {
  ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  // Set between the reset and the generation, which places the pages by it. Only the lower end is
  // limited here; an upper limit is the caller's business.
  FPageViewInfoGenerator->SetTopInvisibleHeight(std::max<int64_t>(0, ATopInvisibleHeight));
  GeneratePages();
  OnRefreshRequested.Invoke(this, TdxRefreshAction::Transforms);
}

bool TdxRichEditView::ScrollVerticallyByPhysicalOffset(int64_t APhysicalOffset) {
  if (APhysicalOffset == 0) return false;
  // The calculators take a height without a sign in 32 bits, so the sign is split off here and put
  // back on their result, and an offset too large for that range is cut to its maximum.
  const int32_t offset = static_cast<int32_t>(std::clamp<int64_t>(
      APhysicalOffset < 0 ? -APhysicalOffset : APhysicalOffset, 0, std::numeric_limits<int32_t>::max()));
  const auto scrollDelta = [&] {
    return APhysicalOffset > 0 ? TdxScrollDownByPhysicalHeightCalculator(this).CalculateScrollDelta(offset)
                               : -TdxScrollUpByPhysicalHeightCalculator(this).CalculateScrollDelta(offset);
  };
  const auto lowestTop = [&] {
    // Zero when all the pages fit the viewport. This is a lambda because the total height grows as
    // more pages are formatted in the loop below.
    return std::max<int64_t>(0,
                             FPageViewInfoGenerator->TotalHeight() - FPageViewInfoGenerator->VisibleHeight());
  };
  int64_t delta = scrollDelta();
  // Stays valid through the loop, since FormatAnotherPage restores the scroll position after it
  // rebuilds the rows.
  const int64_t top = FPageViewInfoGenerator->TopInvisibleHeight();
  // A scroll down past the pages laid out so far asks the layout for the pages it shows, instead
  // of stopping where the layout has got to.
  while (APhysicalOffset > 0 && top + delta > lowestTop() && FormatAnotherPage()) delta = scrollDelta();
  const int64_t bottom = lowestTop();
  // From 1000 with a delta of 400, a total height of 3000 and a visible one of 1800, the target is
  // 1200. The upper limit is never below the current position, so a scroll down from beyond the
  // end stays put instead of jumping up.
  const int64_t target = std::clamp<int64_t>(top + delta, 0, std::max(top, bottom));
  if (target == top) return false;
  ScrollVertically(target);
  return true;
}

bool TdxRichEditView::FormatAnotherPage() {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (!formatter || !model || !FDocumentLayout || model->IsUpdateLocked() ||
      formatter->PrimaryLayoutComplete())
    return false;
  // Taken before the wait, both to ask for one page more than there is now and to tell afterwards
  // whether any came.
  const int32_t count = FDocumentLayout->Pages().Count();
  formatter->WaitForPrimaryLayoutReachesPreferredPage(count);
  // The page finished meanwhile joins the rows below the viewport.
  const int64_t top = FPageViewInfoGenerator->TopInvisibleHeight();
  // The rows are rebuilt at the same scroll position, so the content does not move while the total
  // height takes in the new page.
  ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  FPageViewInfoGenerator->SetTopInvisibleHeight(top);
  GeneratePages();
  // True means that there is something new to calculate with. If the layout has just completed,
  // the next call returns false at the check above, which ends the caller's loop.
  return FDocumentLayout->Pages().Count() > count || formatter->PrimaryLayoutComplete();
}

bool TdxRichEditView::ScrollBackFromPastTheEnd() {
  // No page infos while scrolled down means that the viewport lies wholly below the last page, as
  // after a deletion that shortened the document.
  if (!FDocumentLayout || !FPageViewInfos.Empty() || FPageViewInfoGenerator->TopInvisibleHeight() <= 0)
    return false;
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  // Pages still to come may yet reach the viewport.
  if (!formatter || !formatter->PrimaryLayoutComplete() || FDocumentLayout->Pages().Count() == 0)
    return false;
  const double scale = ScaleFactor() > 0 ? static_cast<double>(ScaleFactor()) : 1.0;
  // The viewport height in layout units: 900 physical units at a scale of 0.5 cover 1800.
  const int64_t viewport = platform::RoundHalfEven(FBounds.Height() / scale);
  const int64_t top = std::max<int64_t>(0, FPageViewInfoGenerator->TotalHeight() - viewport);
  // The correction only ever moves up; a target at or below the present position is dropped.
  if (top >= FPageViewInfoGenerator->TopInvisibleHeight()) return false;
  ScrollVertically(top);
  // The caret's row comes into view too: the last page may be taller than the viewport, and the
  // undo that shrank the layout put the caret where the undone text began, often at its top.
  if (TdxCaretPosition* caret = CaretPosition()) {
    caret->InvalidatePageViewInfo();
    if (caret->Update(TdxLayoutDetailsLevel::Row) && caret->PageViewInfo() && caret->Position().Row()) {
      // The row is now compared in physical units with the view's top edge. If it lies 100 above
      // that edge at a scale of 0.5, the position goes up by 200 layout units, from 5000 to 4800.
      const TRect row = CreatePhysicalRectangle(*caret->PageViewInfo(), caret->Position().Row()->Bounds());
      if (row.Top < FBounds.Top)
        ScrollVertically(
            std::max<int64_t>(0, top + platform::RoundHalfEven((row.Top - FBounds.Top) / scale)));
    }
    // The scroll above may have replaced the page infos, so the caret must not keep the one it was
    // just updated with.
    caret->InvalidatePageViewInfo();
  }
  return true;
}

void TdxRichEditView::ScrollToPage(int32_t APageIndex) {
  ResetPages(TdxPageGenerationStrategyType::FirstPageOffset);
  // The first pass starts the rows at offset 0 of the wanted page; the second goes over to the
  // running height that the scroll methods work with. A negative index means the first page.
  FPageViewInfoGenerator->FirstPageOffsetAnchor() = {std::max(0, APageIndex), 0};
  GeneratePages();
  ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  GeneratePages();
  OnRefreshRequested.Invoke(this, TdxRefreshAction::Transforms);
}

int32_t TdxRichEditView::IndexOfLayoutPage(const TdxPage& APage) const {
  if (!FDocumentLayout) return -1;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  // Pages are formatted in order: the new one is nearly always the last.
  for (int32_t i = pages.Count() - 1; i >= 0; --i)
    if (pages.Items(i) == &APage) return i;
  // Pages are matched by address, so a page that belongs to another layout gives -1.
  return -1;
}

void TdxRichEditView::OnPageFormattingStarted(const TdxPage& APage) {
  // Once the generator has said that it is about to have enough, further pages are not asked about
  // until a reset clears the flag.
  if (FPageViewInfoGenerationIsAboutToComplete) return;
  const int32_t count = FDocumentLayout ? FDocumentLayout->Pages().Count() : 0;
  // A page whose formatting has just begun is taken to be the last of the layout, hence count - 1.
  FPageViewInfoGenerationIsAboutToComplete = !FPageViewInfoGenerator->PreProcessPage(APage, count - 1);
}

void TdxRichEditView::OnPageFormattingComplete(TdxPage& APage, bool ADocumentFormattingComplete) {
  if (FControl && FControl->IsDestroying()) return;
  // GeneratePages may already have added this page; taking it twice would show it twice.
  if (FPageViewInfos.Last() && FPageViewInfos.Last()->Page() == &APage) return;
  const int32_t index = IndexOfLayoutPage(APage);
  if (index < 0) return;
  const bool wasComplete = FPageViewInfoGenerationComplete;
  FPageViewInfoGenerationComplete = !FPageViewInfoGenerator->ProcessPage(APage, index);
  // The widths are worked out again when the generator's answer changes or the document ends, and
  // not after every page.
  if (wasComplete != FPageViewInfoGenerationComplete || ADocumentFormattingComplete)
    FPageViewInfoGenerator->CalculateWidthParameters();
}

TdxPageViewInfoRow* TdxRichEditView::GetPageViewInfoRowFromPoint(const TPoint& APoint,
                                                                 bool AStrictSearch) const {
  return FPageViewInfoGenerator->GetPageRowAtPoint(APoint, AStrictSearch);
}

TdxPageViewInfo* TdxRichEditView::GetPageViewInfoFromPoint(const TPoint& APoint, bool AStrictSearch) const {
  // The row is always looked up strictly, and AStrictSearch applies only to the pages within it: a
  // point outside every row finds no page even in a loose search.
  TdxPageViewInfoRow* row = GetPageViewInfoRowFromPoint(APoint, true);
  return row ? row->GetPageAtPoint(APoint, AStrictSearch) : nullptr;
}

TdxPageViewInfo* TdxRichEditView::LookupPageViewInfoByPage(const TdxPage* APage) const {
  for (int32_t i = 0; i < FPageViewInfos.Count(); ++i)
    if (FPageViewInfos.Items(i)->Page() == APage) return FPageViewInfos.Items(i);
  return nullptr;
}

int64_t TdxRichEditView::CalculateOptimalLeftInvisibleWidth(const TdxPageViewInfo& APageViewInfo) const {
  if (!APageViewInfo.Page()) return 0;
  const double scale = ScaleFactor();
  // From here on all lengths are in layout units, so the window's width is divided by the scale.
  const int64_t w = platform::RoundHalfEven(FBounds.Width() / scale);
  const int64_t g = FPageViewInfoGenerator->HorizontalPageGap();
  const TRect& pageBounds = APageViewInfo.Page()->Bounds();
  const int64_t p = pageBounds.Width();
  const int64_t r = pageBounds.Right;
  const int64_t c = APageViewInfo.Page()->ClientBounds().Left;
  const int64_t h = GetHorizontalPageOffset();
  // The page fits together with its gap, so nothing is scrolled away on the left.
  if (g + p < w) return 0;
  // The page fits but its gap does not, and the overlap is halved to centre the page: a width of
  // 980 with a gap of 60 in a window of 1000 gives 20, less the page offset.
  if (p < w)
    return static_cast<int64_t>(std::trunc(static_cast<double>(g + p - w) / 2.0 - static_cast<double>(h)));
  // The page is too wide. If the part from the left margin to the right edge fits, the view lines
  // up with the right side, otherwise with the text's left edge. For a page of 1200 with a margin
  // of 200 and a gap of 60, a window of 1100 gives 160 and one of 900 gives 230, each less the
  // page offset.
  if (r - c + g / 2 < w) return g + p - w - h;
  return c + g / 2 - h;
}

TdxDocumentLayoutResetType TdxRichEditView::GetDocumentLayoutResetType(
    const TdxDocumentModelChangeActions& AActions) {
  using A = TdxDocumentModelChangeAction;
  // The widest reset is tested first, as a change may ask for several at once. A secondary reset
  // also restarts the primary layout from the changed position.
  if (AActions.Contains(A::ResetAllPrimaryLayout)) return TdxDocumentLayoutResetType::AllPrimaryLayout;
  if (AActions.Contains(A::ResetPrimaryLayout) || AActions.Contains(A::ResetSecondaryLayout))
    return TdxDocumentLayoutResetType::PrimaryLayoutFormPosition;
  return TdxDocumentLayoutResetType::None;
}

int32_t TdxPageBasedRichEditView::PageCount() const {
  // Counts the pages laid out so far, so the number can still grow while formatting runs.
  return DocumentLayout() ? DocumentLayout()->Pages().Count() : 0;
}

TdxRichEditView* TdxRichEditCustomViewRepository::GetView(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ViewCount())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FViews[static_cast<size_t>(AIndex)].get();
}

TdxRichEditView* TdxRichEditCustomViewRepository::GetViewByType(TdxRichEditViewType AType) const {
  // Searched from the end: of several views of one type, the one added last is found.
  for (auto it = FViews.rbegin(); it != FViews.rend(); ++it)
    if ((*it)->Type() == AType) return it->get();
  return nullptr;
}

TdxRichEditView* TdxRichEditCustomViewRepository::AddView(std::unique_ptr<TdxRichEditView> AView) {
  if (!AView) throw platform::ArgumentException(u"A view repository holds views only");
  FViews.push_back(std::move(AView));
  // The pointer stays valid when more views are added, since the list then moves only its owning
  // pointers and not the views.
  return FViews.back().get();
}

namespace {

// The visible rows that hold pages: the first and the last.
const TdxPageViewInfoRow* VisibleRowAtEnd(const TdxPageViewInfoGenerator& AGenerator, bool ALast) {
  const TdxPageViewInfoGeneratorBase* active = AGenerator.ActiveGenerator();
  if (!active) return nullptr;
  const TdxPageViewInfoRowCollection& rows = active->PageRows();
  for (int32_t k = 0; k < rows.Count(); ++k) {
    // Counts from either end: with three rows, the search for the last one goes through 2, 1, 0.
    // Empty rows are passed over, so First and Last of the returned row always exist.
    const TdxPageViewInfoRow* row = rows.Items(ALast ? rows.Count() - 1 - k : k);
    if (!row->Empty()) return row;
  }
  return nullptr;
}

}  // namespace

int32_t TdxRichEditView::CalculateFirstInvisiblePageIndexBackward() const {
  const TdxPageViewInfoRow* row = VisibleRowAtEnd(*FPageViewInfoGenerator, false);
  // Gives -1 both when the first page is visible and when there are no rows at all.
  return row ? row->First()->Index() - 1 : -1;
}

int32_t TdxRichEditView::CalculateFirstInvisiblePageIndexForward() const {
  const TdxPageViewInfoRow* row = VisibleRowAtEnd(*FPageViewInfoGenerator, true);
  // May equal the page count when the last page is visible, so the caller has to check it against
  // the pages; -1 means no rows.
  return row ? row->Last()->Index() + 1 : -1;
}

std::unique_ptr<TdxDocumentFormattingController> TdxRichEditView::CreateDocumentFormattingController(
    TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) {
  return std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(&ALayout, &APieceTable);
}

std::unique_ptr<TdxScreenOptimizedGraphicsDocumentLayoutExporter>
TdxRichEditView::CreateDocumentLayoutExporter(
    TdxPainter* APainter, std::unique_ptr<TdxGraphicsDocumentLayoutExporterAdapter> AAdapter,
    const TRect& ABounds, const TdxPageViewInfo&) const {
  TdxCustomDocumentModel* model = FDocumentLayout ? FDocumentLayout->DocumentModel() : nullptr;
  // Line numbers are left out by choosing another exporter class, and the choice is made anew for
  // each exporter created.
  if (!AllowDisplayLineNumbers())
    return std::make_unique<TdxScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers>(
        model, ScaleFactor(), TdxTextColors::Default(), ABounds, std::move(AAdapter), APainter);
  return std::make_unique<TdxScreenOptimizedGraphicsDocumentLayoutExporter>(
      model, ScaleFactor(), TdxTextColors::Default(), ABounds, std::move(AAdapter), APainter);
}
