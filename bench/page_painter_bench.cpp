// Pages painted through the page painter of the layout API, as the views paint them.
//
// A document of short paragraphs is laid out once by the document printer (real fonts, 1/300
// inch); its first 50 or 500 pages are then painted one after another into the same image
// through TdxRichEditPagePainter over page elements kept between paints (as the document layout
// keeps them), with the screen exporter. BM_PaintPagesThroughPagePainter reports the
// milliseconds per page; the figure should stay flat from 50 to 500 pages.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PagePainter.h"
#include "richedit/view/RichEditLayoutElements.h"

namespace {

// A document of at least APages pages, laid out, with one element per page.
struct PagePainterBenchDocument {
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::vector<std::unique_ptr<TdxRichEditLayoutPage>> Pages;
};

PagePainterBenchDocument& BenchDocument(int32_t APages) {
  static std::map<int32_t, std::unique_ptr<PagePainterBenchDocument>> documents;
  std::unique_ptr<PagePainterBenchDocument>& document = documents[APages];
  if (document) return *document;
  platform::EnsureGuiApplication();
  document = std::make_unique<PagePainterBenchDocument>();
  document->Model = std::make_unique<TdxDocumentModel>();
  document->Model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  String text;
  // About 45 rows fit a page: 60 paragraphs a page leaves pages to spare.
  for (int32_t p = 0; p < APages * 60; ++p) {
    if (p > 0) text += u'\r';
    text += u"A line of words painted through the page painter, paragraph by paragraph.";
  }
  document->Model->MainPieceTable()->InsertPlainText(0, text);
  TdxBrickDocumentPrinter printer(document->Model.get());
  printer.Format();
  document->Printed = printer.TakeDocumentLayout();
  TdxPageCollection& pages = document->Printed->Layout->Pages();
  for (int32_t i = 0; i < std::min(APages, pages.Count()); ++i)
    document->Pages.push_back(std::make_unique<TdxRichEditLayoutPage>(pages[i], document->Model.get()));
  return *document;
}

void BM_PaintPagesThroughPagePainter(benchmark::State& AState) {
  const int32_t wanted = static_cast<int32_t>(AState.range(0));
  PagePainterBenchDocument& document = BenchDocument(wanted);
  if (static_cast<int32_t>(document.Pages.size()) < wanted) {
    AState.SkipWithError("the document has fewer pages than asked for");
    return;
  }
  const TRect pageBounds = document.Pages.front()->ModelPage()->Bounds();
  std::unique_ptr<platform::ImageCanvas> canvas =
      platform::ImageCanvas::Create(std::max(1, pageBounds.Width()), std::max(1, pageBounds.Height()), 300);
  TdxPainter painter(canvas.get());
  const TRect sheet{0, 0, pageBounds.Width(), pageBounds.Height()};
  double milliseconds = 0;
  int64_t painted = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::unique_ptr<TdxRichEditLayoutPage>& page : document.Pages) {
      canvas->FillRectangle(0xFFFFFFFF, sheet);
      TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(
          document.Model.get(), 1.0f, TdxTextColors::Default(), sheet, nullptr, &painter);
      PaintPageContent(exporter, page->ModelPage(), page.get(), page->Index(), nullptr);
      exporter.FinishExport();
    }
    benchmark::DoNotOptimize(canvas->Pixel(pageBounds.Width() / 2, pageBounds.Height() / 2));
    milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    painted += wanted;
  }
  const double perPage = painted > 0 ? milliseconds / static_cast<double>(painted) : 0;
  AState.counters["pages"] = wanted;
  AState.counters["ms_per_page"] = perPage;
  std::printf("%d pages: %.3f ms per page\n", wanted, perPage);
}
BENCHMARK(BM_PaintPagesThroughPagePainter)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
