// Layout of the documents a damaged or hostile file can leave behind, with real fonts.
//
// BM_LayOutUnbrokenWord lays out one paragraph of a single word of N letters (a long address, a
// line of a plain-text file without spaces) in 12-point text on a letter page: every row is cut
// out of the word. BM_LayOutPageWithoutRoom lays out N characters of five-letter words on a
// letter page whose margins (10,000 twips left and right, 20,000 top and bottom) leave no room for
// text. Each prints the time to lay the document out from scratch, the pages, and the peak heap
// of the layout; both should grow in proportion to N (headless: run with
// QT_QPA_PLATFORM=offscreen).
//
// BM_LayOutTableMergedFromItsFirstRow lays out a table of N rows of two cells whose first column
// is one merge down the whole table. 200 / 2,000 rows (9 / 81 pages): 25 ms / 14.2 s while each
// page break inside the merge laid the table out again from its first row and each start of the
// table worked its cells out anew, 15 ms / 7.6 s (16.3 s on a busier machine) with the cells worked
// out once; 7.1 / 272 ms once a break beside a merge whose text ended above it went on without
// laying the rows out again, and 2.5 / 34 ms since the rows the merge spans below the page move on
// with it to the next page rather than being made anew for each page.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/BenchmarkMain.h"
#include "bench/LiveHeap.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// A document of the given text, measured with the system's fonts.
struct TdxBadLayoutDocument {
  explicit TdxBadLayoutDocument(const String& AText) {
    TdxRichEditControlCompatibility::SetDefaultFontSize(12);
    Model = std::make_unique<TdxDocumentModel>();
    const double dpi = LayoutUnitDpi(*Model);
    Model->SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
    Graphics = std::make_unique<TdxMeasuringGraphics>(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    Measurer = std::make_unique<TdxScreenBoxMeasurer>(Model.get(), Graphics.get());
    Measurer->SetPieceTable(&Table());
    Table().InsertPlainText(0, AText);
    Model->History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  void InvalidateAll() {
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i)
      Table().Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxMeasuringGraphics> Graphics;
  std::unique_ptr<TdxScreenBoxMeasurer> Measurer;
};

// Lays the document out from scratch each iteration and reports its time, pages and peak heap.
void LayOutFromScratch(benchmark::State& AState, TdxBadLayoutDocument& ADocument) {
  int32_t pages = 0;
  int64_t peak = 0;
  double seconds = 0;
  for (auto _ : AState) {
    ADocument.InvalidateAll();
    LiveHeapPeakSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    {
      TdxDocumentLayout layout(ADocument.Model.get(),
                               std::make_shared<TdxSingleBoxMeasurerProvider>(ADocument.Measurer.get()));
      TdxPrintLayoutViewDocumentFormattingController controller(&layout, &ADocument.Table());
      TdxDocumentFormatter formatter(&controller);
      formatter.FormatToEnd();
      pages = layout.Pages().Count();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(pages);
  }
  AState.counters["layout_ms"] = seconds * 1e3 / static_cast<double>(AState.iterations());
  AState.counters["pages"] = pages;
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_LayOutUnbrokenWord(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  TdxBadLayoutDocument document(String(static_cast<size_t>(AState.range(0)), u'w'));
  LayOutFromScratch(AState, document);
}
BENCHMARK(BM_LayOutUnbrokenWord)->Arg(1000)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LayOutPageWithoutRoom(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  String text;
  while (text.size() < static_cast<size_t>(AState.range(0))) text += u"word ";
  TdxBadLayoutDocument document(text);
  TdxSection* section = document.Model->GetSection(0);
  section->Page()->SetWidth(12240);
  section->Page()->SetHeight(15840);
  section->Margins()->SetLeft(10000);
  section->Margins()->SetRight(10000);
  section->Margins()->SetTop(20000);
  section->Margins()->SetBottom(20000);
  LayOutFromScratch(AState, document);
}
BENCHMARK(BM_LayOutPageWithoutRoom)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A table of N rows of two cells whose first column is one merge from the first row to the last
// (as a file whose first cell spans every row brings it): each page break inside the merge lays
// the table out again from its first row.
void BM_LayOutTableMergedFromItsFirstRow(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  String text;
  for (int32_t r = 0; r < rows; ++r) text += (r == 0 ? u"a\r" : u"\r") + String(u"b\r");
  text += u"after";
  TdxBadLayoutDocument document(text);
  TdxTable* table = document.Table().ConvertParagraphsToTable(0, rows, 2);
  table->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
  for (int32_t r = 1; r < rows; ++r)
    table->Rows()->Items(r)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
  document.Model->History()->Clear();
  LayOutFromScratch(AState, document);
}
BENCHMARK(BM_LayOutTableMergedFromItsFirstRow)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
