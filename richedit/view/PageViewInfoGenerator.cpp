/*
 * Lays out document pages in centred rows for a viewport at a given zoom, taking the pages one at
 * a time in document order. A state machine gathers pages above the viewport in a hidden row,
 * promotes that row when it straddles the viewport top, then fills visible rows until one would
 * start below the viewport. Two strategies plug into it and differ in how their anchor says where
 * the viewport starts: by logical height scrolled past, or by a page index with an offset into
 * that page. The view's generator is itself the layout manager its strategies measure with, so
 * viewport and scale must be set before a strategy object is built. On a strategy change it
 * derives the new anchor from the rows still on display.
 */
#include "richedit/view/PageViewInfoGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"

namespace {

// Stands in for an endless band above or below a position. Single page extents are clamped to 2^28
// pixels, well inside this 2^30 reach.
constexpr int64_t HalfBand = int64_t{1} << 30;

// Pixel extents are kept far inside 32 bits, so that a few of them added up never overflow,
// whatever page size and zoom a document brings.
constexpr double MaxPixelExtent = double{1 << 28};

int32_t ClampToPixels(double AValue) {
  // std::clamp hands a NaN back unchanged, and casting NaN to an integer is undefined behaviour.
  if (std::isnan(AValue)) return 0;
  return static_cast<int32_t>(std::clamp(AValue, -MaxPixelExtent, MaxPixelExtent));
}

// Rounds up, so a scaled extent is not cut short by a fraction of a pixel: 101 at scale 0.5 gives
// 51.
int32_t CeilScaled(int64_t AValue, float AScale) {
  return ClampToPixels(std::ceil(static_cast<double>(AValue) * AScale));
}

int64_t RoundScaled(double AValue) { return platform::RoundHalfEven(AValue); }

// The height of the part of [ATop, ABottom) that the band [ABandTop, ABandBottom) covers.
int64_t Overlap(int64_t ATop, int64_t ABottom, int64_t ABandTop, int64_t ABandBottom) {
  // Disjoint ranges give a negative difference, which becomes 0. For [10, 50) and the band [30,
  // 100) the result is 50 - 30 = 20.
  return std::max<int64_t>(0, std::min(ABottom, ABandBottom) - std::max(ATop, ABandTop));
}

}  // namespace

// ---- collections

TdxPageViewInfo* TdxPageViewInfoCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FItems[static_cast<size_t>(AIndex)].get();
}

void TdxPageViewInfoCollection::Add(TdxPageViewInfoPtr AItem) { FItems.push_back(std::move(AItem)); }

void TdxPageViewInfoCollection::RemoveAt(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
}

void TdxPageViewInfoCollection::Clear() { FItems.clear(); }

// Publishes the first and last page index to the document layout, with -1 for both when no page is
// left. The mutators below call the base class first, so the indexes describe the list after the
// change.
void TdxRichEditViewPageViewInfoCollection::UpdateVisibleIndexes() {
  if (!FDocumentLayout) return;
  FDocumentLayout->SetFirstVisiblePageIndex(Empty() ? -1 : First()->Index());
  FDocumentLayout->SetLastVisiblePageIndex(Empty() ? -1 : Last()->Index());
}

void TdxRichEditViewPageViewInfoCollection::Add(TdxPageViewInfoPtr AItem) {
  TdxPageViewInfoCollection::Add(std::move(AItem));
  UpdateVisibleIndexes();
}

void TdxRichEditViewPageViewInfoCollection::RemoveAt(int32_t AIndex) {
  TdxPageViewInfoCollection::RemoveAt(AIndex);
  UpdateVisibleIndexes();
}

void TdxRichEditViewPageViewInfoCollection::Clear() {
  TdxPageViewInfoCollection::Clear();
  UpdateVisibleIndexes();
}

// Looks at X alone; the caller has already picked the row. Without strict search a point left of
// the row yields its first page and a point past the end yields its last one.
TdxPageViewInfo* TdxPageViewInfoRow::GetPageAtPoint(const TPoint& APoint, bool AStrictSearch) const {
  if (Empty()) return nullptr;
  // Finds the first page whose Right lies beyond X, which needs the pages ordered from left to
  // right. Right is exclusive: with pages [0, 100) and [100, 200), X = 100 selects the second.
  auto it = std::upper_bound(
      FItems.begin(), FItems.end(), APoint.X,
      [](int32_t AX, const TdxPageViewInfoPtr& AItem) { return AX < AItem->Bounds().Right; });
  if (it != FItems.end() && APoint.X >= (*it)->Bounds().Left) return it->get();
  if (AStrictSearch) return nullptr;
  if (it == FItems.end()) return Last();
  return it->get();
}

// Shifts the row and the outer bounds of its pages but leaves client bounds stale. Callers that
// need those go through the layout manager's MoveRow, which recomputes them.
void TdxPageViewInfoRow::MoveVertically(int32_t ADeltaY) {
  FBounds.Top += ADeltaY;
  FBounds.Bottom += ADeltaY;
  for (const TdxPageViewInfoPtr& item : FItems) {
    TRect bounds = item->Bounds();
    bounds.Top += ADeltaY;
    bounds.Bottom += ADeltaY;
    item->SetBounds(bounds);
  }
}

// Appends the pages without touching either row's bounds, so the caller sets the bounds of the
// receiving row itself.
void TdxPageViewInfoRow::TakePagesFrom(TdxPageViewInfoRow& ASource) {
  for (TdxPageViewInfoPtr& item : ASource.FItems) FItems.push_back(std::move(item));
  // The moved-from pointers are null now and must not stay in the source row.
  ASource.FItems.clear();
}

TdxPageViewInfoRow* TdxPageViewInfoRowCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FItems[static_cast<size_t>(AIndex)].get();
}

// The collection owns the row. The returned pointer survives later additions, because the vector
// holds pointers and growing it does not relocate the rows themselves.
TdxPageViewInfoRow* TdxPageViewInfoRowCollection::Add(const TRect& ABounds) {
  FItems.push_back(std::make_unique<TdxPageViewInfoRow>());
  FItems.back()->SetBounds(ABounds);
  return FItems.back().get();
}

TdxPageViewInfoRow* TdxPageViewInfoRowCollection::GetRowAtPoint(const TPoint& APoint,
                                                                bool AStrictSearch) const {
  if (Empty()) return nullptr;
  // The same search as for pages in a row, on the vertical axis: it needs rows ordered from top to
  // bottom and treats Bottom as exclusive.
  auto it = std::upper_bound(
      FItems.begin(), FItems.end(), APoint.Y,
      [](int32_t AY, const std::unique_ptr<TdxPageViewInfoRow>& ARow) { return AY < ARow->Bounds().Bottom; });
  if (it != FItems.end() && APoint.Y >= (*it)->Bounds().Top) return it->get();
  if (AStrictSearch) return nullptr;
  if (it == FItems.end()) return Last();
  return it->get();
}

// ---- layout manager

std::unique_ptr<TdxPageGeneratorLayoutManager> TdxPageGeneratorLayoutManager::CreateEmptyClone(
    TdxPageViewInfoCollection&) const {
  auto clone = std::make_unique<TdxPageGeneratorLayoutManager>(FHorizontalPageGap);
  CopyGeometryTo(*clone);
  return clone;
}

// Copies measurements only; pages, rows and anchors stay behind.
void TdxPageGeneratorLayoutManager::CopyGeometryTo(TdxPageGeneratorLayoutManager& AClone) const {
  AClone.FScaleFactor = FScaleFactor;
  AClone.FViewPortBounds = FViewPortBounds;
  AClone.FHorizontalPageGap = FHorizontalPageGap;
  AClone.FVerticalPageGap = FVerticalPageGap;
}

// One gap is counted per page. UpdatePageClientBounds later splits it between the two sides, so
// neighbouring pages end up about a full gap apart.
int64_t TdxPageGeneratorLayoutManager::CalculatePageLogicalWidth(const TdxPage& APage) const {
  return int64_t{FHorizontalPageGap} + APage.Bounds().Width();
}

int64_t TdxPageGeneratorLayoutManager::CalculatePageLogicalHeight(const TdxPage& APage) const {
  return int64_t{FVerticalPageGap} + APage.Bounds().Height();
}

// Gap and page are added before scaling, so rounding happens once: gap 10 and width 205 at scale
// 0.5 give 107.5, hence 108 pixels.
int32_t TdxPageGeneratorLayoutManager::CalculatePagePhysicalWidth(const TdxPage& APage) const {
  return CeilScaled(CalculatePageLogicalWidth(APage), FScaleFactor);
}

int32_t TdxPageGeneratorLayoutManager::CalculatePagePhysicalHeight(const TdxPage& APage) const {
  return CeilScaled(CalculatePageLogicalHeight(APage), FScaleFactor);
}

// An exact fit counts: a row of 600 pixels in a viewport of 1000 still takes a page of 400. The
// sum is done in 64 bits so that it cannot overflow.
bool TdxPageGeneratorLayoutManager::CanFitPageToPageRow(const TdxPage& APage,
                                                        const TdxPageViewInfoRow& ARow) const {
  return int64_t{FViewPortBounds.Width()} >=
         int64_t{ARow.Bounds().Width()} + CalculatePagePhysicalWidth(APage);
}

// An empty row has no size and sits at the horizontal centre. AddPage grows it to the right from
// there, and AlignRow then gives it its real left edge.
TRect TdxPageGeneratorLayoutManager::GetInitialRowBounds(int32_t ATop) const {
  const int32_t centre = FViewPortBounds.Width() / 2;
  return {centre, ATop, centre, ATop};
}

int32_t TdxPageGeneratorLayoutManager::CalculateRowLeft(int32_t ARowWidth) const {
  return (FViewPortBounds.Width() - ARowWidth) / 2;
}

// Packs the pages side by side, centres the row in the viewport and centres each page vertically
// in the row. With a viewport of 1000 and two pages of 300, the row starts at 200 and the pages
// span 200 to 500 and 500 to 800.
void TdxPageGeneratorLayoutManager::AlignRow(TdxPageViewInfoRow& ARow) const {
  if (ARow.Empty()) return;
  const int32_t width = ARow.Last()->Bounds().Right - ARow.First()->Bounds().Left;
  // A row wider than the viewport would get a negative left edge; it starts at 0 instead, which
  // keeps its left side reachable.
  const int32_t x = std::max(0, CalculateRowLeft(width));
  const TRect rowBounds = ARow.Bounds();
  int32_t left = x;
  for (int32_t i = 0; i < ARow.Count(); ++i) {
    TdxPageViewInfo& page = *ARow.Items(i);
    const TRect bounds = page.Bounds();
    const int32_t top = rowBounds.Top + (rowBounds.Height() - bounds.Height()) / 2;
    page.SetBounds({left, top, left + bounds.Width(), top + bounds.Height()});
    left += bounds.Width();
  }
  // Client bounds are derived from the outer bounds, so they are refreshed after the pages have
  // moved.
  UpdatePagesClientBounds(ARow);
  ARow.SetBounds({x, rowBounds.Top, x + width, rowBounds.Top + rowBounds.Height()});
}

// Takes the scaled gap off the outer bounds, half on each side. For an odd gap of 5 the left loses
// 2 and the right 3, so the whole gap is used. The gap is rounded down while page extents are
// rounded up, which leaves the spare pixel to the page: width 101 with gap 5 at scale 0.5 gives 53
// - 2 = 51.
void TdxPageGeneratorLayoutManager::UpdatePageClientBounds(TdxPageViewInfo& APageViewInfo) const {
  const int32_t a = ClampToPixels(std::floor(static_cast<double>(FHorizontalPageGap) * FScaleFactor));
  const int32_t b = ClampToPixels(std::floor(static_cast<double>(FVerticalPageGap) * FScaleFactor));
  const TRect& bounds = APageViewInfo.Bounds();
  APageViewInfo.SetClientBounds(
      {bounds.Left + a / 2, bounds.Top + b / 2, bounds.Right + a / 2 - a, bounds.Bottom + b / 2 - b});
}

void TdxPageGeneratorLayoutManager::UpdatePagesClientBounds(const TdxPageViewInfoRow& ARow) const {
  for (int32_t i = 0; i < ARow.Count(); ++i) UpdatePageClientBounds(*ARow.Items(i));
}

void TdxPageGeneratorLayoutManager::MoveRow(TdxPageViewInfoRow& ARow, int32_t ADeltaY) const {
  ARow.MoveVertically(ADeltaY);
  UpdatePagesClientBounds(ARow);
}

// Works in pixels and yields 0 to 1, the page's gap being part of its bounds. A page without
// height gives 0 instead of a division by zero.
float TdxPageGeneratorLayoutManager::CalculatePageVisibleHeightRatio(const TdxPageViewInfo& APageViewInfo,
                                                                     int64_t ATop, int64_t ABottom) const {
  const TRect& bounds = APageViewInfo.Bounds();
  if (bounds.Height() <= 0) return 0.0f;
  return static_cast<float>(Overlap(bounds.Top, bounds.Bottom, ATop, ABottom)) /
         static_cast<float>(bounds.Height());
}

// Turns the visible share of the pixel height into logical units. If 50 of 200 pixels lie in the
// band and the page is 400 high logically, the result is 100.
int64_t TdxPageGeneratorLayoutManager::CalculatePageVisibleLogicalHeight(const TdxPageViewInfo& APageViewInfo,
                                                                         int64_t ATop,
                                                                         int64_t ABottom) const {
  const float ratio = CalculatePageVisibleHeightRatio(APageViewInfo, ATop, ABottom);
  if (ratio <= 0.0f || !APageViewInfo.Page()) return 0;
  return RoundScaled(static_cast<double>(ratio) *
                     static_cast<double>(CalculatePageLogicalHeight(*APageViewInfo.Page())));
}

int64_t TdxPageGeneratorLayoutManager::CalculatePageVisibleLogicalHeight(
    const TdxPageViewInfo& APageViewInfo) const {
  return CalculatePageVisibleLogicalHeight(APageViewInfo, FViewPortBounds.Top, FViewPortBounds.Bottom);
}

int64_t TdxPageGeneratorLayoutManager::CalculatePageVisibleLogicalWidth(
    const TdxPageViewInfo& APageViewInfo) const {
  const TRect& bounds = APageViewInfo.Bounds();
  if (bounds.Width() <= 0 || !APageViewInfo.Page()) return 0;
  // Rows are laid out from x = 0, so the horizontal band is the viewport's width starting at 0,
  // not its Left and Right.
  const int64_t visible = Overlap(bounds.Left, bounds.Right, 0, FViewPortBounds.Width());
  const float ratio = static_cast<float>(visible) / static_cast<float>(bounds.Width());
  if (ratio <= 0.0f) return 0;
  return RoundScaled(static_cast<double>(ratio) *
                     static_cast<double>(CalculatePageLogicalWidth(*APageViewInfo.Page())));
}

// Sums the heights of pages that stand side by side, rather than taking the tallest. Scroll
// heights count page by page throughout, and the running-height strategy depends on that.
int64_t TdxPageGeneratorLayoutManager::CalculatePagesTotalLogicalHeight(
    const TdxPageViewInfoRow& ARow) const {
  int64_t result = 0;
  for (int32_t i = 0; i < ARow.Count(); ++i)
    if (ARow.Items(i)->Page()) result += CalculatePageLogicalHeight(*ARow.Items(i)->Page());
  return result;
}

int64_t TdxPageGeneratorLayoutManager::CalculatePagesTotalVisibleLogicalHeight(
    const TdxPageViewInfoRow& ARow) const {
  int64_t result = 0;
  for (int32_t i = 0; i < ARow.Count(); ++i) result += CalculatePageVisibleLogicalHeight(*ARow.Items(i));
  return result;
}

// ALogicalY is compared with pixel bounds, whereas the result is in logical units.
int64_t TdxPageGeneratorLayoutManager::CalculatePagesTotalLogicalHeightAbove(const TdxPageViewInfoRow& ARow,
                                                                             int32_t ALogicalY) const {
  int64_t result = 0;
  for (int32_t i = 0; i < ARow.Count(); ++i)
    result += CalculatePageVisibleLogicalHeight(*ARow.Items(i), -HalfBand, ALogicalY);
  return result;
}

int64_t TdxPageGeneratorLayoutManager::CalculatePagesTotalLogicalHeightBelow(const TdxPageViewInfoRow& ARow,
                                                                             int32_t ALogicalY) const {
  int64_t result = 0;
  for (int32_t i = 0; i < ARow.Count(); ++i)
    result += CalculatePageVisibleLogicalHeight(*ARow.Items(i), ALogicalY, ALogicalY + HalfBand - 1);
  return result;
}

// ---- generator base

TdxPageViewInfoGeneratorBase::TdxPageViewInfoGeneratorBase(TdxPageGeneratorLayoutManager& ALayoutManager,
                                                           TdxPageViewInfoCollection& APages)
    : FLayoutManager(ALayoutManager), FPages(APages) {
  // CurrentRow and StartNewRow dereference the last row, so the list has to begin with one, even
  // if it is empty. It is also the row that later receives the hidden row's pages.
  FPageRows.Add(FLayoutManager.GetInitialRowBounds(0));
  StartNewInvisibleRow();
}

// While the state is invisible, pages go to a separate row that is in neither FPageRows nor
// FPages, so it can be dropped without a trace.
TdxPageViewInfoRow& TdxPageViewInfoGeneratorBase::CurrentRow() const {
  return IsInvisibleState() ? *FInvisibleRow : *FPageRows.Last();
}

void TdxPageViewInfoGeneratorBase::StartNewInvisibleRow() {
  FInvisibleRow = std::make_unique<TdxPageViewInfoRow>();
  FInvisibleRow->SetBounds(FLayoutManager.GetInitialRowBounds(0));
}

void TdxPageViewInfoGeneratorBase::StartNewRow() {
  // Handlers run before the next row is added, so the finished row is still the last one when they
  // look.
  OnRowFinished.Invoke(this);
  FPageRows.Add(FLayoutManager.GetInitialRowBounds(FPageRows.Last()->Bounds().Bottom));
}

// Answers 0 for fully visible, 1 for partly visible and 2 for out of sight. The hidden row has no
// real position yet, so in the invisible states the anchor decides; afterwards pixels do. With a
// viewport of 0 to 600, a page 200 high is partly visible in a row at 500 and out of sight in a
// row at 600.
int32_t TdxPageViewInfoGeneratorBase::GetPageVisibility(const TdxPage& APage, int32_t APageIndex) const {
  if (FState == TdxPageViewInfoGeneratorState::InvisibleEmptyRow && IsAnchorReached(APage, APageIndex))
    return 0;
  if (IsInvisibleState()) return IsPageAboveViewport(APage, APageIndex) ? 2 : 1;
  const TRect& row = CurrentRow().Bounds();
  const int64_t top = row.Top;
  const int64_t bottom = top + FLayoutManager.CalculatePagePhysicalHeight(APage);
  const TRect& viewPort = FLayoutManager.ViewPortBounds();
  const int64_t visible = Overlap(top, bottom, viewPort.Top, viewPort.Bottom);
  // The second test keeps a page without height from counting as fully visible.
  if (visible == bottom - top && visible > 0) return 0;
  if (visible < 1) return 2;
  return 1;
}

// Appends the page at the right edge of the current row, settles the row's position and updates
// the height totals. The steps depend on the state before the page was added, so callers change
// FState after this call, not before.
void TdxPageViewInfoGeneratorBase::AddPage(TdxPage& APage, int32_t APageIndex) {
  TdxPageViewInfoRow& row = CurrentRow();
  auto pageViewInfo = std::make_shared<TdxPageViewInfo>(&APage);
  pageViewInfo->SetIndex(APageIndex);
  const int32_t width = FLayoutManager.CalculatePagePhysicalWidth(APage);
  const int32_t height = FLayoutManager.CalculatePagePhysicalHeight(APage);
  const TRect rowBounds = row.Bounds();
  pageViewInfo->SetBounds({rowBounds.Right, rowBounds.Top, rowBounds.Right + width, rowBounds.Top + height});
  // The page must be in the row before the moves below, which shift the row's pages together and
  // measure them.
  row.Add(pageViewInfo);
  if (FState == TdxPageViewInfoGeneratorState::PartialVisibleEmptyRow) {
    // The row that straddles the viewport top moves up by the part of it above the viewport.
    FLayoutManager.MoveRow(row, -CalculateEmptyRowTopOffset());
  } else if (FState == TdxPageViewInfoGeneratorState::PartialVisibleRow) {
    OnPartialRowPageAdded(*pageViewInfo);
  }
  FLayoutManager.UpdatePageClientBounds(*pageViewInfo);
  // Read again because the branches above may have moved or enlarged the row since rowBounds was
  // taken.
  TRect grown = row.Bounds();
  grown.Right += width;
  grown.Top = std::min(grown.Top, pageViewInfo->Bounds().Top);
  grown.Bottom = std::max(grown.Bottom, pageViewInfo->Bounds().Bottom);
  row.SetBounds(grown);
  // Visible rows stay centred in the viewport as they grow, also a row that keeps one page.
  if (!IsInvisibleState()) FLayoutManager.AlignRow(row);

  const int64_t logicalHeight = FLayoutManager.CalculatePageLogicalHeight(APage);
  switch (FState) {
    case TdxPageViewInfoGeneratorState::InvisibleEmptyRow:
    case TdxPageViewInfoGeneratorState::InvisibleRow:
      OnInvisiblePageHeight(logicalHeight);
      break;
    case TdxPageViewInfoGeneratorState::PartialVisibleRow:
      FVisibleHeight = FLayoutManager.CalculatePagesTotalVisibleLogicalHeight(row);
      break;
    case TdxPageViewInfoGeneratorState::VisibleRow:
      // Recomputed for the whole row, because aligning after a taller page can shift the earlier
      // pages. If earlier rows count 300 and the row's pages show 200 and 250, the sum is 750.
      FVisibleHeight = FInitialVisibleHeight + FLayoutManager.CalculatePagesTotalVisibleLogicalHeight(row);
      break;
    default:
      FVisibleHeight += std::max<int64_t>(0, FLayoutManager.CalculatePageVisibleLogicalHeight(*pageViewInfo));
      break;
  }
  FTotalHeight += logicalHeight;
  // Hidden pages are held back here and join FPages when their row is promoted, which keeps them
  // from being added twice.
  if (!IsInvisibleState()) FPages.Add(pageViewInfo);
}

// Makes the hidden row the first visible one. The target is still empty at that point, since no
// page has been placed in a visible state before.
void TdxPageViewInfoGeneratorBase::MoveInvisibleRowToPageRows() {
  // AddPage leaves hidden rows unaligned, so this is done before the bounds are taken over.
  FLayoutManager.AlignRow(*FInvisibleRow);
  TdxPageViewInfoRow& target = *FPageRows.First();
  target.SetBounds(FInvisibleRow->Bounds());
  target.TakePagesFrom(*FInvisibleRow);
  // The pages of the straddling row are visible now: they join the view's pages.
  for (int32_t i = 0; i < target.Count(); ++i) FPages.Add(target.ItemPtr(i));
  StartNewInvisibleRow();
}

bool TdxPageViewInfoGeneratorBase::ProcessPage(TdxPage& APage, int32_t APageIndex) {
  // Each state answers true when it changed state and wants the same page again; there are at
  // most a handful of such hand-overs per page, the bound only guards against a faulty state.
  for (int32_t step = 0; step < 16 && ProcessPageInState(APage, APageIndex); ++step) {
  }
  // The page that turns out to lie below the viewport already gets false here. Pages may still be
  // passed afterwards; they then add to the total height and nothing else.
  return FState != TdxPageViewInfoGeneratorState::VisiblePagesGenerationComplete;
}

bool TdxPageViewInfoGeneratorBase::ProcessPageInState(TdxPage& APage, int32_t APageIndex) {
  using S = TdxPageViewInfoGeneratorState;
  switch (FState) {
    case S::InvisibleEmptyRow: {
      const int32_t visibility = GetPageVisibility(APage, APageIndex);
      if (visibility == 1) {
        FState = S::PartialVisibleEmptyRow;
        return true;
      }
      if (visibility == 2) {
        AddPage(APage, APageIndex);
        FState = S::InvisibleRow;
        return false;
      }
      // The viewport starts exactly at the top of this page, so it opens a visible row and no row
      // straddles the edge.
      FState = S::VisibleEmptyRow;
      return true;
    }
    case S::InvisibleRow: {
      const bool fits = FLayoutManager.CanFitPageToPageRow(APage, *FInvisibleRow);
      // The anchor lies exactly at this page. If it fits, it shares a row with pages counted as
      // above the viewport, so that row straddles the edge. If it does not fit, the hidden row is
      // entirely out of sight and is discarded.
      if (IsAnchorReached(APage, APageIndex)) {
        if (fits) return FinishInvisibleRow(APage, APageIndex);
        StartNewInvisibleRow();
        FState = S::VisibleEmptyRow;
        return true;
      }
      // The hidden row is full and no part of it reaches the viewport, so it is dropped and the
      // same page starts the next one.
      if (!fits) {
        StartNewInvisibleRow();
        FState = S::InvisibleEmptyRow;
        return true;
      }
      const int32_t visibility = GetPageVisibility(APage, APageIndex);
      if (visibility == 1) return FinishInvisibleRow(APage, APageIndex);
      if (visibility == 2) {
        AddPage(APage, APageIndex);
        return false;
      }
      // In this state GetPageVisibility yields 1 or 2, because 0 is reserved for an empty hidden
      // row or for visible states.
      throw platform::OutOfRangeException(u"Range check error");
    }
    case S::PartialVisibleEmptyRow:
      // The first page of a row is added without a fit test, so a page wider than the viewport
      // gets a row of its own instead of being retried endlessly.
      AddPage(APage, APageIndex);
      FState = S::PartialVisibleRow;
      return false;
    case S::PartialVisibleRow:
      if (FLayoutManager.CanFitPageToPageRow(APage, CurrentRow())) {
        AddPage(APage, APageIndex);
        return false;
      }
      StartNewRow();
      FState = S::VisibleEmptyRow;
      return true;
    case S::VisibleEmptyRow: {
      // The new row starts at or below the viewport bottom. It is removed while still empty, and
      // the retry counts the page in the total height.
      if (GetPageVisibility(APage, APageIndex) == 2) {
        FPageRows.DeleteLast();
        FState = S::VisiblePagesGenerationComplete;
        return true;
      }
      // Height shown by the rows above. It becomes the base on which AddPage recomputes this row
      // as further pages join it.
      const int64_t remembered = FVisibleHeight;
      AddPage(APage, APageIndex);
      FState = S::VisibleRow;
      FInitialVisibleHeight = remembered;
      return false;
    }
    case S::VisibleRow:
      if (FLayoutManager.CanFitPageToPageRow(APage, CurrentRow())) {
        if (GetPageVisibility(APage, APageIndex) != 2) AddPage(APage, APageIndex);
        return false;
      }
      StartNewRow();
      FState = S::VisibleEmptyRow;
      return true;
    case S::VisiblePagesGenerationComplete:
      FTotalHeight += FLayoutManager.CalculatePageLogicalHeight(APage);
      return false;
  }
  return false;
}

// Lets the caller stop early without changing state. It answers false when the current row already
// reaches the viewport bottom and the page would need a new row, which would be out of sight.
bool TdxPageViewInfoGeneratorBase::PreProcessPage(const TdxPage& APage, int32_t) const {
  if (FState != TdxPageViewInfoGeneratorState::PartialVisibleRow &&
      FState != TdxPageViewInfoGeneratorState::VisibleRow)
    return true;
  const TdxPageViewInfoRow& row = CurrentRow();
  return !(row.Bounds().Bottom >= FLayoutManager.ViewPortBounds().Bottom &&
           !FLayoutManager.CanFitPageToPageRow(APage, row));
}

// ---- running height

bool TdxPageViewInfoGeneratorRunningHeight::IsAnchorReached(const TdxPage&, int32_t) const {
  return FRunningHeight == FAnchor.TopInvisibleHeight;
}

// A page that ends exactly at the anchor is still above. With a running height of 500 and a page
// of 300, an anchor of 800 leaves it above and an anchor of 700 makes it straddle.
bool TdxPageViewInfoGeneratorRunningHeight::IsPageAboveViewport(const TdxPage& APage, int32_t) const {
  return FRunningHeight + FLayoutManager.CalculatePageLogicalHeight(APage) <= FAnchor.TopInvisibleHeight;
}

// The part of the row's first page that is scrolled out, in pixels: anchor 700, running height 500
// and scale 0.5 give 100.
int32_t TdxPageViewInfoGeneratorRunningHeight::CalculateEmptyRowTopOffset() const {
  return ClampToPixels(static_cast<double>(RoundScaled(
      static_cast<double>(FAnchor.TopInvisibleHeight - FRunningHeight) * FLayoutManager.ScaleFactor())));
}

// Finds how far down the row the viewport top lies. The scrolled height is a sum over the pages of
// the row, so the offset is the y at which the parts above it add up to that sum. Two pages 300
// pixels high with 200 expected give 100, not 200. FRunningHeight must be the height before this
// row.
int32_t TdxPageViewInfoGeneratorRunningHeight::CalculatePartialRowTopOffset() const {
  const TdxPageViewInfoRow& row = CurrentRow();
  const int64_t expected =
      CeilScaled(FAnchor.TopInvisibleHeight - FRunningHeight, FLayoutManager.ScaleFactor());
  const int32_t top = row.Bounds().Top;
  auto coveredAbove = [&](int32_t AY) {
    int64_t sum = 0;
    for (int32_t i = 0; i < row.Count(); ++i) {
      const TRect& bounds = row.Items(i)->Bounds();
      sum += std::max<int64_t>(0, std::min<int64_t>(int64_t{top} + AY, bounds.Bottom) - bounds.Top);
    }
    return sum;
  };
  // The covered height grows with y: the first y that covers the expected height.
  int32_t low = 1;
  // The result lies between 1 and the row height; if the pages cannot cover the expected height,
  // the search ends at the row height.
  int32_t high = std::max(1, row.Bounds().Height());
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (coveredAbove(middle) < expected)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Centres the new page on the row and extends the row at both ends if the page is taller: a row of
// 0 to 200 with a page of 300 becomes -50 to 250. The centre stays put, so the earlier pages need
// no move of their own.
void TdxPageViewInfoGeneratorRunningHeight::OnPartialRowPageAdded(TdxPageViewInfo& APageViewInfo) {
  TdxPageViewInfoRow& row = CurrentRow();
  TRect rowBounds = row.Bounds();
  TRect page = APageViewInfo.Bounds();
  const int32_t height = page.Height();
  page.Top = rowBounds.Top + (rowBounds.Height() - height) / 2;
  page.Bottom = page.Top + height;
  APageViewInfo.SetBounds(page);
  if (page.Top < rowBounds.Top) {
    rowBounds.Top = page.Top;
    row.SetBounds(rowBounds);
  }
  if (page.Bottom > rowBounds.Bottom) {
    rowBounds.Bottom = page.Bottom;
    row.SetBounds(rowBounds);
  }
  // Needs the enlarged bounds and the new page in the row. Another page spreads the scrolled
  // height over more pages, so the offset changes and the whole row is moved again.
  const int32_t offset = CalculatePartialRowTopOffset();
  FLayoutManager.MoveRow(row, FLayoutManager.ViewPortBounds().Top - offset - row.Bounds().Top);
}

// A provisional place. FinishInvisibleRow runs when the pending page fits, so the retry adds that
// page and OnPartialRowPageAdded sets the final position.
void TdxPageViewInfoGeneratorRunningHeight::PlaceRowAboveViewport(TdxPageViewInfoRow& ARow) {
  FLayoutManager.MoveRow(ARow, -ARow.Bounds().Height());
}

bool TdxPageViewInfoGeneratorRunningHeight::FinishInvisibleRow(TdxPage&, int32_t) {
  FLayoutManager.AlignRow(*FInvisibleRow);
  // Brings the running height back to the start of the row, from where the partial offset is
  // measured. It has to happen before the move below, which empties the hidden row.
  FRunningHeight -= FLayoutManager.CalculatePagesTotalLogicalHeight(*FInvisibleRow);
  MoveInvisibleRowToPageRows();
  FState = TdxPageViewInfoGeneratorState::PartialVisibleRow;
  PlaceRowAboveViewport(*FPageRows.First());
  // The pending page has not been added yet; true sends it through again in the new state.
  return true;
}

// ---- first page offset

int32_t TdxPageViewInfoGeneratorFirstPageOffset::CalculateEmptyRowTopOffset() const {
  return CeilScaled(FAnchor.VerticalOffset, FLayoutManager.ScaleFactor());
}

void TdxPageViewInfoGeneratorFirstPageOffset::PlaceRowAboveViewport(TdxPageViewInfoRow& ARow) {
  if (ARow.Empty()) return;
  // The anchor page's top lies its vertical offset above the viewport top.
  const int32_t a = CeilScaled(FAnchor.VerticalOffset, FLayoutManager.ScaleFactor());
  // The last page is the anchor page, because FinishInvisibleRow adds it just before. An offset of
  // 400 at scale 0.5 puts its top 200 pixels above the viewport top.
  FLayoutManager.MoveRow(ARow, FLayoutManager.ViewPortBounds().Top - a - ARow.Last()->Bounds().Top);
  // The pages entered the row while it was hidden, when AddPage does not measure visible height,
  // so it is measured here once the row is in place.
  FVisibleHeight = FLayoutManager.CalculatePagesTotalVisibleLogicalHeight(ARow);
}

bool TdxPageViewInfoGeneratorFirstPageOffset::FinishInvisibleRow(TdxPage& APage, int32_t APageIndex) {
  // Added while the state is still InvisibleRow, so the page lands in the hidden row and reaches
  // FPages with the others in the next step. It is thereby consumed, and the method returns false,
  // unlike the running-height strategy.
  AddPage(APage, APageIndex);
  MoveInvisibleRowToPageRows();
  FState = TdxPageViewInfoGeneratorState::PartialVisibleRow;
  PlaceRowAboveViewport(*FPageRows.First());
  return false;
}

// ---- the view's generator

TdxPageViewInfoGenerator::TdxPageViewInfoGenerator(TdxPageViewInfoCollection& APages,
                                                   const TdxPageCollection* ALayoutPages,
                                                   int32_t AInitialPageGap)
    : TdxPageGeneratorLayoutManager(AInitialPageGap), FPages(APages), FLayoutPages(ALayoutPages) {}

// The clone reads the same layout pages but fills the given collection. It gets neither generator
// nor anchors, so without a Reset its first ProcessPage starts a running-height layout.
std::unique_ptr<TdxPageGeneratorLayoutManager> TdxPageViewInfoGenerator::CreateEmptyClone(
    TdxPageViewInfoCollection& APages) const {
  auto clone = std::make_unique<TdxPageViewInfoGenerator>(APages, FLayoutPages, HorizontalPageGap());
  CopyGeometryTo(*clone);
  return clone;
}

void TdxPageViewInfoGenerator::Reset(TdxPageGenerationStrategyType AStrategy, const TRect& AViewPortBounds,
                                     float AScaleFactor) {
  // The anchor of the new strategy is taken from the picture the old one shows, so switching
  // keeps the same pages at the same place.
  if (AStrategy == TdxPageGenerationStrategyType::FirstPageOffset) {
    if (FActiveGenerator && FActiveGenerator->IsRunningHeight()) UpdateFirstPageOffsetAnchor();
  } else if (FActiveGenerator && !FActiveGenerator->IsRunningHeight()) {
    UpdateRunningHeightAnchor();
  }
  // Comes after the anchor updates, which read the old viewport and scale, and before the new
  // generator, whose constructor asks for row bounds based on the viewport width.
  SetViewPortBounds(AViewPortBounds);
  SetScaleFactor(AScaleFactor);
  if (AStrategy == TdxPageGenerationStrategyType::FirstPageOffset) {
    FFirstPageOffsetGenerator =
        std::make_unique<TdxPageViewInfoGeneratorFirstPageOffset>(*this, FPages, FFirstPageOffsetAnchor);
    FActiveGenerator = FFirstPageOffsetGenerator.get();
  } else {
    FRunningHeightGenerator =
        std::make_unique<TdxPageViewInfoGeneratorRunningHeight>(*this, FPages, FRunningHeightAnchor);
    FActiveGenerator = FRunningHeightGenerator.get();
  }
}

bool TdxPageViewInfoGenerator::ProcessPage(TdxPage& APage, int32_t APageIndex) {
  if (!FActiveGenerator) Reset(TdxPageGenerationStrategyType::RunningHeight, ViewPortBounds(), ScaleFactor());
  const bool result = FActiveGenerator->ProcessPage(APage, APageIndex);
  // Keeps the scroll height in step with the rows while the page-offset strategy is still placing
  // pages.
  if (result && !FActiveGenerator->IsRunningHeight()) UpdateRunningHeightAnchor();
  return result;
}

bool TdxPageViewInfoGenerator::PreProcessPage(const TdxPage& APage, int32_t APageIndex) const {
  return !FActiveGenerator || FActiveGenerator->PreProcessPage(APage, APageIndex);
}

// Converts the displayed position to a scroll height: the parts of the first row above the
// viewport plus the full height of the pages before that row. Three pages of 1000 before it and
// 250 cut off give 3250.
void TdxPageViewInfoGenerator::UpdateRunningHeightAnchor() {
  if (!FFirstPageOffsetGenerator) return;
  const TdxPageViewInfoRow* row = FFirstPageOffsetGenerator->PageRows().First();
  if (!row || row->Empty()) return;
  const TdxPageViewInfo& first = *row->First();
  int64_t height = CalculatePagesTotalLogicalHeightAbove(*row, ViewPortBounds().Top);
  if (FLayoutPages) {
    // The page's index may exceed the number of layout pages, so the smaller of the two limits the
    // loop.
    const int32_t count = std::min(first.Index(), FLayoutPages->Count());
    for (int32_t i = 0; i < count; ++i) height += CalculatePageLogicalHeight(*FLayoutPages->Items(i));
  }
  FRunningHeightAnchor.TopInvisibleHeight = height;
}

// Picks the first page of the top row that reaches below the viewport top. The band runs on far
// past the viewport bottom, so a page taller than the viewport is not cut there: height 1000 with
// 600 below the top gives an offset of 400. If no page qualifies, the previous anchor stays.
void TdxPageViewInfoGenerator::UpdateFirstPageOffsetAnchor() {
  if (!FRunningHeightGenerator) return;
  const TdxPageViewInfoRow* row = FRunningHeightGenerator->PageRows().First();
  if (!row) return;
  for (int32_t i = 0; i < row->Count(); ++i) {
    const TdxPageViewInfo& pageViewInfo = *row->Items(i);
    const int64_t visible = CalculatePageVisibleLogicalHeight(pageViewInfo, ViewPortBounds().Top,
                                                              ViewPortBounds().Top + HalfBand);
    if (visible > 0 && pageViewInfo.Page()) {
      FFirstPageOffsetAnchor.PageIndex = pageViewInfo.Index();
      FFirstPageOffsetAnchor.VerticalOffset = CalculatePageLogicalHeight(*pageViewInfo.Page()) - visible;
      return;
    }
  }
}

void TdxPageViewInfoGenerator::CalculateWidthParameters() {
  // -1 marks that no single-page row was found. Both widths then become 100, so their difference
  // is 0 and the left invisible width is clamped to 0. With a total of 1200 and 800 visible, that
  // width may range from 0 to 400.
  int64_t total = -1;
  int64_t visible = -1;
  if (FActiveGenerator) {
    const TdxPageViewInfoRowCollection& rows = FActiveGenerator->PageRows();
    for (int32_t i = 0; i < rows.Count(); ++i) {
      const TdxPageViewInfoRow& row = *rows.Items(i);
      if (row.Count() != 1 || !row.First()->Page()) continue;
      total = std::max(total, CalculatePageLogicalTotalWidth(*row.First()->Page()));
      visible = std::max(visible, CalculatePageVisibleLogicalWidth(*row.First()));
    }
  }
  // Rows of two or more pages never scroll horizontally.
  FTotalWidth = total < 0 ? 100 : total;
  FVisibleWidth = visible < 0 ? 100 : visible;
  // A zoom or a resize that lets the page fit leaves nothing to its left out of sight.
  FLeftInvisibleWidth =
      std::clamp<int64_t>(FLeftInvisibleWidth, 0, std::max<int64_t>(0, FTotalWidth - FVisibleWidth));
}

TdxPageViewInfoRow* TdxPageViewInfoGenerator::GetPageRowAtPoint(const TPoint& APoint,
                                                                bool AStrictSearch) const {
  // There is no generator before the first Reset or ProcessPage, and then no row can be hit.
  return FActiveGenerator ? FActiveGenerator->PageRows().GetRowAtPoint(APoint, AStrictSearch) : nullptr;
}
