// Saving documents of 10,000 and 100,000 paragraphs as DOCX (ten runs of varied formatting per
// paragraph, a 2 x 2 table per 100 paragraphs) and opening the saved package: into a document as
// into the open one (the reader reads a trial first), and through a document server, which opens
// it into a new document read once and swaps that in. Prints seconds and the peak heap of each,
// and whether our own package was refused (with the reader's message).
//
// Figures (-O2, shared machine): opening 10,000 / 100,000 paragraphs took 1.26 / 10.8-12.2 s with
// the trial read, the way every open went before the servers swapped a new document in, and
// 0.52 / 5.6 s through the server now (peak heap 46 / 433 MB there: the server's own services).
//
// Figures (-O2, shared machine, pinned to free cores): opening 10,000 / 100,000 paragraphs peaked
// at 46.9 / 516 MB (4.7 / 5.2 KB per paragraph) while the load kept every step it recorded until
// its end; with the steps freed between paragraphs 34.3 / 351 MB (3.4 / 3.5 KB), in about the same
// time (1.3-1.9 / 11.5-13.4 s, half of it the trial read that keeps the open document safe). The
// heap sampler once read the allocator's count every 100 microseconds, which stalled the load's
// allocations: the 100,000-paragraph open took 29.5 s under it.
//
// Figures (-O2, loaded shared machine), 100,000 paragraphs, peak heap and main-part reads: in place
// 353.7 MB, 2 reads before the property objects and paragraphs were made smaller, 272.7 MB, 2
// reads after; through the server 437.7 MB, 1 read before, 378.8 MB, 1 read after; through the
// API document of a server 357.8 MB, 1 read (it went the in-place way with 2 reads before); read
// once with the field services, no server, 357.6 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/testing/DocxLoadSupport.h"

namespace {

void BuildDocument(TdxDocumentModel& AModel, int32_t AParagraphs) {
  static const char16_t* const Texts[] = {
      u"Lorem ipsum ",    u"dolor sit amet, ",    u"\u041F\u0440\u0438\u0432\u0435\u0442 ",
      u"consectetur ",    u"adipiscing elit ",    u"sed do ",
      u"eiusmod tempor ", u"\u043C\u0438\u0440 ", u"incididunt ",
      u"ut labore. "};
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  AModel.BeginUpdate();
  TdxInputPosition position(&table);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  uint32_t seed = 7;
  for (int32_t p = 0; p < AParagraphs; ++p) {
    for (int32_t r = 0; r < 10; ++r) {
      TdxCharacterFormattingInfo info;
      info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
      info.SetFontBold(r % 3 == 0);
      info.SetFontItalic(r % 4 == 1);
      info.SetDoubleFontSize(20 + 2 * (r % 3));
      if (r % 5 == 2) info.SetForeColor(0xFFC00000u);
      position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
      position.MergedCharacterFormatting().CopyFrom(info);
      // A word of its own in every run, so that the package deflates as a real document does
      // rather than past the ratio a package may inflate to.
      String words = Texts[(p + r) % 10];
      seed = seed * 1103515245u + 12345u;
      for (int c = 0; c < 6; ++c) words += static_cast<Char>(u'a' + (seed >> (c * 4 + 4)) % 26);
      words += u' ';
      table.InsertText(position, words);
    }
    if (p + 1 == AParagraphs) break;
    table.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
  for (int32_t p = 50; p + 4 <= AParagraphs; p += 100)
    static_cast<TdxPieceTable&>(table).ConvertParagraphsToTable(p, 2, 2);
  AModel.EndUpdate();
}

std::vector<uint8_t> Save(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

void BM_DocxSave(benchmark::State& AState) {
  TdxDocumentModel model;
  BuildDocument(model, static_cast<int32_t>(AState.range(0)));
  int64_t peak = 0, size = 0;
  double seconds = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<uint8_t> package = Save(model);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, sampler.Stop());
    size = static_cast<int64_t>(package.size());
    benchmark::DoNotOptimize(package.data());
  }
  AState.counters["seconds"] = seconds;
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["package_MB"] = static_cast<double>(size) / (1 << 20);
}

// Opens the saved package once per iteration through AOpen (bytes in, paragraphs read out) and
// prints the seconds and peak heap of the open.
template <typename TOpen>
void MeasureOpen(benchmark::State& AState, const TOpen& AOpen) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  std::vector<uint8_t> package;
  {
    TdxDocumentModel model;
    BuildDocument(model, static_cast<int32_t>(AState.range(0)));
    package = Save(model);
  }
  int64_t peak = 0, paragraphs = 0;
  double seconds = 0;
  bool refused = false;
  for (auto _ : AState) {
    platform::MemoryStream stream(package);
    LiveHeapPeakSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    try {
      paragraphs = AOpen(stream);
    } catch (const std::exception& E) {
      refused = true;  // our own file refused: shown, not a crash of the whole run
      AState.SetLabel(E.what());
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, sampler.Stop());
  }
  AState.counters["refused"] = refused ? 1 : 0;
  AState.counters["seconds"] = seconds;
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["paragraphs"] = static_cast<double>(paragraphs);
  // How often the open read the main part (the counting reader of richedit/testing).
  AState.counters["main_part_reads"] = DocxMainPartReads();
}

// Into a document as into the open one: the reader reads a trial first, which keeps the document
// as it was should the file fail.
void BM_DocxOpen(benchmark::State& AState) {
  MeasureOpen(AState, [](platform::MemoryStream& AStream) -> int64_t {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    CountDocxMainPartReads(model);
    LoadDocument(model, AStream, TdxRichEditDocumentFormat::OpenXml);
    return model.MainPieceTable()->Paragraphs()->Count();
  });
}

// Into a document that goes should the load fail, with the field services and no server: read
// once, as the server reads. The field services alone add about 85 MB to the peak of 100,000
// paragraphs (357.6 MB with them, 272.6 without, and 273.6 in place with the trial read without
// them): the fields' update on load, not the reads, is what the server's route costs more.
void BM_DocxOpenOnce(benchmark::State& AState) {
  MeasureOpen(AState, [](platform::MemoryStream& AStream) -> int64_t {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    AddFieldServices(model);
    SetDiscardedOnFailedLoad(model, true);
    CountDocxMainPartReads(model);
    LoadDocument(model, AStream, TdxRichEditDocumentFormat::OpenXml);
    return model.MainPieceTable()->Paragraphs()->Count();
  });
}

// The editor's route: a document server opens the package into a new document, read once, and
// swaps it in (the document it replaces goes too, within the time).
// Opens the package in a new document server through ALoad, its main part reads counted.
template <typename TLoad>
void MeasureOpenInServer(benchmark::State& AState, TLoad ALoad) {
  // A server measures with the screen's fonts, which need the toolkit's application object.
  platform::EnsureGuiApplication();
  RegisterScreenMeasurementFactories();
  MeasureOpen(AState, [&](platform::MemoryStream& AStream) -> int64_t {
    TdxInternalRichEditDocumentServer server;
    AddDocumentFormatServices(*server.DocumentModel());
    CountDocxMainPartReads(*server.DocumentModel());
    ALoad(server, AStream);
    return server.DocumentModel()->MainPieceTable()->Paragraphs()->Count();
  });
}

void BM_DocxOpenInServer(benchmark::State& AState) {
  MeasureOpenInServer(AState,
                      [](TdxInternalRichEditDocumentServer& AServer, platform::MemoryStream& AStream) {
                        AServer.LoadDocument(AStream, TdxRichEditDocumentFormat::OpenXml);
                      });
}

// A program's route: the API document of a server opens the package. It read a trial first, as
// into the open document, before it went through the server.
void BM_DocxOpenThroughApi(benchmark::State& AState) {
  MeasureOpenInServer(
      AState, [](TdxInternalRichEditDocumentServer& AServer, platform::MemoryStream& AStream) {
        NativeDocumentOf(*AServer.InnerServer())->LoadDocument(AStream, TdxRichEditDocumentFormat::OpenXml);
      });
}

}  // namespace

BENCHMARK(BM_DocxSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocxOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocxOpenOnce)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocxOpenInServer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DocxOpenThroughApi)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  platform::ReleaseGuiApplication();
  benchmark::Shutdown();
  return 0;
}
