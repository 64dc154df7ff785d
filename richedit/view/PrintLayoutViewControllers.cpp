/*
 * Builds the chain of controllers that lays a document out in pages: the formatting controller
 * creates a page controller, an area controller over it, a column controller over that, and a rows
 * controller that fills the columns. The page controller formats headers and footers with
 * short-lived formatters, while the measurements and the optional reuse records stay in the
 * controller and pass from page to page. The area controller replaces its state before each reset
 * or restart that it hands to the base class.
 */
#include "richedit/view/PrintLayoutViewControllers.h"

#include "richedit/layout/PrintLayoutViewBoxHitTestCalculator.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/HeaderFooterFormatters.h"
#include "richedit/view/ViewLayoutOptions.h"

TdxPrintLayoutViewPageController::TdxPrintLayoutViewPageController(TdxDocumentLayout* ADocumentLayout)
    : TdxPageController(ADocumentLayout),
      FHeaderFooterMeasurements(std::make_unique<TdxHeaderFooterMeasurements>()) {
  // Called here and not left to the base constructor, because while a base constructor runs,
  // virtual calls do not yet reach the overrides of this class.
  Initialize();
}

std::unique_ptr<TdxBoxHitTestCalculator> TdxPrintLayoutViewPageController::CreateHitTestCalculator(
    const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) {
  return std::make_unique<TdxPrintLayoutViewBoxHitTestCalculator>(ARequest, AResult);
}

std::unique_ptr<TdxPageBoundsCalculator> TdxPrintLayoutViewPageController::CreatePageBoundsCalculator() {
  return std::make_unique<TdxPageBoundsCalculator>(DocumentModel()->ToDocumentLayoutUnitConverter());
}

// Headers and footers get separate records, so one is never taken for the other. Each call with
// true starts with empty records; false leaves null, which the formatters then receive through
// SetReuse.
void TdxPrintLayoutViewPageController::SetReusesHeadersAndFooters(bool AValue) {
  FHeaderReuse = AValue ? std::make_unique<TdxHeaderFooterLayoutReuse>() : nullptr;
  FFooterReuse = AValue ? std::make_unique<TdxHeaderFooterLayoutReuse>() : nullptr;
}

// The formatter lives for one page only. Measurements and reuse must be set before Format, which
// is the call that lays the header out.
void TdxPrintLayoutViewPageController::FormatPageHeader(TdxPage* APage, bool AFirstPageOfSection) {
  TdxPageHeaderFormatter formatter(DocumentLayout(), CurrentSectionIndex(), APage);
  formatter.SetMeasurements(FHeaderFooterMeasurements.get());
  formatter.SetReuse(FHeaderReuse.get());
  formatter.Format(AFirstPageOfSection);
}

void TdxPrintLayoutViewPageController::FormatPageFooter(TdxPage* APage, bool AFirstPageOfSection) {
  TdxPageFooterFormatter formatter(DocumentLayout(), CurrentSectionIndex(), APage);
  formatter.SetMeasurements(FHeaderFooterMeasurements.get());
  formatter.SetReuse(FFooterReuse.get());
  formatter.Format(AFirstPageOfSection);
}

// A page without a header is left as it is. No measurements or reuse are set, since the area
// already exists and only its bounds are applied.
void TdxPrintLayoutViewPageController::ApplyExistingHeaderAreaBounds(TdxPage* APage) {
  if (!APage->Header()) return;
  TdxPageHeaderFormatter(DocumentLayout(), CurrentSectionIndex(), APage).ApplyExistingAreaBounds();
}

void TdxPrintLayoutViewPageController::ApplyExistingFooterAreaBounds(TdxPage* APage) {
  if (!APage->Footer()) return;
  TdxPageFooterFormatter(DocumentLayout(), CurrentSectionIndex(), APage).ApplyExistingAreaBounds();
}

std::unique_ptr<TdxPageAreaControllerState> TdxPrintLayoutViewPageAreaController::CreateDefaultState(
    int32_t ACurrentAreaIndex) {
  return std::make_unique<TdxPrintLayoutViewDefaultPageAreaControllerState>(this, ACurrentAreaIndex);
}

void TdxPrintLayoutViewPageAreaController::Reset(TdxSection* ASection) {
  // The state changes first, so the base class already works with the new one. It starts at area 0
  // in the restarts too, where the caller's area index goes to the base call alone.
  SwitchToState(CreateDefaultState(0));
  TdxPageAreaController::Reset(ASection);
}

void TdxPrintLayoutViewPageAreaController::RestartFormattingFromTheStartOfSection(TdxSection* ASection,
                                                                                  int32_t ACurrentAreaIndex) {
  SwitchToState(CreateDefaultState(0));
  TdxPageAreaController::RestartFormattingFromTheStartOfSection(ASection, ACurrentAreaIndex);
}

void TdxPrintLayoutViewPageAreaController::RestartFormattingFromTheMiddleOfSection(
    TdxSection* ASection, int32_t ACurrentAreaIndex) {
  SwitchToState(CreateDefaultState(0));
  TdxPageAreaController::RestartFormattingFromTheMiddleOfSection(ASection, ACurrentAreaIndex);
}

TRect TdxPrintLayoutViewColumnController::CalculateColumnBoundsCore(int32_t AColumnIndex) const {
  const TdxRectList& bounds = ColumnsBounds();
  // With three columns, 0 to 2 are valid while -1 and 3 raise the error. The sign is checked
  // before the cast to size_t, which would turn -1 into a huge index.
  if (AColumnIndex < 0 || AColumnIndex >= static_cast<int32_t>(bounds.size()))
    TdxRichEditExceptions::RaiseInternalError();
  return bounds[static_cast<size_t>(AColumnIndex)];
}

TdxPrintLayoutViewDocumentFormattingController::TdxPrintLayoutViewDocumentFormattingController(
    TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable)
    : TdxDocumentFormattingController(ADocumentLayout, APieceTable) {
  Initialize();
}

std::unique_ptr<TdxPageController> TdxPrintLayoutViewDocumentFormattingController::CreatePageController() {
  return std::make_unique<TdxPrintLayoutViewPageController>(DocumentLayout());
}

std::unique_ptr<TdxPageAreaController>
TdxPrintLayoutViewDocumentFormattingController::CreatePageAreaController() {
  // Needs the page controller to exist already, as the column controller below needs this one.
  return std::make_unique<TdxPrintLayoutViewPageAreaController>(PageController());
}

TdxRefPtr<TdxColumnController> TdxPrintLayoutViewDocumentFormattingController::CreateColumnController() {
  return TdxRefPtr<TdxPrintLayoutViewColumnController>::Make(PageAreaController());
}

std::unique_ptr<TdxRowsController> TdxPrintLayoutViewDocumentFormattingController::CreateRowController() {
  // Every print layout of a document (the view's, a server's, the printer's) lays its tables out
  // by the document's print-layout rules: the pages on screen are the pages that print.
  const TdxPrintLayoutViewLayoutOptions& rules =
      TdxRichEditLayoutOptions::Of(*DocumentModel()).PrintLayoutView();
  auto rows = std::make_unique<TdxRowsController>(PieceTable(), ColumnController(),
                                                  rules.MatchHorizontalTableIndentsToTextEdge());
  // The indent rule goes in through the constructor; the other table rules are applied before the
  // controller is handed out, so no row is laid out without them.
  rules.ApplyTableRules(*rows);
  return rows;
}
