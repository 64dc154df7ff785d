// Reading and writing RTF of 1 MB and 10 MB: varied Latin and Cyrillic runs with bold, italic,
// sizes and colours, in paragraphs of several styles, numbered and bulleted lists, old-style
// numbered paragraphs and tables (nested ones among them) of a table style, and runs of a
// character style. Prints MB/s each way and the peak heap
// bytes per MB of RTF. BM_RtfDocumentVariable: a document variable of 80,000 and 160,000 lines
// read and written (read_ms, write_ms, and the value's length as read).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"

namespace {

std::string MakeRtf(size_t ABytes) {
  static const char* const Runs[] = {
      "{\\b Lorem ipsum dolor sit amet, }",
      "{\\i\\fs28 consectetur adipiscing elit, }",
      "{\\f1 \\u1055\\'3f\\u1088\\'3f\\u1080\\'3f\\u1074\\'3f\\u1077\\'3f\\u1090\\'3f, "
      "\\u1084\\'3f\\u1080\\'3f\\u1088\\'3f! }",
      "{\\cf1 sed do eiusmod tempor }",
      "{\\ul\\cf2 incididunt ut labore }",
      "{\\cs10\\f1\\b \\u1058\\'3f\\u1077\\'3f\\u1082\\'3f\\u1089\\'3f\\u1090\\'3f }",
  };
  std::string rtf =
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1\\fcharset204 Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  rtf +=
      "{\\stylesheet{\\ql\\fs22 Normal;}{\\s1\\sbasedon0\\snext2\\slink10\\b\\fs32 heading 1;}"
      "{\\s2\\sbasedon0\\li360\\sa120 Body;}{\\*\\cs10\\b\\fs32 Heading 1 Char;}"
      "{\\*\\ts11\\tsrowd\\i\\trbrdrt\\brdrs\\brdrw10\\tsvertalc\\tscellpaddl108\\tscellpaddfl3 Grid;}"
      "{\\*\\ts11\\tscfirstrow\\b\\tscellcbpat1 Grid;}}"
      "{\\*\\listtable{\\list\\listhybrid{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4{\\leveltext\\'04\\'00.\\'01.;}"
      "{\\levelnumbers\\'01\\'03;}\\fi-360\\li1440}\\listid1}"
      "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 "
      "?;}{\\levelnumbers;}\\fi-360\\li720}\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
      "{\\listoverride\\listid1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls3}}";
  // Paragraph starts in turn: a heading, body text, list items of each list, an old-style
  // numbered paragraph.
  static const char* const Starts[] = {
      "\\pard\\plain\\s1\\ql\\sa120 ",
      "\\pard\\plain\\s2\\ql\\sa120 ",
      "\\pard\\plain\\ls1\\ilvl0\\ql\\sa120 ",
      "\\pard\\plain\\ls1\\ilvl1\\ql\\sa120 ",
      "\\pard\\plain\\ls2\\ql\\sa120 ",
      "\\pard\\plain\\ls3\\ql\\sa120 ",
      "\\pard\\plain{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\ql\\sa120 ",
  };
  size_t i = 0;
  while (rtf.size() < ABytes) {
    rtf += Starts[i % std::size(Starts)];
    for (int k = 0; k < 5; ++k) rtf += Runs[(i + static_cast<size_t>(k)) % 6];
    rtf += "\\par\n";
    // Every eighth paragraph is followed by a table: two rows of three cells, the first with a
    // shaded, bordered header cell and a table nested in its last cell.
    if (i % 8 == 7) {
      const std::string row =
          "\\trowd\\ts11\\trgaph108\\trleft-108\\clbrdrb\\brdrs\\brdrw10\\clshdng2500\\cellx3000"
          "\\clvertalc\\cellx6000\\clftsWidth3\\clwWidth3000\\cellx9000";
      for (int r = 0; r < 2; ++r) {
        rtf += row + "\\pard\\intbl ";
        for (int c = 0; c < 3; ++c) {
          if (r == 1 && c == 2)
            rtf += "\\pard\\intbl\\itap2 " + std::string(Runs[i % 6]) +
                   "\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}\\pard\\intbl\\itap1 ";
          rtf += std::string(Runs[(i + static_cast<size_t>(c)) % 6]) + "\\cell ";
        }
        rtf += row + "\\row\n";
      }
    }
    ++i;
  }
  return rtf + "}";
}

void Read(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

void BM_RtfRead(benchmark::State& AState) {
  const std::string rtf = MakeRtf(static_cast<size_t>(AState.range(0)) << 20);
  int64_t peak = 0;
  for (auto _ : AState) {
    TdxDocumentModel model;
    LiveHeapPeakSampler sampler;
    Read(model, rtf);
    peak = std::max(peak, sampler.Stop());
  }
  const double megabytes = static_cast<double>(rtf.size()) / (1 << 20);
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(rtf.size()));
  AState.counters["peak_heap_bytes_per_MB"] = static_cast<double>(peak) / megabytes;
}

void BM_RtfWrite(benchmark::State& AState) {
  const std::string rtf = MakeRtf(static_cast<size_t>(AState.range(0)) << 20);
  TdxDocumentModel model;
  Read(model, rtf);
  size_t written = 0;
  int64_t peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    TdxRtfExporter exporter(&model, nullptr);
    const std::string out = exporter.ExportToBytes();
    written = out.size();
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(out.data());
  }
  const double megabytes = static_cast<double>(written) / (1 << 20);
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(written));
  AState.counters["peak_heap_bytes_per_MB"] = static_cast<double>(peak) / megabytes;
}

// A document variable of ARange lines ("Привет" and a line break each), written as RTF and read
// back: the value was cut at 4,096 characters; read whole, the work must grow with its length
// alone. With AState.range(1) set, the value holds an empty group after each line as well (each
// group inside once copied the text read so far).
void BM_RtfDocumentVariable(benchmark::State& AState) {
  const auto lines = static_cast<size_t>(AState.range(0));
  std::string rtf = "{\\rtf1\\ansi{\\*\\docvar {Lines}{";
  for (size_t i = 0; i < lines; ++i) {
    rtf += "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?\\'0d\\'0a";
    if (AState.range(1) != 0) rtf += "{}";
  }
  rtf += "}}text\\par}";
  double readMs = 0;
  double writeMs = 0;
  size_t length = 0;
  for (auto _ : AState) {
    const auto started = std::chrono::steady_clock::now();
    TdxDocumentModel model;
    Read(model, rtf);
    const auto read = std::chrono::steady_clock::now();
    TdxRtfExporter exporter(&model, nullptr);
    const std::string out = exporter.ExportToBytes();
    const auto written = std::chrono::steady_clock::now();
    length = model.Variables()->GetItem(u"Lines").ToString().size();
    benchmark::DoNotOptimize(out.data());
    readMs = std::chrono::duration<double, std::milli>(read - started).count();
    writeMs = std::chrono::duration<double, std::milli>(written - read).count();
  }
  AState.counters["value_chars"] = static_cast<double>(length);
  AState.counters["read_ms"] = readMs;
  AState.counters["write_ms"] = writeMs;
}

}  // namespace

BENCHMARK(BM_RtfDocumentVariable)
    ->Args({80000, 0})
    ->Args({160000, 0})
    ->Args({80000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_RtfRead)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RtfWrite)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
