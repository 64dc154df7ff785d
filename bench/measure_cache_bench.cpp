// The cost of measuring words on the layout's thread, without the rest of the layout: every word
// of a document of paragraphs of two words of their own is measured once, as the character
// formatter asks for it (a box of the word's run), through the screen measurer with the system's
// fonts (headless: run with QT_QPA_PLATFORM=offscreen), with 0 or more workers measuring ahead.
// Prints the nanoseconds a word costs the calling thread, how many of the words the workers
// measured, and the texts the cache kept at the end. BM_MeasurementCache measures the cache alone:
// a measurer whose measurement costs nothing, asked for N words of their own and then for the last
// 50,000 of them again (hits).
//
// Figures (Release, on a machine loaded to 17 runnable threads on 13 processors, so only the pairs
// run back to back compare; two runs each): with the words measured ahead waiting in the
// measurement cache's slots of 40 bytes, looked up one by one: MeasureWords 600,000 words, 8
// workers, 7,250 / 6,380 ns a word on the calling thread; MeasurementCache 600,000 hits 340 / 270
// ns, misses 296 / 328 ns. With slots of 32 bytes and each slot fetched from memory ahead of its
// look-up (the words of a batch all cut before any is looked up, and the slot of the word 8 on
// fetched when the layout takes one): 4,650 / 4,710 ns a word; hits 254 / 225 ns, misses 268 /
// 256 ns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "platform/core/String.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"

namespace {

String Word(int64_t AIndex) {
  String result;
  uint32_t seed = static_cast<uint32_t>(AIndex) * 2654435761u + 1u;
  for (int c = 0; c < 6; ++c) {
    seed = seed * 1103515245u + 12345u;
    result += static_cast<Char>(u'a' + (seed >> 16) % 26);
  }
  return result;
}

// Paragraphs of two words of their own, as the load benchmark's DOCX paragraphs.
String Paragraphs(int64_t AWords) {
  String text;
  text.reserve(static_cast<size_t>(AWords) * 7);
  for (int64_t i = 0; i < AWords / 2; ++i) {
    if (i > 0) text += u'\r';
    text += Word(i) + u" " + Word(i + AWords / 2);
  }
  return text;
}

// Measures nothing: the cost is the cache's own.
class TdxFreeBoxMeasurer : public TdxBoxMeasurer {
 public:
  using TdxBoxMeasurer::TdxBoxMeasurer;
  std::vector<TRect> MeasureCharactersBounds(const String&, TdxFontInfo&) override { return {}; }

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override {
    return std::make_unique<TdxTextViewInfo>(
        TSize{static_cast<int32_t>(AText.size()) * 10, AFontInfo.LineSpacing()});
  }
};

void BM_MeasureWords(benchmark::State& AState) {
  const int64_t words = AState.range(0);
  const auto threads = static_cast<int32_t>(AState.range(1));
  TdxDocumentModel model;
  const double dpi = LayoutUnitDpi(model);
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertPlainText(0, Paragraphs(words));
  // The fonts start before the clock does.
  {
    TdxMeasuringGraphics warm(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    TdxScreenBoxMeasurer measurer(&model, &warm);
    measurer.SetMeasureAheadThreads(0);
    measurer.MeasureText(u"warm", GetRunFontInfo(&table, table.Runs()->GetItem(0)));
  }
  double seconds = 0;
  int64_t measuredAhead = 0, measured = 0, kept = 0;
  for (auto _ : AState) {
    TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    TdxScreenBoxMeasurer measurer(&model, &graphics);
    measurer.SetMeasureAheadThreads(threads);
    measurer.SetPieceTable(&table);
    TdxTextRunCollection& runs = *table.Runs();
    measured = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t r = 0; r < runs.Count(); ++r) {
      auto* run = dynamic_cast<TdxTextRun*>(runs.GetItem(r));
      if (run == nullptr) continue;
      const String text = run->GetText(table.TextBuffer(), 0, run->Length() - 1);
      TdxFontInfo& font = GetRunFontInfo(&table, run);
      size_t from = 0;
      for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ') continue;
        if (i > from) {
          TdxBoxInfo box;
          box.StartPos = TdxFormatterPosition(r, static_cast<int32_t>(from), 0);
          box.EndPos = TdxFormatterPosition(r, static_cast<int32_t>(i - 1), 0);
          measurer.MeasureText(box, text.substr(from, i - from), font);
          benchmark::DoNotOptimize(box.Size);
          ++measured;
        }
        from = i + 1;
      }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measuredAhead = measurer.TextsMeasuredAhead();
    kept = measurer.TextViewInfoCount();
  }
  AState.counters["ns_per_word"] = seconds * 1e9 / static_cast<double>(measured);
  AState.counters["measured_s"] = seconds;
  AState.counters["measured_ahead"] = static_cast<double>(measuredAhead);
  AState.counters["kept"] = static_cast<double>(kept);
}

void BM_MeasurementCache(benchmark::State& AState) {
  const int64_t words = AState.range(0);
  TdxDocumentModel model;
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(LayoutUnitDpi(model)));
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertPlainText(0, u"x");
  TdxFontInfo& font = GetRunFontInfo(&table, table.Runs()->GetItem(0));
  std::vector<String> texts;
  texts.reserve(static_cast<size_t>(words));
  for (int64_t i = 0; i < words; ++i) texts.push_back(Word(i) + (i % 3 == 0 ? u"s" : u""));
  const int64_t hits = std::min<int64_t>(words, 50000);
  double missSeconds = 0, hitSeconds = 0;
  for (auto _ : AState) {
    TdxFreeBoxMeasurer measurer(&model);
    auto start = std::chrono::steady_clock::now();
    for (const String& text : texts) benchmark::DoNotOptimize(measurer.MeasureText(text, font));
    missSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < 4; ++round)
      for (int64_t i = words - hits; i < words; ++i)
        benchmark::DoNotOptimize(measurer.MeasureText(texts[static_cast<size_t>(i)], font));
    hitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  AState.counters["miss_ns"] = missSeconds * 1e9 / static_cast<double>(words);
  AState.counters["hit_ns"] = hitSeconds * 1e9 / static_cast<double>(4 * hits);
}

}  // namespace

// Words, workers.
BENCHMARK(BM_MeasureWords)
    ->Args({600000, 0})
    ->Args({600000, 3})
    ->Args({600000, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MeasurementCache)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
