/*
 * Formats a document into single-column pages whose width follows the control and whose height
 * shrinks to the text. The formatting controller creates the page, area, column and rows
 * controllers, each built on the one before. A new control width goes through it to the page
 * controller, whose size feeds the bounds calculator, and formatting then starts over. The view
 * pointer travels from the formatting controller through the rows controller to the horizontal
 * position controller, which asks it whether to wrap words.
 */
#include "richedit/view/SimpleViewControllers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/SimplePageBoundsCalculator.h"
#include "richedit/view/ViewPageViewInfoGenerators.h"

// The section's own column settings are ignored: the list holds exactly one rectangle, the full
// bounds.
TdxRectList TdxSimpleViewColumnsBoundsCalculator::Calculate(const TdxSection&, const TRect& ABounds) const {
  TdxRectList result;
  result.push_back(ABounds);
  return result;
}

// The column index does not matter, since there is one rectangle to give; with no bounds
// calculated the result is an empty rectangle.
TRect TdxSimpleViewColumnController::CalculateColumnBoundsCore(int32_t) const {
  const TdxRectList& bounds = ColumnsBounds();
  return bounds.empty() ? TRect{} : bounds.front();
}

std::unique_ptr<TdxColumnsBoundsCalculator> TdxSimpleViewColumnController::CreateColumnBoundsCalculator()
    const {
  return std::make_unique<TdxSimpleViewColumnsBoundsCalculator>(
      PageAreaController()->PageController()->DocumentModel()->ToDocumentLayoutUnitConverter());
}

TdxSimpleViewPageController::TdxSimpleViewPageController(TdxDocumentLayout* ADocumentLayout)
    : TdxPageController(ADocumentLayout) {
  // CreatePageBoundsCalculator reads FPageSize, so the size has to be set before Initialize.
  ResetVirtualPageSize();
  Initialize();
}

// Overwrites the width as well as the height, so a width that should last must be set after this
// call. FMinPageWidth goes back to the default width too.
void TdxSimpleViewPageController::ResetVirtualPageSize() {
  const auto* converter = DocumentModel()->LayoutUnitConverter();
  FPageSize.cy = converter->DocumentsToLayoutUnits(VirtualPageHeightInDocuments);
  FPageSize.cx = converter->DocumentsToLayoutUnits(DefaultVirtualPageWidthInDocuments);
  FMinPageWidth = FPageSize.cx;
}

std::unique_ptr<TdxPageBoundsCalculator> TdxSimpleViewPageController::CreatePageBoundsCalculator() {
  // The calculator keeps its own copy of FPageSize; a later change of the size does not reach a
  // calculator already made.
  return std::make_unique<TdxSimplePageBoundsCalculator>(DocumentModel()->ToDocumentLayoutUnitConverter(),
                                                         FPageSize);
}

namespace {

// Reads the last row only; a column without rows, or one whose last row ends above 0, counts as 0.
int32_t ColumnBottom(const TdxColumn& AColumn) {
  const TdxRowCollection& rows = AColumn.Rows();
  return rows.Count() > 0 ? std::max(0, rows[rows.Count() - 1]->Bounds().Bottom) : 0;
}

}  // namespace

// Cuts the page to the bottom of its text but lets the area and column only grow. With a height of
// 1000 throughout and text ending at 300, the page becomes 300 high while area and column stay at
// 1000; text ending at 1200 makes all three 1200. A last area with no rows leaves a page of height
// 0. The base runs last and so sees the final bounds.
void TdxSimpleViewPageController::FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded) {
  if (APage && !APage->Areas().Empty()) {
    TdxPageArea* area = APage->Areas().Last();
    TdxColumn* column = area->Columns().Count() > 0 ? area->Columns()[0] : nullptr;
    const int32_t h = column ? ColumnBottom(*column) : 0;
    TRect bounds = APage->Bounds();
    bounds.Bottom = bounds.Top + h;
    APage->SetBounds(bounds);
    APage->SetClientBounds(TRect{0, 0, bounds.Width(), h});
    TRect areaBounds = area->Bounds();
    areaBounds.Bottom = areaBounds.Top + std::max(h, areaBounds.Height());
    area->SetBounds(areaBounds);
    if (column) {
      TRect columnBounds = column->Bounds();
      columnBounds.Bottom = columnBounds.Top + std::max(h, columnBounds.Height());
      column->SetBounds(columnBounds);
    }
  }
  TdxPageController::FinalizePagePrimaryFormatting(APage, ADocumentEnded);
}

// Takes the widest page; with no pages the result is INT32_MIN, which a caller must not use as a
// coordinate.
int32_t TdxSimpleViewPageController::CalculateMaxRowRight() const {
  int32_t result = INT32_MIN;
  const TdxPageCollection& pages = Pages();
  for (int32_t p = 0; p < pages.Count(); ++p)
    result = std::max(result, TdxSimpleViewPageViewInfoGenerator::CalculateMaxRowRight(*pages[p]));
  return result;
}

TdxSimpleViewCurrentHorizontalPositionController::TdxSimpleViewCurrentHorizontalPositionController(
    TdxRowsController* ARowsController, int32_t APosition, const TdxSimpleView* AView)
    : TdxCurrentHorizontalPositionController(ARowsController, APosition), FView(AView) {}

// Asked afresh each time instead of being stored, so the view's current setting counts. Without a
// view, words wrap.
bool TdxSimpleViewCurrentHorizontalPositionController::WordWrap() const {
  return !FView || FView->InternalWordWrap();
}

bool TdxSimpleViewCurrentHorizontalPositionController::CanFitBoxToCurrentRow(const TSize& ABoxSize) {
  // Without wrapping, width never ends a row, so every box is said to fit.
  if (!WordWrap()) return true;
  return TdxCurrentHorizontalPositionController::CanFitBoxToCurrentRow(ABoxSize);
}

int32_t TdxSimpleViewCurrentHorizontalPositionController::GetMaxBoxWidth() {
  // The room left up to MaxBoxWidth: at position 200 it is MaxBoxWidth - 200. A negative position
  // counts as 0, which also keeps the subtraction from overflowing, and the result is at least 1.
  if (!WordWrap()) return std::max(1, MaxBoxWidth - std::max(0, FCurrentHorizontalPosition));
  return TdxCurrentHorizontalPositionController::GetMaxBoxWidth();
}

TdxSimpleViewRowsController::TdxSimpleViewRowsController(TdxPieceTable* APieceTable,
                                                         TdxCustomColumnController* AColumnController,
                                                         bool AMatchHorizontalTableIndentsToTextEdge,
                                                         const TdxSimpleView* AView)
    : TdxRowsController(APieceTable, AColumnController, AMatchHorizontalTableIndentsToTextEdge),
      FView(AView) {
  // The base made its own position and tables controllers before this class existed.
  RecreateHorizontalPositionController();
  // FView is already set here, and virtual calls now reach this class's factories, so the replaced
  // controllers know the view.
  InitializeTablesController();
}

std::unique_ptr<TdxTablesController> TdxSimpleViewRowsController::CreateTablesController() {
  // The page controller is found through the column and area controllers; if either is missing,
  // the tables controller gets nullptr for it.
  TdxPageAreaController* areas = ColumnController() ? ColumnController()->PageAreaController() : nullptr;
  return std::make_unique<TdxSimpleViewTablesController>(areas ? areas->PageController() : nullptr, this);
}

std::unique_ptr<TdxFloatingObjectSizeAndPositionController>
TdxSimpleViewRowsController::CreateFloatingObjectSizeAndPositionController() {
  return std::make_unique<TdxSimpleViewFloatingObjectSizeAndPositionController>(this);
}

void TdxSimpleViewBoxHitTestCalculator::ProcessColumnCollection(TdxColumnCollection* ACollection) {
  HitTestCollection(ACollection, false, IsStrict(TdxHitTestAccuracyFlags::ExactColumn));
}

std::unique_ptr<TdxBoxHitTestCalculator> TdxSimpleViewPageController::CreateHitTestCalculator(
    const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) {
  return std::make_unique<TdxSimpleViewBoxHitTestCalculator>(ARequest, AResult);
}

TdxRichEditLineNumberingRestart TdxSimpleViewRowsController::GetEffectiveLineNumberingRestartType(
    TdxSection* ASection) const {
  const TdxRichEditLineNumberingRestart restart =
      TdxRowsController::GetEffectiveLineNumberingRestartType(ASection);
  // Pages here are virtual strips sized by the control, so numbering that would restart on each
  // page restarts with the section instead; other restart types pass unchanged.
  return restart == TdxRichEditLineNumberingRestart::NewPage ? TdxRichEditLineNumberingRestart::NewSection
                                                             : restart;
}

std::unique_ptr<TdxCurrentHorizontalPositionController>
TdxSimpleViewRowsController::CreateCurrentHorizontalPositionController() {
  return std::make_unique<TdxSimpleViewCurrentHorizontalPositionController>(this, 0, FView);
}

// Passes FView just as the overload starting at 0 does; leaving it out would turn word wrap on for
// the new controller.
std::unique_ptr<TdxCurrentHorizontalPositionController>
TdxSimpleViewRowsController::CreateCurrentHorizontalPositionController(int32_t APosition) {
  return std::make_unique<TdxSimpleViewCurrentHorizontalPositionController>(this, APosition, FView);
}

TdxSimpleViewDocumentFormattingController::TdxSimpleViewDocumentFormattingController(
    TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable, const TdxSimpleView* AView)
    : TdxDocumentFormattingController(ADocumentLayout, APieceTable), FView(AView) {
  // Called from this constructor so that the Create overrides below are the ones reached; from the
  // base constructor, virtual calls would not get to them.
  Initialize();
}

TdxSimpleViewPageController* TdxSimpleViewDocumentFormattingController::SimplePageController() const {
  // The unchecked cast relies on CreatePageController making a TdxSimpleViewPageController; an
  // override returning another type would break it.
  return static_cast<TdxSimpleViewPageController*>(PageController());
}

// Zooming in narrows the page so that it still fills the control: a view width of 800 gives 400 at
// scale 2 and 1600 at 0.5, unless the minimum is larger. Fractions are cut off, and a scale of 0
// or less counts as 1.
int32_t TdxSimpleViewDocumentFormattingController::CalculateVirtualPageWidth(int32_t AViewWidth,
                                                                             float AScaleFactor) const {
  const int32_t minimum = PageController()->DocumentModel()->LayoutUnitConverter()->DocumentsToLayoutUnits(
      TdxSimpleViewPageController::MinVirtualPageWidthInDocuments);
  const double scale = AScaleFactor > 0 ? AScaleFactor : 1.0;
  return std::max(minimum, platform::TruncToInt32(static_cast<double>(AViewWidth) / scale));
}

bool TdxSimpleViewDocumentFormattingController::IsVirtualPageWidthOutdated(int32_t AViewWidth,
                                                                           float AScaleFactor) const {
  // Compares the final whole widths, so a resize that stays below the minimum, or a zoom change
  // lost in truncation, does not call for new formatting.
  return SimplePageController()->VirtualPageWidth() != CalculateVirtualPageWidth(AViewWidth, AScaleFactor);
}

// The order matters: resetting the size puts the default width back, so the calculated width is
// set after it, and Reset comes last to format with the new size. It resets even when the width is
// unchanged; IsVirtualPageWidthOutdated tells beforehand whether that is needed.
void TdxSimpleViewDocumentFormattingController::UpdateVirtualPageWidth(int32_t AViewWidth,
                                                                       float AScaleFactor) {
  TdxSimpleViewPageController* pages = SimplePageController();
  pages->ResetVirtualPageSize();
  pages->SetVirtualPageWidth(CalculateVirtualPageWidth(AViewWidth, AScaleFactor));
  Reset(false);
}

std::unique_ptr<TdxPageController> TdxSimpleViewDocumentFormattingController::CreatePageController() {
  return std::make_unique<TdxSimpleViewPageController>(DocumentLayout());
}

std::unique_ptr<TdxPageAreaController> TdxSimpleViewDocumentFormattingController::CreatePageAreaController() {
  return std::make_unique<TdxPrintLayoutViewPageAreaController>(PageController());
}

TdxRefPtr<TdxColumnController> TdxSimpleViewDocumentFormattingController::CreateColumnController() {
  return TdxRefPtr<TdxSimpleViewColumnController>::Make(PageAreaController());
}

std::unique_ptr<TdxRowsController> TdxSimpleViewDocumentFormattingController::CreateRowController() {
  // Needs the column controller to exist already, as the tables controller is reached through it.
  return std::make_unique<TdxSimpleViewRowsController>(PieceTable(), ColumnController(), false, FView);
}
