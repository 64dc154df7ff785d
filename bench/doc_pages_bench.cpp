// The DOC formatting layers at 100 and 400 pages of text: every run's and paragraph's model
// formatting written as property modifiers and packed into formatted disk pages, then read back
// through the bin tables into property containers. Prints MB/s of page bytes each way and the
// peak heap per page, which stays flat when the work grows linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocPropertyActions.h"
#include "richedit/formats/doc/FKPWriter.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using CharOption = TdxRichEditUsedCharacterFormattingOption;
using ParaOption = TdxRichEditUsedParagraphFormattingOption;

constexpr int32_t kParagraphsPerPage = 12;
constexpr int32_t kRunsPerParagraph = 6;
constexpr int32_t kRunLength = 40;

// A few run and paragraph formattings in turn, as a real document repeats its own.
struct Formatting {
  std::vector<Bytes> Runs;
  std::vector<Bytes> Paragraphs;
};

Formatting MakeFormatting(const TdxDocumentModelUnitConverter& AConverter) {
  Formatting result;
  for (int32_t i = 0; i < 8; ++i) {
    TdxCharacterFormattingInfo info;
    info.SetFontBold(i % 2 == 0);
    info.SetFontItalic(i % 3 == 0);
    info.SetDoubleFontSize(20 + 2 * i);
    info.SetForeColor(0xFF000000u | static_cast<uint32_t>(i * 0x203040));
    info.SetFontUnderlineType(i == 5 ? TdxRichEditUnderlineType::Dashed : TdxRichEditUnderlineType::None);
    const uint16_t used =
        static_cast<uint16_t>((1u << static_cast<int>(CharOption::UseFontBold)) |
                              (1u << static_cast<int>(CharOption::UseFontItalic)) |
                              (1u << static_cast<int>(CharOption::UseDoubleFontSize)) |
                              (1u << static_cast<int>(CharOption::UseForeColor)) |
                              (i == 5 ? 1u << static_cast<int>(CharOption::UseFontUnderlineType) : 0u));
    platform::MemoryStream output;
    TdxDocBinaryWriter writer(output);
    TdxDocCharacterPropertiesActions(writer, i % 3, &info, TdxCharacterFormattingOptions(used), 24)
        .CreateCharacterPropertiesModifiers(10, 1, false);
    result.Runs.push_back(output.Data());
  }
  for (int32_t i = 0; i < 4; ++i) {
    TdxParagraphFormattingInfo info;
    info.SetAlignment(static_cast<TdxRichEditParagraphAlignment>(i));
    info.SetLeftIndent(360 * i);
    info.SetSpacingAfter(120);
    info.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Multiple);
    info.SetLineSpacing(1.15f);
    const uint32_t used = (1u << static_cast<int>(ParaOption::UseAlignment)) |
                          (1u << static_cast<int>(ParaOption::UseLeftIndent)) |
                          (1u << static_cast<int>(ParaOption::UseSpacingAfter)) |
                          (1u << static_cast<int>(ParaOption::UseLineSpacing));
    TdxTabFormattingInfo tabs;
    for (int32_t t = 0; t < i; ++t) tabs.Add(TdxTabInfo(720 * (t + 1)));
    platform::MemoryStream output;
    TdxDocBinaryWriter writer(output);
    TdxDocParagraphPropertiesActions(writer, info, TdxParagraphFormattingOptions(used), &tabs, AConverter)
        .CreateParagraphPropertyModifiers();
    result.Paragraphs.push_back(output.Data());
  }
  return result;
}

// The WordDocument stream (text room, then the pages) and the two bin tables.
struct Written {
  Bytes Main;
  Bytes CharacterTable;
  Bytes ParagraphTable;
  int64_t PageBytes = 0;
};

Written Write(int32_t APages, const Formatting& AFormatting) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  int32_t cp = 0;
  const int32_t paragraphs = APages * kParagraphsPerPage;
  for (int32_t p = 0; p < paragraphs; ++p) {
    writer.WriteParagraph(cp, 0,
                          AFormatting.Paragraphs[static_cast<size_t>(p) % AFormatting.Paragraphs.size()]);
    for (int32_t r = 0; r < kRunsPerParagraph; ++r, cp += kRunLength)
      writer.WriteTextRun(cp, AFormatting.Runs[static_cast<size_t>(p + r) % AFormatting.Runs.size()]);
  }
  writer.Finish(cp);
  Written result;
  result.PageBytes = properties.Size();
  result.Main.assign(static_cast<size_t>(writer.FirstPageIndex() * 512), 0);
  result.Main.insert(result.Main.end(), properties.Data().begin(), properties.Data().end());
  for (auto [table, out] : {std::pair{&writer.CharactersBinTable(), &result.CharacterTable},
                            std::pair{&writer.ParagraphsBinTable(), &result.ParagraphTable}}) {
    platform::MemoryStream stream;
    TdxDocBinaryWriter tableWriter(stream);
    table->Write(tableWriter);
    *out = stream.Data();
  }
  return result;
}

int64_t Read(const Written& AWritten, int32_t APages, const TdxDocumentModelUnitConverter& AConverter) {
  const TdxDocBinaryReader main(AWritten.Main);
  TdxDocBinaryReader characters(AWritten.CharacterTable);
  TdxDocBinaryReader paragraphs(AWritten.ParagraphTable);
  TdxFormattedDiskPageHelper helper(
      main, TdxBinTable::FromStream(characters, 0, characters.Size(), main.Size()),
      TdxBinTable::FromStream(paragraphs, 0, paragraphs.Size(), main.Size()), nullptr);
  TdxDocCommandFactory factory(AConverter);
  int64_t found = 0;
  int32_t cp = 0;
  for (int32_t p = 0; p < APages * kParagraphsPerPage; ++p) {
    auto container = factory.CreatePropertyContainer({});
    helper.UpdateParagraphProperties(TdxFKPWriter::TextStart + 2 * cp, *container);
    found += container->ParagraphInfo != nullptr;
    for (int32_t r = 0; r < kRunsPerParagraph; ++r, cp += kRunLength)
      found += helper.UpdateCharacterProperties(TdxFKPWriter::TextStart + 2 * cp, factory)->CharacterInfo !=
               nullptr;
  }
  return found;
}

void BM_DocPagesWrite(benchmark::State& AState) {
  const TdxDocumentModelUnitTwipsConverter converter;
  const Formatting formatting = MakeFormatting(converter);
  const int32_t pages = static_cast<int32_t>(AState.range(0));
  int64_t bytes = 0, peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    const Written written = Write(pages, formatting);
    bytes = written.PageBytes;
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(written.Main.data());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * bytes);
  AState.counters["page_bytes"] = static_cast<double>(bytes);
  AState.counters["peak_heap_bytes_per_page"] = static_cast<double>(peak) / pages;
}

void BM_DocPagesRead(benchmark::State& AState) {
  const TdxDocumentModelUnitTwipsConverter converter;
  const int32_t pages = static_cast<int32_t>(AState.range(0));
  const Written written = Write(pages, MakeFormatting(converter));
  int64_t peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    benchmark::DoNotOptimize(Read(written, pages, converter));
    peak = std::max(peak, sampler.Stop());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * written.PageBytes);
  AState.counters["peak_heap_bytes_per_page"] = static_cast<double>(peak) / pages;
}

}  // namespace

BENCHMARK(BM_DocPagesWrite)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocPagesRead)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
