// Final formatting and painting of laid-out pages, as the views do it.
//
// A plain document of 100-word paragraphs, four paragraphs to a page, 500 pages, is laid out in
// 96-dpi pixels through the print layout's page, area and column controllers; each paragraph's
// rows are made directly from its words (ten words to a row), with fixed font metrics, so that
// text measuring is not part of the figures.
//
// BM_FinalFormatPages reports the time per page of the secondary formatting (rows placed on
// their base line and aligned, character lines, highlights, brackets, squiggles).
// BM_PaintPages paints every page into a 96-dpi offscreen image through the screen exporter and
// reports the time per page. BM_TypeOnPage250 types one character into page 250, lays out again
// (the pages after it are restored), and gives secondary formatting to what needs it: it reports
// how many pages that was, which must be the changed page alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

constexpr int32_t kPages = 500;
constexpr int32_t kParagraphsPerPage = 4;
constexpr int32_t kWordsPerParagraph = 100;
constexpr int32_t kWordsPerRow = 10;
constexpr int32_t kWordLength = 6;  // five letters and a space
constexpr int32_t kRowHeight = 20;
constexpr int32_t kCharWidth = 7;
constexpr float kDpi = 96;

class BenchFontInfo : public TdxFontInfo {
 public:
  using TdxFontInfo::TdxFontInfo;
  bool CanDrawCharacter(Char) const override { return true; }
};

// Every font has the metrics of an 11-point face at 96 dpi.
class BenchFontCache : public TdxFontCache {
 protected:
  std::unique_ptr<TdxFontInfo> CreateFontInfo(const String& AFontName, int32_t ADoubleFontSize, bool ABold,
                                              bool AItalic, TdxCharacterFormattingScript AScript) override {
    TdxFontInfoMetrics metrics;
    metrics.Ascent = 12;
    metrics.Descent = 4;
    metrics.LineSpacing = 18;
    metrics.SpaceWidth = kCharWidth;
    metrics.PilcrowSignWidth = kCharWidth;
    metrics.UnderlinePosition = 2;
    metrics.UnderlineThickness = 1;
    return std::make_unique<BenchFontInfo>(AFontName, ADoubleFontSize, ABold, AItalic, AScript, metrics);
  }
};

class BenchMeasurer : public TdxBoxMeasurer {
 public:
  using TdxBoxMeasurer::TdxBoxMeasurer;
  std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) override {
    std::vector<TRect> result;
    for (size_t i = 0; i < AText.size(); ++i)
      result.push_back({static_cast<int32_t>(i) * kCharWidth, 0, static_cast<int32_t>(i + 1) * kCharWidth,
                        AFontInfo.LineSpacing()});
    return result;
  }

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    return std::make_unique<TdxTextViewInfo>(
        TSize{static_cast<int32_t>(AText.size()) * kCharWidth, AFontInfo.LineSpacing()});
  }
};

// The document, its layout and the controllers that laid it out.
struct BenchDocument {
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<BenchMeasurer> Measurer;
  std::unique_ptr<TdxDocumentLayout> Layout;
  std::unique_ptr<TdxPrintLayoutViewDocumentFormattingController> Controller;

  TdxPieceTable& Table() const { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
};

// Lays out paragraphs AFrom..ATo-1; with ATryRestore, offers the kept pages each time a page
// begins.
void BenchLayOut(BenchDocument& ADocument, int32_t AFrom, int32_t ATo, bool ATryRestore) {
  TdxDocumentLayout& layout = *ADocument.Layout;
  TdxPieceTable& table = ADocument.Table();
  for (int32_t p = AFrom; p < ATo; ++p) {
    TdxColumn* column = layout.Pages().Last()->GetLastColumn();
    if (p > 0 && p % kParagraphsPerPage == 0 && !column->IsEmpty()) {
      column = ADocument.Controller->ColumnController()->GetNextColumn(column, false);
      if (ATryRestore && ADocument.Controller->TryRestoreDroppedPages()) break;
    }
    TdxParagraph* paragraph = table.Paragraphs()->GetItem(p);
    const int32_t run = paragraph->FirstRunIndex();
    const int32_t extra = table.Runs()->GetItem(run)->Length() - kWordsPerParagraph * kWordLength;
    const int32_t rows = kWordsPerParagraph / kWordsPerRow;
    for (int32_t r = 0; r < rows; ++r) {
      auto* row = new TdxRow();
      row->SetParagraph(paragraph);
      TdxRowProcessingFlags flags;
      flags.Include(TdxRowProcessingFlag::ProcessCharacterLines);
      flags.Include(TdxRowProcessingFlag::ProcessTextHighlight);
      row->SetProcessingFlags(flags);
      const int32_t top = column->Bounds().Top + kRowHeight * ((p % kParagraphsPerPage) * rows + r);
      row->SetBounds(TRect{column->Bounds().Left, top, column->Bounds().Right, top + kRowHeight});
      int32_t x = column->Bounds().Left;
      for (int32_t w = 0; w < kWordsPerRow; ++w) {
        // A typed character lengthens the paragraph's first word.
        const int32_t grow = r == 0 && w == 0 ? extra : 0;
        const int32_t offset = (r * kWordsPerRow + w) * kWordLength + (r == 0 && w == 0 ? 0 : extra);
        auto* word = new TdxTextBox();
        word->SetStartPos(TdxFormatterPosition(run, offset, 0));
        word->SetEndPos(TdxFormatterPosition(run, offset + kWordLength - 2 + grow, 0));
        const int32_t width = (kWordLength - 1 + grow) * kCharWidth;
        word->SetBounds({x, top, x + width, top + kRowHeight});
        row->Boxes().Add(word);
        x += width;
        auto* space = new TdxSingleSpaceBox();
        space->SetStartPos(TdxFormatterPosition(run, offset + kWordLength - 1 + grow, 0));
        space->SetMinWidth(kCharWidth);
        space->SetBounds({x, top, x + kCharWidth, top + kRowHeight});
        row->Boxes().Add(space);
        x += kCharWidth;
      }
      if (r + 1 == rows) {
        auto* mark = new TdxParagraphMarkBox();
        mark->SetStartPos(TdxFormatterPosition(paragraph->LastRunIndex(), 0, 0));
        mark->SetBounds({x, top, x + kCharWidth, top + kRowHeight});
        row->Boxes().Add(mark);
      }
      column->Rows().Add(row);
    }
  }
}

void BenchFinishPrimaryFormatting(TdxDocumentLayout& ALayout) {
  for (int32_t i = 0; i < ALayout.Pages().Count(); ++i) {
    ALayout.Pages()[i]->SetPageIndex(i);
    ALayout.Pages()[i]->SetPrimaryFormattingComplete(true);
  }
}

std::unique_ptr<BenchDocument> MakeBenchDocument() {
  // Text is drawn through the toolkit's font engine, which needs its application object.
  platform::EnsureGuiApplication();
  auto document = std::make_unique<BenchDocument>();
  document->Model = std::make_unique<TdxDocumentModel>(kDpi, kDpi);
  document->Model->SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
  document->Model->SetFontCache(std::make_shared<BenchFontCache>());
  TdxPieceTable& table = document->Table();
  String paragraph;
  for (int32_t w = 0; w < kWordsPerParagraph; ++w) paragraph += u"words ";
  String text;
  for (int32_t p = 0; p < kPages * kParagraphsPerPage; ++p) {
    if (p > 0) text += u'\r';
    text += paragraph;
  }
  table.InsertPlainText(0, text);
  document->Model->History()->Clear();
  document->Measurer = std::make_unique<BenchMeasurer>(document->Model.get());
  document->Layout = std::make_unique<TdxDocumentLayout>(
      document->Model.get(), std::make_shared<TdxSingleBoxMeasurerProvider>(document->Measurer.get()));
  document->Controller =
      std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(document->Layout.get(), &table);
  BenchLayOut(*document, 0, table.Paragraphs()->Count(), false);
  BenchFinishPrimaryFormatting(*document->Layout);
  return document;
}

void BM_FinalFormatPages(benchmark::State& AState) {
  std::unique_ptr<BenchDocument> document = MakeBenchDocument();
  TdxPageCollection& pages = document->Layout->Pages();
  int32_t formatted = 0;
  int32_t loops = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    for (int32_t i = 0; i < pages.Count(); ++i) pages[i]->SetSecondaryFormattingComplete(false);
    AState.ResumeTiming();
    TdxParagraphFinalFormatter formatter(document->Layout.get());
    formatted = formatter.FormatPendingPages(pages);
    ++loops;
    benchmark::DoNotOptimize(formatted);
  }
  if (formatted != pages.Count()) {
    std::fprintf(stderr, "formatted %d loops %d\n", formatted, loops);
    AState.SkipWithError("not every page was formatted");
  }
  AState.counters["pages"] = pages.Count();
  AState.counters["time_per_page_us"] = benchmark::Counter(
      static_cast<double>(pages.Count()) * static_cast<double>(AState.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_FinalFormatPages)->Unit(benchmark::kMillisecond);

void BM_PaintPages(benchmark::State& AState) {
  std::unique_ptr<BenchDocument> document = MakeBenchDocument();
  TdxPageCollection& pages = document->Layout->Pages();
  TdxParagraphFinalFormatter formatter(document->Layout.get());
  formatter.FormatPendingPages(pages);
  const TRect pageBounds = pages[0]->Bounds();
  std::unique_ptr<platform::ImageCanvas> canvas =
      platform::ImageCanvas::Create(std::max(1, pageBounds.Width()), std::max(1, pageBounds.Height()), kDpi);
  TdxPainter painter(canvas.get());
  for (auto _ : AState) {
    for (int32_t i = 0; i < pages.Count(); ++i) {
      // Each page lands on the same image, on a fresh white sheet, as a view paints one page.
      canvas->FillRectangle(0xFFFFFFFF, {0, 0, pageBounds.Width(), pageBounds.Height()});
      TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(
          document->Model.get(), 1.0f, TdxTextColors::Default(),
          {0, 0, pageBounds.Width(), pageBounds.Height()}, nullptr, &painter);
      exporter.SetMinReadableTextHeight(document->Model->LayoutUnitConverter()->PixelsToLayoutUnits(6, kDpi));
      pages[i]->ExportTo(exporter);
      exporter.FinishExport();
    }
    benchmark::DoNotOptimize(canvas->Pixel(pageBounds.Width() / 2, pageBounds.Height() / 2));
  }
  AState.counters["pages"] = pages.Count();
  AState.counters["time_per_page_us"] = benchmark::Counter(
      static_cast<double>(pages.Count()) * static_cast<double>(AState.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PaintPages)->Unit(benchmark::kMillisecond);

void BM_TypeOnPage250(benchmark::State& AState) {
  std::unique_ptr<BenchDocument> document = MakeBenchDocument();
  TdxPieceTable& table = document->Table();
  TdxDocumentLayout& layout = *document->Layout;
  TdxParagraphFinalFormatter formatter(&layout);
  formatter.FormatPendingPages(layout.Pages());
  // The second paragraph of page 250; the typed character goes into its first word.
  const int32_t paragraph = 249 * kParagraphsPerPage + 1;
  int32_t secondaryFormatted = 0;
  bool onlyTheChangedPage = true;
  double seconds = 0;
  for (auto _ : AState) {
    const int32_t at = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 2;
    table.InsertText(at, u"x");
    TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&table, at);
    document->Controller->ResetFrom(from, false,
                                    TdxDocumentModelPosition::LogPositionToModelPosition(&table, at + 1));
    BenchLayOut(*document, from.ParagraphIndex(), table.Paragraphs()->Count(), true);
    BenchFinishPrimaryFormatting(layout);
    const auto start = std::chrono::steady_clock::now();
    secondaryFormatted = formatter.FormatPendingPages(layout.Pages());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    onlyTheChangedPage = onlyTheChangedPage && secondaryFormatted == 1 && layout.Pages().Count() == kPages;
    AState.PauseTiming();
    table.DeleteContent(at, 1, false);
    TdxDocumentModelPosition back = TdxDocumentModelPosition::LogPositionToModelPosition(&table, at);
    document->Controller->ResetFrom(back, false, back);
    BenchLayOut(*document, back.ParagraphIndex(), table.Paragraphs()->Count(), true);
    BenchFinishPrimaryFormatting(layout);
    formatter.FormatPendingPages(layout.Pages());
    AState.ResumeTiming();
  }
  if (!onlyTheChangedPage) AState.SkipWithError("more than the changed page was formatted again");
  AState.counters["secondary_formatting_ms"] = seconds * 1000.0 / static_cast<double>(AState.iterations());
  AState.counters["pages_given_secondary_formatting"] = secondaryFormatted;
}
BENCHMARK(BM_TypeOnPage250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
