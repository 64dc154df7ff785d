// Walking a document's paragraphs and pictures by index through the document object API, as a
// program that reads every paragraph's formatting and every picture's size does. The API keeps
// its paragraph list in step with the document and finds the picture runs once until the
// document changes, so a walk by index costs the same per item at 10,000 and at 100,000
// paragraphs (one picture in every tenth paragraph): the per-item counters should stay flat.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeImages.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

struct TdxApiDocument {
  std::unique_ptr<TdxDocumentModel> Model;
  std::shared_ptr<TdxNativeDocument> Document;
};

TdxApiDocument MakeDocument(int32_t AParagraphs) {
  TdxApiDocument result;
  result.Model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(result.Model->MainPieceTable());
  const String line = u"the quick brown fox jumps over a lazy do";
  String text;
  text.reserve(static_cast<size_t>(AParagraphs) * (line.size() + 1));
  for (int32_t i = 0; i < AParagraphs; ++i) {
    if (i > 0) text += u"\r";
    text += line;
  }
  main.InsertPlainText(0, text);
  const std::unique_ptr<TdxOfficeImage> picture = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(8, 8, 0xFF3070B0u), platform::PictureKind::Png));
  // Back to front, so that the paragraphs still to do keep their positions.
  for (int32_t i = (AParagraphs - 1) / 10 * 10; i >= 0; i -= 10)
    main.InsertInlinePicture(main.Paragraphs()->GetItem(i)->LogPosition(), *picture);
  result.Model->History()->Clear();
  result.Document = TdxNativeDocument::Create(*result.Model, std::make_shared<TdxNativeDocumentServer>());
  return result;
}

void BM_ApiParagraphWalk(benchmark::State& AState) {
  InitializeDocumentFormats();
  const auto paragraphs = static_cast<int32_t>(AState.range(0));
  TdxApiDocument document = MakeDocument(paragraphs);
  const std::shared_ptr<TdxNativeParagraphCollection> list = document.Document->Paragraphs();
  float sum = 0;
  // The first walk fills the paragraphs' merged-formatting caches, a one-time cost of the
  // document that would otherwise weigh the larger size, measured with fewer runs, more.
  for (int32_t i = 0; i < list->Count(); ++i) sum += list->Items(i)->LeftIndent();
  for (auto _ : AState) {
    for (int32_t i = 0; i < list->Count(); ++i) sum += list->Items(i)->LeftIndent();
    benchmark::DoNotOptimize(sum);
  }
  AState.counters["items"] = static_cast<double>(list->Count());
  AState.counters["per_item"] = benchmark::Counter(static_cast<double>(list->Count()) * AState.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  document.Document.reset();
  document.Model.reset();
  FinalizeDocumentFormats();
}

void BM_ApiImageWalk(benchmark::State& AState) {
  InitializeDocumentFormats();
  const auto paragraphs = static_cast<int32_t>(AState.range(0));
  TdxApiDocument document = MakeDocument(paragraphs);
  const std::shared_ptr<TdxNativeDocumentImageCollection> images = document.Document->Images();
  float sum = 0;
  int32_t count = images->Count();
  for (int32_t i = 0; i < count; ++i) sum += images->GetItem(i)->ScaleX();
  for (auto _ : AState) {
    count = images->Count();
    for (int32_t i = 0; i < count; ++i) sum += images->GetItem(i)->ScaleX();
    benchmark::DoNotOptimize(sum);
  }
  AState.counters["items"] = static_cast<double>(count);
  AState.counters["per_item"] = benchmark::Counter(static_cast<double>(count) * AState.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  document.Document.reset();
  document.Model.reset();
  FinalizeDocumentFormats();
}

BENCHMARK(BM_ApiParagraphWalk)->ArgName("paragraphs")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiImageWalk)->ArgName("paragraphs")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
