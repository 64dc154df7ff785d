// Walking a large document the way every writer does: a document of paragraphs with a bookmark
// on every tenth one, walked through an exporter that only counts what it is handed.
//
// Two shapes of bookmark: over whole paragraphs (their bounds fall on run starts, so the walk
// splits nothing) and starting in the middle of a paragraph (every start splits a run, which
// the walk undoes afterwards), the second also with a field in every tenth paragraph. Each is
// run at a tenth of the full size and at the full size of 100,000 paragraphs and 10,000
// bookmarks; the counters print the time per run and per paragraph, which should stay flat
// between the two sizes.
//
// Building a table of contents walks the same way: a document with a heading on every tenth
// paragraph and a TOC field at its start is updated again and again (the bookmarks of the first
// update are reused), at 100 and at 1,000 headings; the time per entry should stay flat.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/TocField.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/ParagraphStyle.h"

namespace {

class TdxCountingExporter : public TdxDocumentModelExporter {
 public:
  using TdxDocumentModelExporter::Export;
  using TdxDocumentModelExporter::TdxDocumentModelExporter;
  void Export(platform::Stream&) override { Export(); }

  int64_t Runs = 0;
  int64_t Boundaries = 0;

  void ExportBookmarkStart(TdxBookmark&) override { ++Boundaries; }
  void ExportBookmarkEnd(TdxBookmark&) override { ++Boundaries; }

 protected:
  void ExportTextRun(TdxTextRun&) override { ++Runs; }
  void ExportParagraphRun(TdxParagraphRun&) override { ++Runs; }
};

// AParagraphs paragraphs of 40 characters; a bookmark on every tenth, over the whole paragraph or
// from its fifth character; with AFields, a field with a result in every tenth paragraph too
// (five paragraphs on from each bookmark), whose run indices every split and join moves.
std::unique_ptr<TdxDocumentModel> MakeDocument(int32_t AParagraphs, bool AMidRun, bool AFields) {
  auto model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  const String line = u"the quick brown fox jumps over a lazy do";
  String text;
  text.reserve(static_cast<size_t>(AParagraphs) * (line.size() + 1));
  for (int32_t i = 0; i < AParagraphs; ++i) {
    if (i > 0) text += u"\r";
    text += line;
  }
  main.InsertPlainText(0, text);
  if (AFields) {
    // Back to front, so that the paragraphs still to do keep their positions.
    for (int32_t i = (AParagraphs - 6) / 10 * 10 + 5; i >= 5; i -= 10) {
      const int32_t start = main.Paragraphs()->GetItem(i)->LogPosition() + 10;
      main.CreateFieldWithResult(start, start + 4, 5);
    }
  }
  for (int32_t i = 0; i < AParagraphs; i += 10) {
    const int32_t start = main.Paragraphs()->GetItem(i)->LogPosition() + (AMidRun ? 5 : 0);
    main.CreateBookmark(start, AMidRun ? 20 : static_cast<int32_t>(line.size()),
                        u"b" + platform::IntToStr(i));
  }
  model->History()->Clear();
  return model;
}

void BM_DocumentWalk(benchmark::State& AState) {
  const auto paragraphs = static_cast<int32_t>(AState.range(0));
  const bool midRun = AState.range(1) != 0;
  const bool fields = AState.range(2) != 0;
  std::unique_ptr<TdxDocumentModel> model = MakeDocument(paragraphs, midRun, fields);
  // The first walk fills the runs' merged-formatting caches, which every later walk reads: a
  // one-time cost of a document that would otherwise fall on the first timed run alone and
  // weigh the larger size, measured with fewer runs, more.
  TdxCountingExporter(model.get(), nullptr).Export();
  int64_t runs = 0;
  for (auto _ : AState) {
    TdxCountingExporter exporter(model.get(), nullptr);
    exporter.Export();
    runs = exporter.Runs;
    benchmark::DoNotOptimize(exporter.Boundaries);
  }
  AState.counters["runs"] = static_cast<double>(runs);
  AState.counters["per_run"] = benchmark::Counter(static_cast<double>(runs) * AState.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  AState.counters["per_paragraph"] =
      benchmark::Counter(static_cast<double>(paragraphs) * AState.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DocumentWalk)
    ->ArgNames({"paragraphs", "midrun", "fields"})
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({100000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// Every paragraph on its own page, so that each entry's reference resolves to a number.
class TdxParagraphPages : public IdxPageNumberService {
 public:
  int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) override {
    return APieceTable.FindParagraphIndex(ALogPosition) + 1;
  }
  int32_t GetPageCount() override { return -1; }
};

// A TOC field, then AHeadings groups of a level-1 heading and nine body paragraphs.
std::unique_ptr<TdxDocumentModel> MakeTocDocument(int32_t AHeadings) {
  auto model = std::make_unique<TdxDocumentModel>();
  model->AddService<IdxPageNumberService>(std::make_shared<TdxParagraphPages>());
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  const String group =
      u"Heading\rthe quick brown fox jumps over a lazy dog\rbody\rbody\rbody\rbody\rbody\rbody\rbody\rbody";
  String text = u"TOCx";
  for (int32_t i = 0; i < AHeadings; ++i) text += u"\r" + group;
  main.InsertPlainText(0, text);
  main.CreateFieldWithResult(0, 3, 1);
  TdxParagraphStyleCollection& styles = *model->ParagraphStyles();
  const int32_t heading = styles.GetHeadingParagraphStyle(1);
  styles.GetItem(heading)->ParagraphProperties()->SetOutlineLevel(1);
  for (int32_t i = 0; i < AHeadings; ++i)
    main.Paragraphs()->GetItem(1 + i * 10)->SetParagraphStyleIndex(heading);
  model->History()->Clear();
  return model;
}

// The table itself: the walk, the entries with their bookmarks found again, and the page
// numbers of the generated document's references.
void BM_TableOfContentsBuild(benchmark::State& AState) {
  const auto headings = static_cast<int32_t>(AState.range(0));
  std::unique_ptr<TdxDocumentModel> model = MakeTocDocument(headings);
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  TdxFieldUpdater(main).UpdateField(main.GetTocFields().front());
  const TdxField& field = *main.GetTocFields().front();
  std::unique_ptr<TdxCalculatedFieldBase> parsed = TdxFieldCalculatorService::ParseField(main, field);
  auto& toc = dynamic_cast<TdxTocField&>(*parsed);
  int32_t paragraphs = 0;
  for (auto _ : AState) {
    std::unique_ptr<TdxDocumentModel> table = toc.CreateTableOfContents(main, field);
    paragraphs = table->MainPieceTable()->Paragraphs()->Count();
    benchmark::DoNotOptimize(paragraphs);
  }
  AState.counters["entries"] = static_cast<double>(paragraphs - 1);
  AState.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(headings) * AState.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TableOfContentsBuild)
    ->ArgNames({"headings"})
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The whole field update: the table built, then put in place of the old one in the document.
void BM_TableOfContents(benchmark::State& AState) {
  const auto headings = static_cast<int32_t>(AState.range(0));
  std::unique_ptr<TdxDocumentModel> model = MakeTocDocument(headings);
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  // The first update places the bookmarks; the measured ones find them again.
  TdxFieldUpdater(main).UpdateField(main.GetTocFields().front());
  for (auto _ : AState) {
    const int32_t updated = TdxFieldUpdater(main).UpdateField(main.GetTocFields().front());
    benchmark::DoNotOptimize(updated);
    AState.PauseTiming();
    model->History()->Clear();  // the undo steps would otherwise pile up across runs
    AState.ResumeTiming();
  }
  AState.counters["bookmarks"] = static_cast<double>(main.Bookmarks()->Count());
  AState.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(headings) * AState.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TableOfContents)->ArgNames({"headings"})->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
