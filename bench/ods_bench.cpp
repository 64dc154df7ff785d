// Opening OpenDocument spreadsheets of 10,000 and 100,000 rows x 10 columns (numbers, texts, 100
// cell styles, a formula in every tenth row), which the benchmark writes itself first. It prints
// the load time and the heap the loaded workbook keeps; both should grow linearly with the rows.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/SpreadSheet.h"

namespace {

// Builds a spreadsheet's XML as one string, zips it in memory and times loading that package into
// a new workbook. Package keeps the bytes by row count, so a size is generated once and outside
// the timed loop. The formula engine is initialized in main before any benchmark runs, because the
// loads depend on it.
constexpr int32_t kColumns = 10;
constexpr int32_t kStyles = 100;

const TdxSpreadSheetCustomFormat* Format() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}

std::string Content(int32_t ARows) {
  std::string content =
      R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
      R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
      R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
      R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
      R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:automatic-styles>)"
      R"(<style:style style:name="ro1" style:family="table-row"><style:table-row-properties )"
      R"(style:row-height="0.178in" style:use-optimal-row-height="true"/></style:style>)";
  // The 100 styles differ in name but cycle through ten font sizes, 8 to 17 pt: ce0 and ce10 are
  // both 8 pt.
  for (int32_t i = 0; i < kStyles; ++i)
    content += R"(<style:style style:name="ce)" + std::to_string(i) +
               R"(" style:family="table-cell"><style:text-properties fo:font-size=")" +
               std::to_string(8 + i % 10) + R"(pt"/></style:style>)";
  content += R"(</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="Data">)";
  for (int32_t row = 0; row < ARows; ++row) {
    content += R"(<table:table-row table:style-name="ro1">)";
    for (int32_t column = 0; column < kColumns; ++column) {
      // Shifting by the column gives neighbouring cells different styles: row 95, column 7 takes
      // ce2.
      const std::string style = "ce" + std::to_string((row + column) % kStyles);
      if (column == 0 && row % 10 == 9) {
        // The x delimiter is needed because the formula contains a parenthesis followed by a
        // quote, which would end a plain raw string.
        content +=
            R"(<table:table-cell table:style-name=")" + style +
            R"x(" table:formula="of:=SUM([.B1:.B9])" office:value-type="float" office:value="45"><text:p>45</text:p></table:table-cell>)x";
      } else if (column % 2 == 0) {
        // std::to_string writes six decimals, so row 3, column 2 gives 3.500000, used both as the
        // stored value and as the shown text.
        const std::string value = std::to_string(row * 0.5 + column);
        content += R"(<table:table-cell table:style-name=")" + style +
                   R"(" office:value-type="float" office:value=")" + value + R"("><text:p>)" + value +
                   "</text:p></table:table-cell>";
      } else {
        // The number wraps at 10,000, so texts repeat every 1,000 rows: row 1000, column 1 has the
        // same "text 1" as row 0.
        content += R"(<table:table-cell table:style-name=")" + style +
                   R"(" office:value-type="string"><text:p>text )" +
                   std::to_string((row * kColumns + column) % 10000) + "</text:p></table:table-cell>";
      }
    }
    content += "</table:table-row>";
  }
  content += "</table:table></office:spreadsheet></office:body></office:document-content>";
  return content;
}

// The returned reference stays valid when other sizes are added, since a std::map does not move
// its elements.
const std::vector<uint8_t>& Package(int32_t ARows) {
  static std::map<int32_t, std::vector<uint8_t>> packages;
  auto it = packages.find(ARows);
  if (it != packages.end()) return it->second;
  platform::MemoryStream stream;
  platform::ZipWriter writer(stream);
  const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
  const std::string styles =
      R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)";
  const std::string content = Content(ARows);
  // OpenDocument expects the mimetype entry first in the package, so this order matters.
  writer.Add(u"mimetype", reinterpret_cast<const uint8_t*>(mimetype.data()), mimetype.size());
  writer.Add(u"styles.xml", reinterpret_cast<const uint8_t*>(styles.data()), styles.size());
  writer.Add(u"content.xml", reinterpret_cast<const uint8_t*>(content.data()), content.size());
  // A zip's central directory follows its entries, so the stream's data is taken only after this
  // call.
  writer.Finish();
  return packages.emplace(ARows, stream.Data()).first->second;
}

void BM_LoadOds(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  const std::vector<uint8_t>& package = Package(rows);
  size_t kept = 0;
  for (auto _ : AState) {
    // Read before the workbook and the stream exist, so that the difference covers what this
    // iteration allocates.
    const size_t before = mallinfo2().uordblks;
    TdxSpreadSheet book;
    platform::MemoryStream stream(package);
    book.LoadFromStream(stream, Format());
    // Taken while the workbook is still alive, as it is destroyed at the end of the iteration. The
    // largest difference of the iterations is reported.
    kept = std::max(kept, mallinfo2().uordblks - before);
  }
  AState.counters["package_bytes"] = static_cast<double>(package.size());
  AState.counters["heap_after_load_MB"] = static_cast<double>(kept) / (1 << 20);
  // A peak of the whole process does not fall again, so it also includes building the package and
  // any sizes run earlier.
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
  AState.counters["cells"] = static_cast<double>(rows) * kColumns;
}

}  // namespace

BENCHMARK(BM_LoadOds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  dxSpreadSheetFormulaEngineInitialize();  // the formulas of the files are compiled as they load
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
