/*
 * Turns a document into a printable report with one paper setting per page. Building from a
 * document goes through a printer object: it copies the document, lays the copy out, exports the
 * pages into the report and is then finalized. Building from a finished layout skips the copy and
 * the formatting and exports that layout as it is. Both ways leave the same results in the link,
 * which the page lookups at the end read. The print layout refers to the copied document, so the
 * layout has to be released before the copy.
 */
#include "richedit/view/RichEditPrinter.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PrintingOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintingDocumentExporter.h"
#include "richedit/view/ViewLayoutOptions.h"

// Page infos

TdxRichEditControlReportLinkPageInfo TdxRichEditControlReportLinkPageInfo::Create(const TdxPage& APage,
                                                                                  int32_t ADpi) {
  TdxRichEditControlReportLinkPageInfo result;
  const TRect& page = APage.Bounds();
  const TRect& client = APage.ClientBounds();
  const TdxPageAreaCollection& areas = APage.Areas();
  // The orientation comes from the section of the page's first area; a page without areas counts
  // as portrait.
  TdxSection* section = areas.Empty() ? nullptr : areas.First()->Section();
  result.Landscape = section != nullptr && section->Page()->Landscape();
  result.Width = page.Width();
  result.Height = page.Height();
  // A landscape page lies on its long side in the layout, so its lengths are swapped back: 15840
  // wide by 12240 high is kept as Width 12240, Height 15840, and the flag alone tells how the
  // sheet is turned.
  if (result.Landscape) std::swap(result.Width, result.Height);
  // Margins are measured on the page as it lies and are not swapped along with the width and
  // height.
  result.Margins = {client.Left - page.Left, client.Top - page.Top, page.Right - client.Right,
                    page.Bottom - client.Bottom};
  result.Header = APage.Header() != nullptr ? APage.Header()->Bounds().Height() : 0;
  result.Footer = APage.Footer() != nullptr ? APage.Footer()->Bounds().Height() : 0;
  result.DPI = ADpi;
  return result;
}

void TdxRichEditControlReportLinkPageInfo::ApplyTo(TdxPrinterPage& APrinterPage) const {
  // DPI is the divisor of every conversion below, so a default-made info, whose DPI is 0, is
  // refused before the update bracket opens.
  if (DPI <= 0) throw platform::ArgumentException(u"Assertion failure");
  APrinterPage.BeginUpdate();
  platform::TryFinally(
      [&] {
        const int32_t factor = APrinterPage.UnitsPerInch();
        // Goes through inches: at DPI 1440 and 25400 units per inch, a width of 12240 becomes
        // 12240 * 25400 / 1440 = 215900.
        const auto convert = [&](int32_t AValue) { return platform::MulDiv(AValue, factor, DPI); };
        APrinterPage.SetPageSize({convert(Width), convert(Height)});
        APrinterPage.SetLandscape(Landscape);
        APrinterPage.SetMargins(
            {convert(Margins.Left), convert(Margins.Top), convert(Margins.Right), convert(Margins.Bottom)});
        APrinterPage.SetHeaderDistance(convert(Header));
        APrinterPage.SetFooterDistance(convert(Footer));
        // Comes last because the margins can only be judged against the size and orientation
        // written above.
        APrinterPage.FixMarginsOutside();
      },
      [&] { APrinterPage.EndUpdate(); });
}

// Printers

TdxRichEditPrinterBase::TdxRichEditPrinterBase(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {
  if (ADocumentModel == nullptr) throw platform::ArgumentException(u"Assertion failure");
}

TdxRichEditPrinterBase::~TdxRichEditPrinterBase() = default;

// The subclass decides in OnLayoutCalculated where the finished layout is kept; this class holds
// on to the copied document only.
void TdxRichEditPrinterBase::Initialize() { OnLayoutCalculated(CalculatePrintDocumentLayout()); }

void TdxRichEditPrinterBase::Finalize() { FExportDocumentModel.reset(); }

void TdxRichEditPrinterBase::InitializeExportDocumentModel(TdxDocumentModel& AExportDocumentModel) {
  // The unit has to be set before the font cache is made, because the cache takes its resolution
  // from the copy's layout unit: 1440 per inch for twips.
  AExportDocumentModel.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  // The copy prints its tables by the rules the print layout shows them with.
  TdxRichEditLayoutOptions::Of(AExportDocumentModel)
      .SetPrintLayoutView(&TdxRichEditLayoutOptions::Of(*FDocumentModel).PrintLayoutView());
  AExportDocumentModel.SetFontCache(
      std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(AExportDocumentModel)));
}

std::unique_ptr<TdxDocumentPrinter> TdxRichEditPrinterBase::CreateDocumentPrinter(
    TdxDocumentModel* ADocumentModel) {
  return std::make_unique<TdxBrickDocumentPrinter>(ADocumentModel);
}

// The document printer lives only inside the first lambda, so the layout is taken out of it before
// it goes. The copy stays in a member, since the returned layout needs it for as long as it is
// used.
std::unique_ptr<TdxPrintedDocumentLayout> TdxRichEditPrinterBase::CalculatePrintDocumentLayout() {
  std::unique_ptr<TdxPrintedDocumentLayout> result;
  BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        FExportDocumentModel = FDocumentModel->CreateDocumentModelForExport(
            [this](TdxDocumentModel& ACopy) { InitializeExportDocumentModel(ACopy); });
        const TdxDocumentLayoutUnitConverter* converter = FExportDocumentModel->LayoutUnitConverter();
        // Kept as a whole number for the page infos, which store their lengths together with this
        // resolution.
        FDocumentDpi = static_cast<int32_t>(platform::RoundHalfEven(converter->Dpi()));
        std::unique_ptr<TdxDocumentPrinter> printer = CreateDocumentPrinter(FExportDocumentModel.get());
        printer->Format();
        result = printer->TakeDocumentLayout();
      },
      [&] { EndDocumentRendering(); });
  return result;
}

TdxRichEditPrinter::~TdxRichEditPrinter() {
  // The layout points into the copy it was made of.
  FLayout.reset();
}

void TdxRichEditPrinter::OnLayoutCalculated(std::unique_ptr<TdxPrintedDocumentLayout> ALayout) {
  FLayout = std::move(ALayout);
}

int32_t TdxRichEditPrinter::PageCount() const {
  // The 1 stands for a missing layout only; a layout without pages counts 0.
  if (!FLayout || !FLayout->Layout) return 1;
  return FLayout->Layout->Pages().Count();
}

std::unique_ptr<TdxPrintingDocumentExporter> TdxRichEditPrinter::CreateDocumentExporter() {
  // Needs a layout: CreateArea checks for one before it calls this, and another caller has to do
  // the same.
  return std::make_unique<TdxPrintingDocumentExporter>(FLayout->Layout->DocumentModel(),
                                                       TdxTextColors::Default());
}

void TdxRichEditPrinter::CreateArea(IdxPrintingReportLink& ALink) {
  if (!FLayout || !FLayout->Layout) return;
  std::unique_ptr<TdxPrintingDocumentExporter> exporter = CreateDocumentExporter();
  exporter->Export(*FLayout->Layout, ALink);
}

void TdxRichEditPrinter::Finalize() {
  // The layout goes before the base class frees the copy it points into. Afterwards CreateArea
  // does nothing and PageCount is back to 1.
  FLayout.reset();
  TdxRichEditPrinterBase::Finalize();
}

// The report link

TdxRichEditDocumentReportLink::TdxRichEditDocumentReportLink() = default;
TdxRichEditDocumentReportLink::~TdxRichEditDocumentReportLink() = default;

namespace {

// The main text's start on each page of a layout; -1 for a page without main text.
std::vector<int32_t> PageStarts(TdxDocumentLayout& ALayout, TdxCustomPieceTable* AMainPieceTable) {
  std::vector<int32_t> starts;
  TdxPageCollection& pages = ALayout.Pages();
  // Pages without main text get an entry too, so an index into the result is also the page index.
  for (int32_t i = 0; i < pages.Count(); ++i)
    starts.push_back(pages[i]->IsEmpty() ? -1 : pages[i]->GetFirstPosition(AMainPieceTable).LogPosition());
  return starts;
}

}  // namespace

void TdxRichEditDocumentReportLink::Build(TdxDocumentModel& ADocumentModel) {
  // The old results go first, so a build that throws cannot leave the previous report in place.
  FReport.reset();
  FPageInfos.clear();
  FPageStarts.clear();
  FDocumentPageCount = 0;
  FDocumentDpi = 0;
  // The report stays local until everything has succeeded; FReport is set only by the last
  // statement.
  auto report =
      std::make_unique<TdxPrintingReport>(ADocumentModel.PrintingOptions()->EnablePageBackgroundOnPrint());
  TdxRichEditPrinter printer(&ADocumentModel);
  platform::TryFinally(
      [&] {
        printer.Initialize();
        printer.CreateArea(*report);
        report->SetProgress(100);
        // Page infos and starts are read here because Finalize, which runs next, frees the layout
        // and the copy.
        if (const TdxPrintedDocumentLayout* layout = printer.Layout(); layout != nullptr && layout->Layout) {
          for (int32_t i = 0; i < layout->Layout->Pages().Count(); ++i)
            FPageInfos.push_back(TdxRichEditControlReportLinkPageInfo::Create(*layout->Layout->Pages()[i],
                                                                              printer.DocumentDpi()));
          // The copy holds the whole main text from its start: its positions are the document's.
          FPageStarts = PageStarts(*layout->Layout, printer.ExportDocumentModel()->MainPieceTable());
        }
        FDocumentPageCount = printer.PageCount();
        FDocumentDpi = printer.DocumentDpi();
      },
      [&] { printer.Finalize(); });
  FReport = std::move(report);
}

void TdxRichEditDocumentReportLink::Build(TdxDocumentLayout& ALayout) {
  FReport.reset();
  FPageInfos.clear();
  FPageStarts.clear();
  FDocumentPageCount = 0;
  FDocumentDpi = 0;
  // The printing options and the main text are reached through the full document model, so a
  // layout over another kind of model, or over none, is refused.
  auto* model = dynamic_cast<TdxDocumentModel*>(ALayout.DocumentModel());
  if (model == nullptr) throw platform::ArgumentException(u"Assertion failure");
  auto report = std::make_unique<TdxPrintingReport>(model->PrintingOptions()->EnablePageBackgroundOnPrint());
  const TdxDocumentLayoutUnitConverter* converter = model->LayoutUnitConverter();
  // The layout keeps its own unit here, which need not be twips; storing its resolution with each
  // page info lets ApplyTo convert either kind.
  const int32_t dpi = static_cast<int32_t>(platform::RoundHalfEven(converter->Dpi()));
  TdxPrintingDocumentExporter(model, TdxTextColors::Default()).Export(ALayout, *report);
  report->SetProgress(100);
  for (int32_t i = 0; i < ALayout.Pages().Count(); ++i)
    FPageInfos.push_back(TdxRichEditControlReportLinkPageInfo::Create(*ALayout.Pages()[i], dpi));
  FPageStarts = PageStarts(ALayout, model->MainPieceTable());
  // An empty layout still counts as one page, though it has no page info, so PrinterPage(0) raises
  // the error for it.
  FDocumentPageCount = std::max(1, ALayout.Pages().Count());
  FDocumentDpi = dpi;
  FReport = std::move(report);
}

int32_t TdxRichEditDocumentReportLink::PageIndexOfLogPosition(int32_t ALogPosition) const {
  // The starts grow page by page; a page without main text holds none of it.
  int32_t page = 0;
  // With starts 0, 500, -1, 900, position 700 gives page 1: page 2 is skipped and the start 900
  // ends the search. Position 900 gives page 3, as does anything after it.
  for (int32_t i = 0; i < static_cast<int32_t>(FPageStarts.size()); ++i) {
    const int32_t start = FPageStarts[static_cast<size_t>(i)];
    if (start < 0) continue;
    if (start > ALogPosition) break;
    page = i;
  }
  return page;
}

TdxPrinterPage TdxRichEditDocumentReportLink::PrinterPage(int32_t AIndex, TdxPrinterPageUnits AUnits) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FPageInfos.size()))
    throw platform::OutOfRangeException(u"Page index out of range");
  // Each call fills a new page and returns it by value, so changing the result leaves the link's
  // settings alone.
  TdxPrinterPage page(AUnits);
  FPageInfos[static_cast<size_t>(AIndex)].ApplyTo(page);
  return page;
}
