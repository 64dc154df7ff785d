// Writing 100-page and 400-page documents (varied runs, a table every few pages, list paragraphs,
// a header and a footer) as a WordprocessingML package, and inflating and pull-parsing the main part
// again: the floor that reading such a package starts from. Prints MB/s of XML each way and the
// peak heap bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

constexpr int32_t kParagraphsPerPage = 12;

// A page is about twelve paragraphs of five varied runs; every third page starts with a table of
// three rows and three cells, and every fourth paragraph is in a list.
std::unique_ptr<TdxDocumentModel> MakeDocument(int32_t APages) {
  static const char* const Runs[] = {
      "{\\b Lorem ipsum dolor sit amet, }",
      "{\\i\\fs28 consectetur adipiscing elit, }",
      "{\\f1 \\u1055\\'3f\\u1088\\'3f\\u1080\\'3f\\u1074\\'3f\\u1077\\'3f\\u1090\\'3f, }",
      "{\\cf1 sed do eiusmod tempor }",
      "{\\ul\\cf2 incididunt ut labore et dolore magna aliqua. }",
      "{\\f1\\b \\u1058\\'3f\\u1077\\'3f\\u1082\\'3f\\u1089\\'3f\\u1090\\'3f }",
  };
  std::string rtf =
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1\\fcharset204 Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  const int32_t paragraphs = APages * kParagraphsPerPage;
  for (int32_t i = 0; i < paragraphs; ++i) {
    rtf += "\\pard\\plain\\ql\\sa120 ";
    for (int32_t k = 0; k < 5; ++k) rtf += Runs[static_cast<size_t>(i + k) % 6];
    rtf += "\\par\n";
  }
  rtf += "}";
  auto model = std::make_unique<TdxDocumentModel>();
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(*model, stream);
  TdxDefaultNumberingListHelper::InsertNumberingLists(model.get(), *model->UnitConverter(), 720);
  model->AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(model.get(), 0));
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  for (int32_t page = 0; page < APages; page += 3)
    main.ConvertParagraphsToTable(page * kParagraphsPerPage, 3, 3);
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i)
    if (i % 4 == 1 && !main.GetParagraphTableCell(i))
      main.Paragraphs()->GetItem(i)->SetNumberingListIndexCore(0);
  // A header and a footer on every page.
  TdxSection& section = *model->GetSection(0);
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable&>(*section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      .InsertText(0, u"Quarterly report");
  section.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable&>(*section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      .InsertText(0, u"Confidential");
  model->History()->Clear();
  return model;
}

// The whole package: main part, header and footer parts, styles, numbering, settings.
std::vector<uint8_t> WritePackage(TdxDocumentModel& AModel) {
  platform::MemoryStream target;
  TdxOpenXmlExporter(&AModel, nullptr).Export(target);
  return target.Data();
}

// The bytes of XML the package holds, inflated.
size_t XmlBytes(const std::vector<uint8_t>& APackage) {
  platform::ZipReader zip(APackage);
  size_t result = 0;
  for (int32_t i = 0; i < zip.Count(); ++i) result += zip.Extract(zip.Name(i)).size();
  return result;
}

void BM_WordMLWritePackage(benchmark::State& AState) {
  const auto model = MakeDocument(static_cast<int32_t>(AState.range(0)));
  const size_t xml = XmlBytes(WritePackage(*model));
  size_t package = 0;
  int64_t peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    const std::vector<uint8_t> bytes = WritePackage(*model);
    package = bytes.size();
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(bytes.data());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(xml));
  AState.counters["xml_bytes"] = static_cast<double>(xml);
  AState.counters["package_bytes"] = static_cast<double>(package);
  AState.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

void BM_WordMLReadMainPart(benchmark::State& AState) {
  const auto model = MakeDocument(static_cast<int32_t>(AState.range(0)));
  const std::vector<uint8_t> package = WritePackage(*model);
  const size_t mainBytes = platform::ZipReader(package).Extract(u"word/document.xml").size();
  int64_t peak = 0, nodes = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    platform::ZipReader zip(package);
    const std::unique_ptr<platform::Stream> main = zip.Open(u"word/document.xml");
    platform::XmlReader reader(*main);
    nodes = 0;
    while (reader.Read()) ++nodes;
    peak = std::max(peak, sampler.Stop());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(mainBytes));
  AState.counters["main_part_bytes"] = static_cast<double>(mainBytes);
  AState.counters["nodes"] = static_cast<double>(nodes);
  AState.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

}  // namespace

BENCHMARK(BM_WordMLWritePackage)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WordMLReadMainPart)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
