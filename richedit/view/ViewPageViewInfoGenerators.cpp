/*
 * Arranges pages in rows for three kinds of view and measures them for scrolling. The generators
 * override the base's placement just where their view differs: the print layout limits and aligns
 * its rows, while the simple view adjusts the scroll step and the page width. CreateEmptyClone
 * makes a generator of the same kind that works on another page collection.
 */
#include "richedit/view/ViewPageViewInfoGenerators.h"

#include <algorithm>
#include <climits>

#include "platform/core/Math.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"

std::unique_ptr<TdxPageGeneratorLayoutManager> TdxPrintLayoutViewPageViewInfoGenerator::CreateEmptyClone(
    TdxPageViewInfoCollection& APages) const {
  auto clone =
      std::make_unique<TdxPrintLayoutViewPageViewInfoGenerator>(APages, LayoutPages(), HorizontalPageGap());
  // CopyGeometryTo is called on the base's behalf; the alignment and the page limit belong to this
  // class, and without the two lines below the clone would go back to centred rows with no limit.
  CopyGeometryTo(*clone);
  clone->FPageHorizontalAlignment = FPageHorizontalAlignment;
  clone->FMaxHorizontalPageCount = FMaxHorizontalPageCount;
  return clone;
}

std::unique_ptr<TdxPageGeneratorLayoutManager> TdxDraftViewPageViewInfoGenerator::CreateEmptyClone(
    TdxPageViewInfoCollection& APages) const {
  auto clone = std::make_unique<TdxDraftViewPageViewInfoGenerator>(APages, LayoutPages());
  CopyGeometryTo(*clone);
  return clone;
}

std::unique_ptr<TdxPageGeneratorLayoutManager> TdxSimpleViewPageViewInfoGenerator::CreateEmptyClone(
    TdxPageViewInfoCollection& APages) const {
  auto clone = std::make_unique<TdxSimpleViewPageViewInfoGenerator>(APages, LayoutPages(), FWordWrap);
  CopyGeometryTo(*clone);
  return clone;
}

// The limit counts pages already in the row: with a limit of 2, a row of 2 refuses a third however
// wide the viewport is. Below the limit the base decides.
bool TdxPrintLayoutViewPageViewInfoGenerator::CanFitPageToPageRow(const TdxPage& APage,
                                                                  const TdxPageViewInfoRow& ARow) const {
  if (FMaxHorizontalPageCount > 0 && ARow.Count() >= FMaxHorizontalPageCount) return false;
  return TdxPageViewInfoGenerator::CanFitPageToPageRow(APage, ARow);
}

// A viewport of 1000 and a row of 600 give 0, 400 or 200 for left, right and centre.
int32_t TdxPrintLayoutViewPageViewInfoGenerator::CalculateRowLeft(int32_t ARowWidth) const {
  const int32_t viewWidth = ViewPortBounds().Width();
  switch (FPageHorizontalAlignment) {
    case TAlignment::taLeftJustify:
      return 0;
    case TAlignment::taRightJustify:
      return viewWidth - ARowWidth;
    case TAlignment::taCenter:
    default:
      return (viewWidth - ARowWidth) / 2;
  }
}

// A row without pages has no width, so a centred one starts at half the viewport.
TRect TdxPrintLayoutViewPageViewInfoGenerator::GetInitialRowBounds(int32_t ATop) const {
  const int32_t left = CalculateRowLeft(0);
  return {left, ATop, left, ATop};
}

// A height of 600 at zoom 0.5 gives 1200 layout units. A scale factor of zero or less counts as 1,
// which keeps the division defined.
int64_t TdxSimpleViewPageViewInfoGenerator::GetVerticalScrollBarLargeChange() const {
  const double zoom = ScaleFactor() > 0 ? ScaleFactor() : 1.0f;
  return std::max<int64_t>(VisibleHeight(), platform::RoundHalfEven(ViewPortBounds().Height() / zoom));
}

int32_t TdxSimpleViewPageViewInfoGenerator::CalculateMaxRowRight(const TdxPage& APage) {
  int32_t result = INT32_MIN;
  for (int32_t a = 0; a < APage.Areas().Count(); ++a) {
    const TdxPageArea& area = *APage.Areas()[a];
    if (area.Columns().Count() == 0) continue;
    const TdxRowCollection& rows = area.Columns()[0]->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      const TdxBox* last = rows[r]->Boxes().Last();
      if (last) result = std::max(result, last->Bounds().Right);
    }
  }
  return result;
}

int64_t TdxSimpleViewPageViewInfoGenerator::CalculatePageLogicalTotalWidth(const TdxPage& APage) const {
  const int64_t width = TdxPageViewInfoGenerator::CalculatePageLogicalTotalWidth(APage);
  if (!FWordWrap || FWordWrap()) return width;
  // INT32_MIN from a page without boxes loses to the base width here, so it needs no test.
  return std::max<int64_t>(width, CalculateMaxRowRight(APage));
}
