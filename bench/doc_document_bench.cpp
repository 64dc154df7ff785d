// Whole DOC documents of 100 and 400 pages: styled Latin and Cyrillic runs, a header and a
// footer with a page field, and a page a footnote, a numbered list, a table with merged and
// shaded cells and a hyperlink, and an inline picture, a floating picture and a text box every ten
// pages. Writes the document as DOC
// and reads the file back into a new document, printing MB/s of file bytes each way and the peak
// heap per page, which stays flat when the work grows linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/doc/DocExporter.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kParagraphsPerPage = 10;

// A 64 x 32 PNG as the hexadecimal digits of an RTF picture.
const std::string& PictureHex() {
  static const std::string hex = [] {
    const Bytes png = TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(64, 32, 0xFF3366CCu))
                          ->GetImageBytes(TdxOfficeImageFormat::Png);
    std::string digits;
    for (const uint8_t b : png) {
      digits += "0123456789abcdef"[b >> 4];
      digits += "0123456789abcdef"[b & 15];
    }
    return digits;
  }();
  return hex;
}

// The document as RTF: two paragraph styles and a character style, then per page a heading,
// body paragraphs of bold, italic and coloured runs in Latin and Cyrillic, one footnote, three
// list items, a two-row table and a hyperlink field.
std::string MakeRtf(int32_t APages) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
      "{\\colortbl;\\red200\\green0\\blue0;}"
      "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32\\sbasedon0\\snext0 Heading 1;}"
      "{\\s2\\i\\li720\\sbasedon0 Quote Block;}{\\*\\cs10 Default Paragraph Font;}"
      "{\\*\\cs11\\b\\cf1\\sbasedon10 Strong Red;}}"
      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\li720\\fi-360}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}"
      "{\\levelnumbers\\'01;}\\li1440\\fi-360}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
      "{\\header\\pard\\plain Running head\\par}{\\footer\\pard\\plain Page {\\field{\\*\\fldinst "
      "PAGE}{\\fldrslt 1}}\\par}";
  for (int32_t page = 0; page < APages; ++page) {
    rtf += "\\pard\\plain\\s1\\b\\fs32 Chapter " + std::to_string(page) + "\\par";
    for (int32_t p = 1; p < kParagraphsPerPage; ++p) {
      rtf += p % 4 == 0 ? "\\pard\\plain\\s2\\i\\li720 " : "\\pard\\plain\\qj ";
      rtf +=
          "Plain words of the paragraph {\\b bold words} and {\\i italic words} "
          "{\\cs11\\b\\cf1 styled words} {\\f1\\fs28 "
          "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? \\u1084?\\u1080?\\u1088?} more plain words.";
      if (p == 5) rtf += "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} A note of the page.\\par}}";
      rtf += "\\par";
    }
    if (page % 10 == 0)
      rtf +=
          "\\pard\\plain A picture {\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + PictureHex() +
          "} and a floating one {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom720\\shpwr2"
          "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal1440\\pichgoal720 " +
          PictureHex() +
          "}}}}} with a text box {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880\\shpbottom720\\shpwr1"
          "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard\\plain Words in the box\\par}}}\\par";
    for (int32_t item = 0; item < 3; ++item)
      rtf += std::string("\\pard\\plain\\ls1\\ilvl") + (item == 1 ? "1" : "0") + " A numbered item\\par";
    rtf +=
        "\\trowd\\trgaph108\\clcbpat1\\cellx2000\\clvmgf\\cellx4000\\cellx6000"
        "\\pard\\plain\\intbl Cell one\\cell Merged\\cell {\\b Cell three}\\cell\\row"
        "\\trowd\\trgaph108\\clcbpat1\\cellx2000\\clvmrg\\cellx4000\\cellx6000"
        "\\pard\\plain\\intbl Cell four\\cell\\cell Cell six\\cell\\row"
        "\\pard\\plain See {\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt the "
        "site}}.\\par";
  }
  return rtf + "}";
}

void LoadRtf(TdxDocumentModel& AModel, int32_t APages) {
  const std::string rtf = MakeRtf(APages);
  platform::MemoryStream stream(Bytes(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

Bytes WriteDoc(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxDocExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

void Setup() {
  platform::text::SetSystemCodePages(1252, 437);
  InitializeRtfFormat();
  InitializeDocFormat();
}

void BM_DocDocumentWrite(benchmark::State& AState) {
  Setup();
  const int32_t pages = static_cast<int32_t>(AState.range(0));
  TdxDocumentModel model;
  LoadRtf(model, pages);
  int64_t bytes = 0, peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    const Bytes file = WriteDoc(model);
    bytes = static_cast<int64_t>(file.size());
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(file.data());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * bytes);
  AState.counters["file_bytes"] = static_cast<double>(bytes);
  AState.counters["peak_heap_bytes_per_page"] = static_cast<double>(peak) / pages;
}

void BM_DocDocumentRead(benchmark::State& AState) {
  Setup();
  const int32_t pages = static_cast<int32_t>(AState.range(0));
  Bytes file;
  {
    TdxDocumentModel source;
    LoadRtf(source, pages);
    file = WriteDoc(source);
  }
  int64_t peak = 0;
  int32_t floating = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    TdxDocumentModel model;
    platform::MemoryStream stream(file);
    LoadDocumentDocContent(model, stream);
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(model.MainPieceTable());
    AState.PauseTiming();
    // The floating pictures and text boxes read back, one each every ten pages.
    floating = 0;
    TdxTextRunCollection& runs = *static_cast<TdxPieceTable*>(model.MainPieceTable())->Runs();
    for (int32_t i = 0; i < runs.Count(); ++i)
      floating += dynamic_cast<TdxFloatingObjectAnchorRun*>(runs.GetItem(i)) != nullptr ? 1 : 0;
    AState.ResumeTiming();
  }
  AState.counters["floating_objects"] = floating;
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(file.size()));
  AState.counters["file_bytes"] = static_cast<double>(file.size());
  AState.counters["peak_heap_bytes_per_page"] = static_cast<double>(peak) / pages;
}

}  // namespace

BENCHMARK(BM_DocDocumentWrite)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DocDocumentRead)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
