// The cost of one item of a document as the readers load it and the layout puts it on pages, at
// two sizes ten times apart: DOCX complex fields nested deep (with results, and PAGE fields
// without), DOCX paragraphs, RTF paragraphs,
// DOCX tab characters in one paragraph and DOCX tab stops of one paragraph, and one word of
// megabytes. Each file is built in memory, loaded into a new document and laid out with the
// system's fonts (headless: run with QT_QPA_PLATFORM=offscreen). Prints the load's and the
// layout's microseconds per item, so that a cost that grows with the document shows as a ratio
// above one between the two sizes, and the peak heap per item of the load.
//
// Figures (Release, shared machine; load / layout microseconds per item at the two sizes, or at
// all three for DOCX paragraphs):
// - NestedFields 1,000 / 10,000: load 1,460 / 21,600 before (1.5 / 216 s), 36 / 39 after; layout
//   11 / 192 while the innermost field of a run was found by a walk up the parents of the field
//   found first, 2.2 / 3.2 since it is found down the field tree (12 / 180 to 240 before on the
//   same machine).
// - NestedPageFields 1,000 / 10,000 (PAGE fields each in the code of the one before, updated by
//   the load): load 25 / 304, layout 4.2 / 1.8, once a run shift is noted on whole subtrees of the
//   fields holding it and a new result re-sums the run positions only from its start; load 19 /
//   82 (0.82-0.89 s against 1.18 s) once those are summed only as far as asked. Then still growing
//   (30 / 73, 24 times): every result looked its run up by walks of the one paragraph's 45,000
//   runs; 14 / 11 since the result's positions come from the updater's sums, its insertion is
//   told its run and its formatting goes to the runs counted back from its end mark (7.4 times).
// - NestedPageFieldsPaged 1,000 / 10,000 (the same with the page numbers of a print layout, as
//   the editor loads it; the load lays the text out, so no layout time): load 38 / 567 (5.67 s)
//   while a box's position was summed from its paragraph's start for every page asked, 24 / 96
//   (0.96 s) since the piece table walks from the paragraph's nearer end; 18 / 70 (38 times)
//   later, 16 / 11 with the results' positions and runs known (6.9 times).
// - DocxParagraphs 10,000 / 100,000 / 300,000: load 15.6 / 15.4 / 17.8, layout 51 / 73 / 60: flat,
//   but 300,000 paragraphs take 5.3 s to load and 18.0 s to lay out.
//   With runs and paragraphs of one make sharing one merge of their formatting: layout 44 / 43 / 50
//   (300,000 paragraphs: 5.5 s to load, 15.0 s to lay out, against 22.0 s on the same hour before);
//   a paired profile of 100,000 paragraphs puts the layout at 2.40 times the shaping's cost, from
//   2.93 (18 % less), the merges at 1.5 % of it from a quarter.
//   With the words measured ahead on three workers and the main text read without an edit
//   command per run and paragraph (two pairs of runs, before then after, on a loaded machine):
//   load 0.166 / 1.58 / 4.86 s and 0.172 / 1.47 / 4.73 s before, 0.117 / 1.40 / 3.81 s and
//   0.119 / 1.22 / 3.71 s after; layout 0.387 / 4.22 / 14.0 s and 0.356 / 4.12 / 15.0 s before,
//   0.280 / 3.11 / 11.8 s and 0.225 / 2.66 / 8.09 s after; pages 371 / 3,704 / 11,112 throughout.
//   LOAD_COST_MEASURE_AHEAD=0 lays out as before (100,000 paragraphs: 4.1 to 5.2 s against 2.4 to
//   3.3 s with three workers; six workers were no faster than three).
//   With the layout no longer waiting for the workers (the next batch out half way through the
//   last, a word not measured yet measured by the layout) and one character formatter for all
//   paragraphs (two pairs of runs): layout 0.225 / 2.54 / 7.59 s and 0.261 / 2.95 / 8.37 s before,
//   0.186 / 2.18 / 6.84 s and 0.259 / 2.41 / 7.08 s after; pages the same.
//   With the text buffer's character look-up inline, a run told not hidden without its merged
//   formatting while no merged formatting hides text, and a paragraph outside tables finding no
//   cell without its index (300,000 paragraphs, runs of both binaries back to back on a shared
//   machine): layout 2.02-2.33 s over seven runs before, 1.99-2.16 s over five after; load
//   0.67-0.75 s before, 0.73-0.95 s after (the load's instructions are the same, 303.9 million
//   for 10,000 paragraphs both ways by callgrind); pages 11,112 both.
// - RtfParagraphs 20,000 / 200,000: load 12.7 / 13.1, layout 32.6 / 33.8.
// - DocxTabCharacters 10,000 / 100,000: load 7.4 / 11.3, layout 10.2 / 12.7. Later layout 3.5 /
//   5.1 (14 to 18 times in seconds) with 7,590 / 0 words measured ahead: its one run went to the
//   workers whole in one batch, whose words past 8,192 were never found; 4.7 / 2.8-3.2 since a
//   batch takes a run's words a batch at a time (9,000 / 97,000 measured ahead).
// - DocxTabStops 10,000 / 100,000: load 3.0 / 374 before (every stop that repeated the position
//   cut to the largest one sorted the whole list), 3.9 / 3.1 after.
// - LongWord 1 MB / 10 MB: 248 / 2,474 pages (printed as 2.474k). Load 0.03 / 0.03, layout 19.4 /
//   20.7 a character before: flat, but 217 s for the 10 MB word, as the rest of the word's box
//   (3,000 characters) was measured whole at every row to learn that it does not fit; 5.2 / 5.8
//   after (60 s), the box told overfull from its leading characters by the measurement the row's
//   cut makes anyway.
// - Peak heap per loaded paragraph (heap_B_per_item): DocxParagraphs 10,000 / 100,000 989 / 1,059
//   bytes before, 637 / 697 after; RtfParagraphs 20,000 1,373 before, 969 after. The live model was
//   896 bytes a DOCX paragraph (heaptrack), 575 after: every property object lost an event that
//   only styles and tables listen to (now made on the first subscription) and two bracket
//   interfaces nothing called through, and a paragraph makes its tab-stop object and its layout
//   boxes only when first asked for them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "bench/DocxBenchFiles.h"
#include "bench/LiveHeap.h"
#include "bench/ScreenLayout.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/zip/Zip.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/view/LayoutServices.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

using benchdocx::DocxPackage;
using benchdocx::Word;

std::vector<uint8_t> Bytes(const std::string& AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}

std::string Num(int64_t AValue) { return std::to_string(AValue); }

struct TCase {
  TdxRichEditDocumentFormat Format;
  std::function<std::vector<uint8_t>(int64_t)> Build;
  bool PageNumbers = false;  // the load's PAGE fields find their pages in a print layout
};

// Page numbers from a print layout of the document measured with the system's fonts, as the
// editor's document server gives them; outlives the document it serves.
struct TPageNumbers {
  explicit TPageNumbers(TdxDocumentModel& AModel)
      : Graphics(std::make_unique<TdxScreenTextMeasuringDevice>(LayoutUnitDpi(AModel))),
        Measurer(&AModel, &Graphics) {
    AModel.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(AModel)));
    Measurer.SetPieceTable(AModel.MainPieceTable());
    AddLayoutServices(AModel, std::make_shared<TdxSingleBoxMeasurerProvider>(&Measurer));
  }
  TdxMeasuringGraphics Graphics;
  TdxScreenBoxMeasurer Measurer;
};

// Into a new document with the field services, as the editor opens a file: read once (the document
// goes should the load fail, so no trial read keeps it safe), its fields updated on load.
void Load(const TCase& ACase, TdxDocumentModel& AModel, const std::vector<uint8_t>& AFile,
          std::optional<TPageNumbers>& APageNumbers) {
  AddFieldServices(AModel);
  if (ACase.PageNumbers) APageNumbers.emplace(AModel);
  SetDiscardedOnFailedLoad(AModel, true);
  platform::MemoryStream stream(AFile);
  if (ACase.Format == TdxRichEditDocumentFormat::OpenXml)
    LoadDocumentOpenXmlContent(AModel, stream);
  else
    LoadDocumentRtfContent(AModel, stream);
}

// LOAD_COST_MEASURE_AHEAD=N lays out with N workers measuring words ahead (0: none); unset, the
// measurer's default.
int32_t MeasureAheadThreads() {
  const char* value = std::getenv("LOAD_COST_MEASURE_AHEAD");
  return value != nullptr && *value != 0 ? std::atoi(value) : -1;
}

// LOAD_COST_SAVE_DIR=folder writes each case's file there (<benchmark>_<items>.docx or .rtf), to
// open it in another program.
void SaveCaseFile(const char* AName, int64_t AItems, const TCase& ACase, const std::vector<uint8_t>& AFile) {
  const char* folder = std::getenv("LOAD_COST_SAVE_DIR");
  if (folder == nullptr || *folder == 0) return;
  const std::string path = std::string(folder) + "/" + AName + "_" + Num(AItems) +
                           (ACase.Format == TdxRichEditDocumentFormat::OpenXml ? ".docx" : ".rtf");
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(AFile.data(), 1, AFile.size(), file);
    std::fclose(file);
  }
}

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

// Loads and lays out the case's file once for the times, and loads it once more under the heap
// sampler, whose polling of the allocator would slow the timed load.
void Measure(benchmark::State& AState, const char* AName, const TCase& ACase) {
  InitializeOpenXmlFormat();
  InitializeRtfFormat();
  platform::EnsureGuiApplication();
  // The first layout of the run starts the fonts and their caches: not a cost of the first case.
  static const bool warm = [] {
    TdxDocumentModel model;
    platform::MemoryStream stream(DocxPackage("<w:p><w:r><w:t>warm</w:t></w:r></w:p>"));
    LoadDocumentOpenXmlContent(model, stream);
    return LayOutWithScreenFonts(model) > 0;
  }();
  benchmark::DoNotOptimize(warm);
  const int64_t items = AState.range(0);
  const std::vector<uint8_t> file = ACase.Build(items);
  SaveCaseFile(AName, items, ACase, file);
  double loadSeconds = 0, layoutSeconds = 0;
  int64_t peak = 0, paragraphs = 0, runs = 0, measuredAhead = 0;
  int32_t pages = 0;
  for (auto _ : AState) {
    {
      std::optional<TPageNumbers> pageNumbers;
      TdxDocumentModel model;
      auto start = std::chrono::steady_clock::now();
      try {
        Load(ACase, model, file, pageNumbers);
      } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return;
      }
      loadSeconds = Seconds(start);
      paragraphs = model.MainPieceTable()->Paragraphs()->Count();
      runs = model.MainPieceTable()->Runs()->Count();
      start = std::chrono::steady_clock::now();
      // With page numbers the load lays the text out itself, measured through another font
      // cache than a second layout would set: its time is the load's.
      if (!ACase.PageNumbers) pages = LayOutWithScreenFonts(model, MeasureAheadThreads(), &measuredAhead);
      layoutSeconds = Seconds(start);
    }
    std::optional<TPageNumbers> pageNumbers;
    TdxDocumentModel model;
    LiveHeapPeakSampler sampler;
    Load(ACase, model, file, pageNumbers);
    peak = std::max(peak, sampler.Stop());
  }
  const double perItem = 1e6 / static_cast<double>(items);
  AState.counters["load_s"] = loadSeconds;
  AState.counters["layout_s"] = layoutSeconds;
  AState.counters["load_us_per_item"] = loadSeconds * perItem;
  AState.counters["layout_us_per_item"] = layoutSeconds * perItem;
  AState.counters["heap_B_per_item"] = static_cast<double>(peak) / static_cast<double>(items);
  AState.counters["paragraphs"] = static_cast<double>(paragraphs);
  AState.counters["runs"] = static_cast<double>(runs);
  AState.counters["pages"] = pages;
  AState.counters["measured_ahead"] = static_cast<double>(measuredAhead);
  AState.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
}

// Fields nested ACount deep in one paragraph: every field's code holds the next field whole.
const TCase NestedFields{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:p>";
      for (int64_t i = 0; i < ACount; ++i)
        body += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> NOSUCH " + Num(i) +
                " </w:instrText></w:r>";
      for (int64_t i = 0; i < ACount; ++i)
        body +=
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r><w:r>"
            "<w:fldChar w:fldCharType=\"end\"/></w:r>";
      return DocxPackage(body + "</w:p>");
    }};

// PAGE fields each in the code of the one before, around one word, without results: the load
// updates every field, each result going in as deep as the field stands.
const TCase NestedPageFields{
    TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
      std::string body = "<w:p>";
      for (int64_t i = 0; i < ACount; ++i)
        body += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>";
      body += "<w:r><w:t>x</w:t></w:r>";
      for (int64_t i = 0; i < ACount; ++i) body += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
      return DocxPackage(body + "</w:p>");
    }};

// The same with the page numbers of a print layout, as the editor loads the file: each field's
// page is found in it.
const TCase NestedPageFieldsPaged{NestedPageFields.Format, NestedPageFields.Build, true};

const TCase DocxParagraphs{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                             std::string body;
                             for (int64_t i = 0; i < ACount; ++i)
                               body += "<w:p><w:r><w:t>" + Word(i) + " " + Word(i + ACount) +
                                       "</w:t></w:r></w:p>";
                             return DocxPackage(body);
                           }};

const TCase RtfParagraphs{TdxRichEditDocumentFormat::Rtf, [](int64_t ACount) {
                            std::string rtf = "{\\rtf1\\ansi\\deff0";
                            for (int64_t i = 0; i < ACount; ++i) rtf += Word(i) + "\\par ";
                            return Bytes(rtf + "}");
                          }};

// Tab characters in one paragraph, a short word before each.
const TCase DocxTabCharacters{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                                std::string body = "<w:p><w:r>";
                                for (int64_t i = 0; i < ACount; ++i)
                                  body += "<w:t>" + Word(i) + "</w:t><w:tab/>";
                                return DocxPackage(body + "</w:r></w:p>");
                              }};

// Tab stops of one paragraph, and a few tabs in its text.
const TCase DocxTabStops{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                           std::string body = "<w:p><w:pPr><w:tabs>";
                           for (int64_t i = 0; i < ACount; ++i)
                             body += "<w:tab w:val=\"left\" w:pos=\"" + Num(i + 1) + "\"/>";
                           body += "</w:tabs></w:pPr><w:r>";
                           for (int i = 0; i < 20; ++i) body += "<w:t>" + Word(i) + "</w:t><w:tab/>";
                           return DocxPackage(body + "</w:r></w:p>");
                         }};

// One word of ACount letters, no space anywhere: the layout breaks it by characters.
const TCase LongWord{TdxRichEditDocumentFormat::OpenXml, [](int64_t ACount) {
                       std::string word;
                       word.reserve(static_cast<size_t>(ACount));
                       uint32_t seed = 1;
                       while (static_cast<int64_t>(word.size()) < ACount) {
                         seed = seed * 1103515245u + 12345u;
                         word += static_cast<char>('a' + (seed >> 16) % 26);
                       }
                       return DocxPackage("<w:p><w:r><w:t>" + word + "</w:t></w:r></w:p>");
                     }};

void BM_NestedFields(benchmark::State& AState) { Measure(AState, "NestedFields", NestedFields); }
void BM_NestedPageFields(benchmark::State& AState) { Measure(AState, "NestedPageFields", NestedPageFields); }
void BM_NestedPageFieldsPaged(benchmark::State& AState) {
  Measure(AState, "NestedPageFieldsPaged", NestedPageFieldsPaged);
}
void BM_DocxParagraphs(benchmark::State& AState) { Measure(AState, "DocxParagraphs", DocxParagraphs); }
void BM_RtfParagraphs(benchmark::State& AState) { Measure(AState, "RtfParagraphs", RtfParagraphs); }
void BM_DocxTabCharacters(benchmark::State& AState) {
  Measure(AState, "DocxTabCharacters", DocxTabCharacters);
}
void BM_DocxTabStops(benchmark::State& AState) { Measure(AState, "DocxTabStops", DocxTabStops); }
void BM_LongWord(benchmark::State& AState) { Measure(AState, "LongWord", LongWord); }

}  // namespace

#define OFFICE_LOAD_COST_BENCH(NAME) BENCHMARK(NAME)->Unit(benchmark::kMillisecond)->Iterations(1)
OFFICE_LOAD_COST_BENCH(BM_NestedFields)->Arg(1000)->Arg(10000);
OFFICE_LOAD_COST_BENCH(BM_NestedPageFields)->Arg(1000)->Arg(10000);
OFFICE_LOAD_COST_BENCH(BM_NestedPageFieldsPaged)->Arg(1000)->Arg(10000);
// The third size is the large document a user opens: its load and layout times are the figures.
OFFICE_LOAD_COST_BENCH(BM_DocxParagraphs)->Arg(10000)->Arg(100000)->Arg(300000);
OFFICE_LOAD_COST_BENCH(BM_RtfParagraphs)->Arg(20000)->Arg(200000);
OFFICE_LOAD_COST_BENCH(BM_DocxTabCharacters)->Arg(10000)->Arg(100000);
OFFICE_LOAD_COST_BENCH(BM_DocxTabStops)->Arg(10000)->Arg(100000);
// Characters of the word: 1 MB and 10 MB.
OFFICE_LOAD_COST_BENCH(BM_LongWord)->Arg(1 << 20)->Arg(10 << 20);

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
