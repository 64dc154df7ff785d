/*
 * Lays the document out as one narrow strip for the draft view. The formatting controller creates
 * the page, page-area, column and row controllers, each later one built on an earlier one. The
 * column classes reduce a section to its first column, and the page controller cuts each finished
 * page down to the height of its rows.
 */
#include "richedit/view/DraftViewControllers.h"

#include <algorithm>

#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/SimplePageBoundsCalculator.h"

// If the section's columns span 0 to 280, 310 to 590 and 620 to 900, only 0 to 280 is kept, at the
// full height of the area. With no columns at all the whole area serves as the column.
TdxRectList TdxDraftViewColumnsBoundsCalculator::Calculate(const TdxSection& ASection,
                                                           const TRect& ABounds) const {
  TdxRectList result = TdxColumnsBoundsCalculator::Calculate(ASection, ABounds);
  if (result.empty()) {
    result.push_back(ABounds);
    return result;
  }
  TRect first = result.front();
  first.Top = ABounds.Top;
  first.Bottom = ABounds.Bottom;
  result.clear();
  result.push_back(first);
  return result;
}

// The index is ignored: every further column gets the same rectangle as the first.
TRect TdxDraftViewColumnController::CalculateColumnBoundsCore(int32_t) const {
  const TdxRectList& bounds = ColumnsBounds();
  return bounds.empty() ? TRect{} : bounds.front();
}

std::unique_ptr<TdxColumnsBoundsCalculator> TdxDraftViewColumnController::CreateColumnBoundsCalculator()
    const {
  return std::make_unique<TdxDraftViewColumnsBoundsCalculator>(
      PageAreaController()->PageController()->DocumentModel()->ToDocumentLayoutUnitConverter());
}

TdxDraftViewPageController::TdxDraftViewPageController(TdxDocumentLayout* ADocumentLayout)
    : TdxPageController(ADocumentLayout) {
  // Called from this constructor because virtual calls made while the base is being constructed
  // would not reach the overrides of this class.
  Initialize();
}

std::unique_ptr<TdxPageBoundsCalculator> TdxDraftViewPageController::CreatePageBoundsCalculator() {
  return std::make_unique<TdxDraftPageBoundsCalculator>(DocumentModel()->ToDocumentLayoutUnitConverter());
}

int32_t TdxDraftViewPageController::CalculateColumnBottom(const TdxColumn& AColumn) {
  int32_t bottom = 0;
  const TdxRowCollection& rows = AColumn.Rows();
  if (rows.Count() > 0) bottom = std::max(bottom, rows[rows.Count() - 1]->Bounds().Bottom);
  return bottom;
}

// Only the last area is measured, and its lowest row bottom is used as a height, which fits areas
// that start at the origin. With the page top at 0 and a last row ending at 400, the page and its
// client bounds end at 400. A page whose columns have no rows shrinks to height 0.
void TdxDraftViewPageController::FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded) {
  if (APage && !APage->Areas().Empty()) {
    TdxPageArea* area = APage->Areas().Last();
    int32_t h = 0;
    for (int32_t i = 0; i < area->Columns().Count(); ++i)
      h = std::max(h, CalculateColumnBottom(*area->Columns()[i]));
    TRect bounds = APage->Bounds();
    bounds.Bottom = bounds.Top + h;
    APage->SetBounds(bounds);
    TRect client = APage->ClientBounds();
    client.Bottom = client.Top + h;
    APage->SetClientBounds(client);
    TRect areaBounds = area->Bounds();
    // The area may grow to hold its rows but never shrinks: 900 high with content to 400 stays
    // 900.
    areaBounds.Bottom = areaBounds.Top + std::max(h, areaBounds.Height());
    area->SetBounds(areaBounds);
  }
  // Comes last so that the base class works with the shortened bounds.
  TdxPageController::FinalizePagePrimaryFormatting(APage, ADocumentEnded);
}

TdxDraftViewDocumentFormattingController::TdxDraftViewDocumentFormattingController(
    TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable)
    : TdxDocumentFormattingController(ADocumentLayout, APieceTable) {
  Initialize();
}

std::unique_ptr<TdxPageController> TdxDraftViewDocumentFormattingController::CreatePageController() {
  return std::make_unique<TdxDraftViewPageController>(DocumentLayout());
}

std::unique_ptr<TdxPageAreaController> TdxDraftViewDocumentFormattingController::CreatePageAreaController() {
  return std::make_unique<TdxPrintLayoutViewPageAreaController>(PageController());
}

TdxRefPtr<TdxColumnController> TdxDraftViewDocumentFormattingController::CreateColumnController() {
  return TdxRefPtr<TdxDraftViewColumnController>::Make(PageAreaController());
}

std::unique_ptr<TdxRowsController> TdxDraftViewDocumentFormattingController::CreateRowController() {
  return std::make_unique<TdxRowsController>(PieceTable(), ColumnController(), false);
}
