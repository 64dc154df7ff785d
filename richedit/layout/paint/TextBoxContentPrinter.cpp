#include "richedit/layout/paint/TextBoxContentPrinter.h"

#include <algorithm>
#include <utility>

#include "platform/core/Math.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphBoxFormatter.h"
#include "richedit/layout/PrintLayoutViewBoxHitTestCalculator.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace detail_text_box_printer {

// The content's one page, whatever the section says.
class TdxFixedPageBoundsCalculator : public TdxPageBoundsCalculator {
 public:
  TdxFixedPageBoundsCalculator(TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter,
                               const TRect& ABounds, const TRect& APageBounds)
      : TdxPageBoundsCalculator(AUnitConverter), FBounds(ABounds), FPageBounds(APageBounds) {}
  // The page's rectangle places what stands from the page; the text flows in the client bounds.
  TRect CalculatePageBounds(const TdxSection&) const override { return FPageBounds; }
  TRect CalculatePageClientBounds(const TdxSection&) const override { return FBounds; }

 private:
  TRect FBounds;
  TRect FPageBounds;
};

class TdxContentPageController : public TdxPageController {
 public:
  TdxContentPageController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable,
                           const TRect& ABounds, const TRect& APageBounds,
                           const std::vector<TRect>* AChainBounds)
      : TdxPageController(ADocumentLayout),
        FPieceTable(APieceTable),
        FBounds(ABounds),
        FPageBounds(APageBounds),
        FChainBounds(AChainBounds) {
    Initialize();
  }
  TdxSimplePieceTable* PieceTable() const override { return FPieceTable; }
  std::unique_ptr<TdxBoxHitTestCalculator> CreateHitTestCalculator(
      const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) override {
    return std::make_unique<TdxPrintLayoutViewBoxHitTestCalculator>(ARequest, AResult);
  }

 protected:
  std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() override {
    return std::make_unique<TdxFixedPageBoundsCalculator>(DocumentModel()->ToDocumentLayoutUnitConverter(),
                                                          FBounds, FPageBounds);
  }
  // The pages of a chain's boxes come first, each as large as its box's column; the page of the
  // box being laid out last.
  std::unique_ptr<TdxPage> GetNextPageCore() override {
    std::unique_ptr<TdxPage> page = TdxPageController::GetNextPageCore();
    const size_t index = static_cast<size_t>(PageCount());
    if (FChainBounds != nullptr && index < FChainBounds->size()) {
      page->SetBounds((*FChainBounds)[index]);
      page->SetClientBounds((*FChainBounds)[index]);
    }
    return page;
  }

 private:
  TdxPieceTable* FPieceTable;  // not owned
  TRect FBounds;
  TRect FPageBounds;
  const std::vector<TRect>* FChainBounds;  // not owned; null outside a chain
};

// One column over the whole area, whatever columns the section has.
class TdxSingleColumnBoundsCalculator : public TdxColumnsBoundsCalculator {
 public:
  using TdxColumnsBoundsCalculator::TdxColumnsBoundsCalculator;
  TdxRectList Calculate(const TdxSection&, const TRect& ABounds) const override { return {ABounds}; }
};

class TdxContentColumnController : public TdxColumnController {
 public:
  using TdxColumnController::TdxColumnController;

 protected:
  // The area of the page being built: the pages of a chain differ in width.
  TRect CalculateColumnBoundsCore(int32_t) const override {
    if (ColumnsBounds().empty()) TdxRichEditExceptions::RaiseInternalError();
    return PageAreaController()->CurrentAreaBounds();
  }
  std::unique_ptr<TdxColumnsBoundsCalculator> CreateColumnBoundsCalculator() const override {
    return std::make_unique<TdxSingleColumnBoundsCalculator>(
        PageAreaController()->PageController()->DocumentModel()->ToDocumentLayoutUnitConverter());
  }
};

class TdxContentFormattingController : public TdxDocumentFormattingController {
 public:
  TdxContentFormattingController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable,
                                 const TRect& ABounds, const TRect& APageBounds,
                                 const std::vector<TRect>* AChainBounds)
      : TdxDocumentFormattingController(ADocumentLayout, APieceTable),
        FBounds(ABounds),
        FPageBounds(APageBounds),
        FChainBounds(AChainBounds) {
    Initialize();
  }
  // The content's page numbers nothing of the document: the piece table's page count, which
  // page-count fields show, stays the one of the layout the box stands in.
  void NotifyDocumentFormattingComplete() override {
    TdxPage* page = PageController()->LastPage();
    if (!page) return;
    PageController()->FinalizePagePrimaryFormatting(page, true);
    page->SetPrimaryFormattingComplete(true);
  }

 protected:
  void OnPageFormattingComplete(TdxPage* APage) override {
    PageController()->FinalizePagePrimaryFormatting(APage, false);
    APage->SetPrimaryFormattingComplete(true);
  }
  std::unique_ptr<TdxPageController> CreatePageController() override {
    return std::make_unique<TdxContentPageController>(DocumentLayout(), PieceTable(), FBounds, FPageBounds,
                                                      FChainBounds);
  }
  TdxRefPtr<TdxColumnController> CreateColumnController() override {
    return TdxRefPtr<TdxContentColumnController>::Make(PageAreaController());
  }
  std::unique_ptr<TdxRowsController> CreateRowController() override {
    return std::make_unique<TdxRowsController>(PieceTable(), ColumnController(), false);
  }

 private:
  TRect FBounds;
  TRect FPageBounds;
  const std::vector<TRect>* FChainBounds;  // not owned
};

using platform::SaturateToInt32;

}  // namespace detail_text_box_printer

TdxTextBoxFloatingObjectContentPrinter::TdxTextBoxFloatingObjectContentPrinter(
    TdxPieceTable* APieceTable, std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
    TdxPage* APageNumberSource)
    : FPieceTable(APieceTable),
      FMeasurerProvider(std::move(AMeasurerProvider)),
      FPageNumberSource(APageNumberSource) {
  if (!FPieceTable) TdxRichEditExceptions::RaiseInternalError();
}

TdxTextBoxFloatingObjectContentPrinter::~TdxTextBoxFloatingObjectContentPrinter() = default;

std::unique_ptr<TdxDocumentLayout> TdxTextBoxFloatingObjectContentPrinter::ExtractDocumentLayout() {
  return std::move(FDocumentLayout);
}

int32_t TdxTextBoxFloatingObjectContentPrinter::Format(int32_t AMaxBottom) {
  using namespace detail_text_box_printer;
  FDocumentLayout = std::make_unique<TdxDocumentLayout>(FPieceTable->DocumentModel(), FMeasurerProvider);
  // The page has no bottom: rows stop at AMaxBottom, so that the content never gets a second
  // page; what lies below the box is clipped when it is painted.
  const int32_t width = std::max(FColumnSize.cx, 1);
  const TRect bounds{FColumnLocation.X, FColumnLocation.Y,
                     SaturateToInt32(static_cast<int64_t>(FColumnLocation.X) + width),
                     SaturateToInt32(static_cast<int64_t>(FColumnLocation.Y) + UnboundedHeight)};
  const bool chained = !FPrecedingColumnSizes.empty() || FExactColumnHeight;
  std::vector<TRect> chainBounds;
  if (chained) {
    const auto column = [this](const TSize& ASize) {
      return TRect{FColumnLocation.X, FColumnLocation.Y,
                   SaturateToInt32(static_cast<int64_t>(FColumnLocation.X) + std::max(ASize.cx, 1)),
                   SaturateToInt32(static_cast<int64_t>(FColumnLocation.Y) + std::max(ASize.cy, 1))};
    };
    for (const TSize& size : FPrecedingColumnSizes) chainBounds.push_back(column(size));
    chainBounds.push_back(FExactColumnHeight ? column(FColumnSize) : bounds);
  }
  // The page of the box being laid out; the pages before it belong to the boxes before it.
  const int32_t ownPage = static_cast<int32_t>(FPrecedingColumnSizes.size());
  FHasRowsForNextBox = false;
  // The measurer may be shared with the main text's layout: it reads this piece table's text here.
  TdxMeasurerPieceTableScope measurer(FDocumentLayout->Measurer(), FPieceTable);
  TdxContentFormattingController controller(FDocumentLayout.get(), FPieceTable, bounds,
                                            FHasPageBounds ? FPageBounds : bounds,
                                            chained ? &chainBounds : nullptr);
  TdxRowsController* rows = controller.RowsController();
  const int32_t frameStart = FFrameParagraphIndex;
  const int32_t paragraphs = FPieceTable->Paragraphs()->Count();
  if (frameStart >= paragraphs) TdxRichEditExceptions::RaiseInternalError();
  TdxDocumentFormatter formatter(&controller);
  if (frameStart >= 0) {
    // The frame is formatted as plain paragraphs from its first one; the formatting run ends
    // with the frame's last paragraph.
    rows->SetFrameParagraphIndex(frameStart);
    formatter.RestartFromParagraph(frameStart);
  }
  TdxParagraphBoxFormatter& paragraphFormatter = *formatter.ParagraphFormatter();
  paragraphFormatter.SetPageNumberSource(FPageNumberSource);
  paragraphFormatter.SetNoteCounters(FNoteCounters);
  paragraphFormatter.SetMaxHeight(AMaxBottom);
  // Every call finishes a row or a paragraph: the text's length bounds the calls.
  const int64_t bound = 4 * (static_cast<int64_t>(FPieceTable->DocumentEndLogPosition()) + paragraphs) + 64;
  for (int64_t calls = 0;; ++calls) {
    if (calls > bound) TdxRichEditExceptions::RaiseInternalError();
    if (formatter.FormatNextRow().FormattingProcess == TdxFormattingProcess::Finish) break;
    if (paragraphFormatter.ForceFormattingComplete()) break;
    // Never a page beyond the box's own: what does not fit is the next box's.
    if (FDocumentLayout->Pages().Count() > ownPage + 1) {
      FHasRowsForNextBox = true;
      break;
    }
  }
  if (frameStart >= 0) FFrameParagraphIndex = std::max(frameStart, formatter.ParagraphIndex());
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (chained) {
    // Only the box's own page stays; a story that ended in an earlier box leaves it none.
    if (pages.Count() > ownPage + 1) pages.DeleteRange(ownPage + 1, pages.Count() - ownPage - 1);
    pages.DeleteRange(0, std::min(ownPage, pages.Count()));
    if (!pages.Empty()) pages.First()->SetPageIndex(0);
  }
  int32_t bottom = FColumnLocation.Y;
  if (!pages.Empty() && !pages.First()->Areas().Empty() &&
      !pages.First()->Areas().First()->Columns().Empty()) {
    const TdxRowCollection& columnRows = pages.First()->Areas().First()->Columns().First()->Rows();
    for (int32_t r = 0; r < columnRows.Count(); ++r)
      bottom = std::max(bottom, columnRows[r]->Bounds().Bottom);
  }
  return bottom;
}
