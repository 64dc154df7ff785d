// Layout of a plain document with real fonts, and re-layout after typing.
//
// A document of 100-word paragraphs in 12-point text is laid out for the print layout by the
// document formatter, the box formatter and the page machinery, measured by the screen measurer
// with the system's fonts (headless: run with QT_QPA_PLATFORM=offscreen).
//
// BM_LayOutPages lays out documents of 100 and 500 pages from scratch, every paragraph measured
// anew, and reports the time per page. BM_TypeOnPage types one character into the second
// paragraph of the middle page (page 50 of 100, page 250 of 500), resets the layout from there
// with the change's end as the editing control does, and formats again until the pages kept
// aside take over; it reports the re-layout time, the pages formatted again, the paragraphs
// measured again and the old pages put back. The pages put back move their boxes to the edit only
// when they are next read, so the re-layout time does not grow with the pages after the edit.
//
// The WithPictures variants anchor a picture of 2 x 1 inches, square-wrapped at the column's left
// edge, at the start of every fourth paragraph, so that every page has text flowing around one;
// they report the same figures and the pages that hold a picture. The WithTables variants also
// turn the two paragraphs after each picture into a table of one row and two cells 3 inches wide,
// and start each picture's paragraph on a new page, so that every page has a two-column table and
// a wrapped picture; their typing goes into a cell of the page. BM_TypeOnPageWithTables reports,
// besides, the pages formatted again: the page of the edit only.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

constexpr int32_t kWordsPerParagraph = 100;

// The screen measurer, counting the paragraphs whose words it measures (one bracket each).
class TdxCountingScreenBoxMeasurer : public TdxScreenBoxMeasurer {
 public:
  using TdxScreenBoxMeasurer::TdxScreenBoxMeasurer;
  void BeginTextMeasure() override {
    ++ParagraphsMeasured;
    TdxScreenBoxMeasurer::BeginTextMeasure();
  }
  int32_t ParagraphsMeasured = 0;
};

// A plain document measured with the system's fonts.
struct TdxBenchDocument {
  explicit TdxBenchDocument(int32_t AParagraphs, bool APictures = false, bool ATables = false) {
    TdxRichEditControlCompatibility::SetDefaultFontSize(12);
    Model = std::make_unique<TdxDocumentModel>();
    const double dpi = LayoutUnitDpi(*Model);
    Model->SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
    Graphics = std::make_unique<TdxMeasuringGraphics>(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    Measurer = std::make_unique<TdxCountingScreenBoxMeasurer>(Model.get(), Graphics.get());
    Measurer->SetPieceTable(&Table());
    static const char16_t* const kWords[] = {u"layout", u"of",  u"plain", u"text",     u"runs", u"in",
                                             u"rows",   u"and", u"pages", u"measured", u"with", u"fonts"};
    String text;
    for (int32_t p = 0; p < AParagraphs; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < kWordsPerParagraph; ++w) {
        if (w > 0) text += u' ';
        text += kWords[(p * 7 + w) % 12];
      }
    }
    Table().InsertPlainText(0, text);
    if (APictures)
      for (int32_t p = (Table().Paragraphs()->Count() - 1) / 4 * 4; p >= 0; p -= 4) {
        TdxFloatingObjectAnchorRun* run =
            Table().InsertFloatingObjectAnchor(Table().Paragraphs()->GetItem(p)->LogPosition());
        TdxFloatingObjectProperties* properties = run->FloatingObjectProperties();
        properties->SetActualSize(TSize{2880, 1440});
        properties->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
        properties->SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
        properties->SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
      }
    // From the end, so that the paragraphs still to convert keep their indices; a paragraph
    // outside tables always follows the last table.
    // Each cell 3 inches wide, and each group of a picture's paragraph, the table and the next
    // paragraph on a page of its own, so that no table runs over two pages.
    if (ATables)
      for (int32_t p = (Table().Paragraphs()->Count() - 4) / 4 * 4; p >= 0; p -= 4) {
        TdxTable* table = Table().ConvertParagraphsToTable(p + 1, 1, 2);
        table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
        table->ForEachCell([](TdxTableCell* ACell) {
          ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
          ACell->Properties()->PreferredWidth()->SetValue(4320);
        });
        if (p > 0) Table().Paragraphs()->GetItem(p)->ParagraphProperties()->SetPageBreakBefore(true);
      }
    Model->History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  void InvalidateAll() {
    for (int32_t i = 0; i < Table().Paragraphs()->Count(); ++i)
      Table().Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxMeasuringGraphics> Graphics;
  std::unique_ptr<TdxCountingScreenBoxMeasurer> Measurer;
};

struct TdxBenchLayout {
  explicit TdxBenchLayout(TdxBenchDocument& ADocument)
      : Layout(ADocument.Model.get(),
               std::make_shared<TdxSingleBoxMeasurerProvider>(ADocument.Measurer.get())),
        Controller(&Layout, &ADocument.Table()),
        Formatter(&Controller) {}
  TdxDocumentLayout Layout;
  TdxPrintLayoutViewDocumentFormattingController Controller;
  TdxDocumentFormatter Formatter;
};

// The number of paragraphs that fill APages pages: estimated from a few, then corrected by
// laying out the estimate.
int32_t ParagraphsForPages(int32_t APages, bool APictures, bool ATables = false) {
  int32_t paragraphs = 40;
  for (int32_t attempt = 0; attempt < 3; ++attempt) {
    TdxBenchDocument document(paragraphs, APictures, ATables);
    TdxBenchLayout layout(document);
    layout.Formatter.FormatToEnd();
    const int32_t pages = layout.Layout.Pages().Count();
    if (pages == APages) break;
    paragraphs = static_cast<int32_t>(static_cast<double>(paragraphs) * APages / pages + 0.5);
  }
  return paragraphs;
}

int32_t PagesWithPictures(TdxDocumentLayout& ALayout) {
  int32_t result = 0;
  for (int32_t i = 0; i < ALayout.Pages().Count(); ++i)
    if (!ALayout.Pages()[i]->FloatingObjects().Empty()) ++result;
  return result;
}

void LayOutPages(benchmark::State& AState, bool APictures, bool ATables = false) {
  platform::EnsureGuiApplication();
  const auto requested = static_cast<int32_t>(AState.range(0));
  TdxBenchDocument document(ParagraphsForPages(requested, APictures, ATables), APictures, ATables);
  int32_t withPictures = 0;
  int32_t pages = 0;
  double first = 0;
  double rest = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    document.InvalidateAll();
    AState.ResumeTiming();
    TdxBenchLayout layout(document);
    const auto start = std::chrono::steady_clock::now();
    auto firstHundred = start;
    while (layout.Formatter.FormatNextRow().FormattingProcess != TdxFormattingProcess::Finish)
      if (layout.Layout.Pages().Count() == 101 && firstHundred == start)
        firstHundred = std::chrono::steady_clock::now();
    const auto end = std::chrono::steady_clock::now();
    pages = layout.Layout.Pages().Count();
    withPictures = PagesWithPictures(layout.Layout);
    if (pages > 100) {
      first += std::chrono::duration<double>(firstHundred - start).count();
      rest += std::chrono::duration<double>(end - firstHundred).count();
    }
    benchmark::DoNotOptimize(pages);
  }
  // Whether a page costs the same at the end of a long document as at its start.
  if (pages > 100) {
    const double iterations = static_cast<double>(AState.iterations());
    AState.counters["first_100_pages_us_per_page"] = first * 1e6 / (100.0 * iterations);
    AState.counters["later_pages_us_per_page"] = rest * 1e6 / ((pages - 100) * iterations);
  }
  AState.counters["pages"] = pages;
  if (APictures) AState.counters["pages_with_pictures"] = withPictures;
  AState.counters["time_per_page_us"] = benchmark::Counter(
      static_cast<double>(pages) * static_cast<double>(AState.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
void BM_LayOutPages(benchmark::State& AState) { LayOutPages(AState, false); }
void BM_LayOutPagesWithPictures(benchmark::State& AState) { LayOutPages(AState, true); }
void BM_LayOutPagesWithTables(benchmark::State& AState) { LayOutPages(AState, true, true); }
// Enough iterations that the first, cold one (fonts, measuring caches) does not set the figure.
BENCHMARK(BM_LayOutPages)->Arg(100)->Arg(500)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutPagesWithPictures)->Arg(100)->Arg(500)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutPagesWithTables)->Arg(100)->Arg(500)->MinTime(3)->Unit(benchmark::kMillisecond);

// The first paragraph that begins on page APage (0-based), after that page's first paragraph.
int32_t ParagraphOnPage(TdxDocumentLayout& ALayout, TdxPieceTable& ATable, int32_t APage) {
  const int32_t start = ALayout.Pages()[APage]->GetFirstPosition(&ATable).ParagraphIndex();
  return start + 1;
}

// The editing control marks the edited paragraph for measuring again and resets from the edit.
// Kept out of line, so that a profiler can count this step alone:
//   valgrind --tool=callgrind --toggle-collect='*RelayoutAfterEdit*' layout_bench
//       --benchmark_filter=BM_TypeOnPage/
[[gnu::noinline]] void RelayoutAfterEdit(TdxBenchLayout& ALayout, TdxPieceTable& ATable, int32_t AParagraph,
                                         int32_t AAt, int32_t AChangeEnd) {
  ATable.Paragraphs()->GetItem(AParagraph)->BoxCollection().InvalidateBoxes();
  TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, AAt);
  ALayout.Controller.ResetFrom(from, false,
                               TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, AChangeEnd));
  ALayout.Formatter.RestartFromParagraph(from.ParagraphIndex());
  ALayout.Formatter.FormatToEnd();
}

void TypeOnPage(benchmark::State& AState, bool APictures, bool ATables = false) {
  platform::EnsureGuiApplication();
  const auto requested = static_cast<int32_t>(AState.range(0));
  TdxBenchDocument document(ParagraphsForPages(requested, APictures, ATables), APictures, ATables);
  TdxPieceTable& table = document.Table();
  TdxBenchLayout layout(document);
  layout.Formatter.FormatToEnd();
  const int32_t pages = layout.Layout.Pages().Count();
  int32_t paragraph = ParagraphOnPage(layout.Layout, table, pages / 2 - 1);
  // With tables the character goes into the first cell on the page of a table that the page holds
  // whole: a table that goes on over the next page is laid out there again too.
  if (ATables) {
    const TdxPage& page = *layout.Layout.Pages()[pages / 2 - 1];
    const int32_t last = page.GetLastPosition(&table).LogPosition();
    for (; paragraph + 1 < table.Paragraphs()->Count(); ++paragraph) {
      const TdxTableCell* cell = table.TableCellsManager()->GetCell(paragraph);
      if (!cell) continue;
      const TdxTable& owner = *cell->Table();
      if (table.Paragraphs()->GetItem(owner.EndParagraphIndex())->EndLogPosition() <= last) break;
      paragraph = owner.EndParagraphIndex();
    }
  }
  int32_t formattedAgain = 0;
  int32_t pagesCompleted = 0;
  layout.Controller.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    if (!AArgs.DocumentFormattingComplete()) ++pagesCompleted;
  });
  double seconds = 0;
  bool restored = true;
  int32_t pagesPutBack = 0;
  int32_t measuredAgain = 0;
  const auto relayout = [&](int32_t AAt, int32_t AChangeEnd) {
    RelayoutAfterEdit(layout, table, paragraph, AAt, AChangeEnd);
  };
  for (auto _ : AState) {
    AState.PauseTiming();
    const int32_t at = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 2;
    table.InsertText(at, u"x");
    pagesCompleted = 0;
    const int32_t measuredBefore = document.Measurer->ParagraphsMeasured;
    AState.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    relayout(at, at + 1);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    AState.PauseTiming();
    pagesPutBack = layout.Controller.RestoredPageCount();
    // The page of the edit is completed again; the next one begins, and the kept pages take over.
    formattedAgain = pagesCompleted;
    restored = restored && layout.Layout.Pages().Count() == pages;
    measuredAgain = document.Measurer->ParagraphsMeasured - measuredBefore;
    table.DeleteContent(at, 1, false);
    relayout(at, at);
    AState.ResumeTiming();
  }
  if (!restored) AState.SkipWithError("the kept pages did not come back");
  AState.counters["pages"] = pages;
  AState.counters["relayout_ms"] = seconds * 1000.0 / static_cast<double>(AState.iterations());
  AState.counters["pages_formatted_again"] = formattedAgain;
  AState.counters["paragraphs_measured_again"] = measuredAgain;
  AState.counters["pages_put_back"] = pagesPutBack;
  if (APictures) AState.counters["pages_with_pictures"] = PagesWithPictures(layout.Layout);
}
void BM_TypeOnPage(benchmark::State& AState) { TypeOnPage(AState, false); }
void BM_TypeOnPageWithPictures(benchmark::State& AState) { TypeOnPage(AState, true); }
void BM_TypeOnPageWithTables(benchmark::State& AState) { TypeOnPage(AState, true, true); }
BENCHMARK(BM_TypeOnPage)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOnPageWithPictures)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOnPageWithTables)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
