#pragma once

#include <cstdint>
#include <memory>

#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/view/HeaderFooterFormatters.h"

// The pages of the print layout: real page size and margins, and on each page the header and
// footer of its section, which move the text area's top and bottom in when they need the room.
class TdxPrintLayoutViewPageController : public TdxPageController {
 public:
  explicit TdxPrintLayoutViewPageController(TdxDocumentLayout* ADocumentLayout);
  // Hit tests look into the page's header and footer before its body.
  std::unique_ptr<TdxBoxHitTestCalculator> CreateHitTestCalculator(
      const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) override;
  // Whether a page takes the header or footer laid out for the page before when nothing of it can
  // differ; only for a document that does not change while it is laid out (the printed copy).
  void SetReusesHeadersAndFooters(bool AValue);

 protected:
  std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() override;
  void FormatPageHeader(TdxPage* APage, bool AFirstPageOfSection) override;
  void FormatPageFooter(TdxPage* APage, bool AFirstPageOfSection) override;
  void ApplyExistingHeaderAreaBounds(TdxPage* APage) override;
  void ApplyExistingFooterAreaBounds(TdxPage* APage) override;

 private:
  // The headers' and footers' measured paragraphs, kept from page to page.
  std::unique_ptr<TdxHeaderFooterMeasurements> FHeaderFooterMeasurements;
  // Null unless headers and footers are reused.
  std::unique_ptr<TdxHeaderFooterLayoutReuse> FHeaderReuse;
  std::unique_ptr<TdxHeaderFooterLayoutReuse> FFooterReuse;
};

class TdxPrintLayoutViewDefaultPageAreaControllerState : public TdxDefaultPageAreaControllerState {
 public:
  using TdxDefaultPageAreaControllerState::TdxDefaultPageAreaControllerState;
};

// Every reset and restart begins with a fresh default state, so that nothing of an abandoned
// layout pass decides where the next area goes.
class TdxPrintLayoutViewPageAreaController : public TdxPageAreaController {
 public:
  using TdxPageAreaController::TdxPageAreaController;

  void Reset(TdxSection* ASection) override;
  void RestartFormattingFromTheStartOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;
  void RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, int32_t ACurrentAreaIndex) override;

 protected:
  std::unique_ptr<TdxPageAreaControllerState> CreateDefaultState(int32_t ACurrentAreaIndex) override;
};

// Several columns side by side in each page area.
class TdxPrintLayoutViewColumnController : public TdxColumnController {
 public:
  using TdxColumnController::TdxColumnController;

 protected:
  TRect CalculateColumnBoundsCore(int32_t AColumnIndex) const override;
};

// The formatting controller of the print layout over the main piece table; its rows controller
// lays tables out by the document's print-layout rules (TdxRichEditLayoutOptions).
class TdxPrintLayoutViewDocumentFormattingController : public TdxDocumentFormattingController {
 public:
  TdxPrintLayoutViewDocumentFormattingController(TdxDocumentLayout* ADocumentLayout,
                                                 TdxPieceTable* APieceTable);

 protected:
  std::unique_ptr<TdxPageController> CreatePageController() override;
  std::unique_ptr<TdxPageAreaController> CreatePageAreaController() override;
  TdxRefPtr<TdxColumnController> CreateColumnController() override;
  std::unique_ptr<TdxRowsController> CreateRowController() override;
};
