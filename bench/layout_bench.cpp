// Re-layout after typing, as the print layout's controllers do it.
//
// A plain document of 100-word paragraphs, four paragraphs to a page, is laid out through the
// print layout's page, area and column controllers; each paragraph's rows are made directly from
// its words (ten words to a row), so the figures are those of the page machinery: creating pages,
// columns and rows, clearing them from a position, and putting the pages after the edit back.
// Text measuring is not part of them.
//
// BM_LayOutPages reports the time per page for 100 and 500 pages. BM_TypeOnPage250 types one
// character into a paragraph of page 250 whose rows stay the same, resets from there with the
// change's end as the editing control does, lays out the rest of that page again and begins the
// next one, where the pages kept aside take over; it reports the re-layout time and how many
// pages were formatted again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "richedit/model/DocumentLayout.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/Page.h"
#include "richedit/model/PieceTable.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

constexpr int32_t kParagraphsPerPage = 4;
constexpr int32_t kWordsPerParagraph = 100;
constexpr int32_t kWordsPerRow = 10;
constexpr int32_t kWordLength = 6;  // five letters and a space
constexpr int32_t kRowHeight = 240;

std::unique_ptr<TdxDocumentModel> PlainDocument(int32_t APages) {
  auto model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  String paragraph;
  for (int32_t w = 0; w < kWordsPerParagraph; ++w) paragraph += u"words ";
  String text;
  for (int32_t p = 0; p < APages * kParagraphsPerPage; ++p) {
    if (p > 0) text += u'\r';
    text += paragraph;
  }
  main.InsertPlainText(0, text);
  model->History()->Clear();
  return model;
}

// Lays out paragraphs AFrom..ATo-1 into the controller's layout; with ATryRestore, offers the
// kept pages each time a page begins. Answers the number of paragraphs laid out.
int32_t LayOut(TdxDocumentFormattingController& AController, TdxDocumentLayout& ALayout,
               TdxPieceTable& ATable, int32_t AFrom, int32_t ATo, bool ATryRestore) {
  int32_t laidOut = 0;
  for (int32_t p = AFrom; p < ATo; ++p) {
    TdxColumn* column = ALayout.Pages().Last()->GetLastColumn();
    if (p > 0 && p % kParagraphsPerPage == 0 && !column->IsEmpty()) {
      column = AController.ColumnController()->GetNextColumn(column, false);
      if (ATryRestore && AController.TryRestoreDroppedPages()) break;
    }
    TdxParagraph* paragraph = ATable.Paragraphs()->GetItem(p);
    const int32_t run = paragraph->FirstRunIndex();
    const int32_t rows = kWordsPerParagraph / kWordsPerRow;
    for (int32_t r = 0; r < rows; ++r) {
      auto* row = new TdxRow();
      row->SetParagraph(paragraph);
      const int32_t top = column->Bounds().Top + kRowHeight * ((p % kParagraphsPerPage) * rows + r);
      row->SetBounds(TRect{column->Bounds().Left, top, column->Bounds().Right, top + kRowHeight});
      for (int32_t w = 0; w < kWordsPerRow; ++w) {
        const int32_t offset = (r * kWordsPerRow + w) * kWordLength;
        auto* word = new TdxTextBox();
        word->SetStartPos(TdxFormatterPosition(run, offset, 0));
        word->SetEndPos(TdxFormatterPosition(run, offset + kWordLength - 2, 0));
        row->Boxes().Add(word);
        auto* space = new TdxSingleSpaceBox();
        space->SetStartPos(TdxFormatterPosition(run, offset + kWordLength - 1, 0));
        row->Boxes().Add(space);
      }
      if (r + 1 == rows) {
        auto* mark = new TdxParagraphMarkBox();
        mark->SetStartPos(TdxFormatterPosition(paragraph->LastRunIndex(), 0, 0));
        row->Boxes().Add(mark);
      }
      column->Rows().Add(row);
    }
    ++laidOut;
  }
  return laidOut;
}

void FinishLayout(TdxDocumentLayout& ALayout) {
  for (int32_t i = 0; i < ALayout.Pages().Count(); ++i)
    ALayout.Pages()[i]->SetPrimaryFormattingComplete(true);
}

void BM_LayOutPages(benchmark::State& AState) {
  const auto pages = static_cast<int32_t>(AState.range(0));
  std::unique_ptr<TdxDocumentModel> model = PlainDocument(pages);
  auto& table = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  for (auto _ : AState) {
    TdxDocumentLayout layout(model.get(), nullptr);
    TdxPrintLayoutViewDocumentFormattingController controller(&layout, &table);
    LayOut(controller, layout, table, 0, table.Paragraphs()->Count(), false);
    benchmark::DoNotOptimize(layout.Pages().Count());
  }
  AState.counters["pages"] = pages;
  AState.counters["time_per_page_us"] = benchmark::Counter(
      static_cast<double>(pages) * static_cast<double>(AState.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_LayOutPages)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_TypeOnPage250(benchmark::State& AState) {
  constexpr int32_t pages = 500;
  std::unique_ptr<TdxDocumentModel> model = PlainDocument(pages);
  auto& table = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  TdxDocumentLayout layout(model.get(), nullptr);
  TdxPrintLayoutViewDocumentFormattingController controller(&layout, &table);
  LayOut(controller, layout, table, 0, table.Paragraphs()->Count(), false);
  FinishLayout(layout);
  // The second paragraph of page 250; the typed character goes into its first word.
  const int32_t paragraph = 249 * kParagraphsPerPage + 1;
  int32_t formattedAgain = 0;
  double seconds = 0;
  bool restored = true;
  for (auto _ : AState) {
    const int32_t at = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 2;
    table.InsertText(at, u"x");
    const auto start = std::chrono::steady_clock::now();
    TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&table, at);
    controller.ResetFrom(from, false, TdxDocumentModelPosition::LogPositionToModelPosition(&table, at + 1));
    const int32_t before = layout.Pages().Count();
    LayOut(controller, layout, table, from.ParagraphIndex(), table.Paragraphs()->Count(), true);
    restored = restored && layout.Pages().Count() == pages && controller.DroppedPageCount() == 0;
    formattedAgain = before;  // the pages formatted again are those the reset kept open
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    AState.PauseTiming();
    FinishLayout(layout);
    table.DeleteContent(at, 1, false);
    TdxDocumentModelPosition back = TdxDocumentModelPosition::LogPositionToModelPosition(&table, at);
    controller.ResetFrom(back, false, back);
    LayOut(controller, layout, table, back.ParagraphIndex(), table.Paragraphs()->Count(), true);
    FinishLayout(layout);
    AState.ResumeTiming();
  }
  if (!restored) AState.SkipWithError("the kept pages did not come back");
  AState.counters["relayout_ms"] = seconds * 1000.0 / static_cast<double>(AState.iterations());
  AState.counters["pages_formatted_again"] = formattedAgain - 249;
}
BENCHMARK(BM_TypeOnPage250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
