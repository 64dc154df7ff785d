// Find and replace through the search engine: every match of a word and of a regular expression
// in documents of 100,000 and 1,000,000 characters (one provider step per match, as the find
// command runs them), and replace-all of 5,000 and 10,000 matches in one undo step. Printed are
// nanoseconds per character searched and microseconds per replacement; both must stay flat as the
// size grows tenfold (linear time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/FindReplaceCommands.h"
#include "richedit/commands/SearchProvider.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/RichEditView.h"

namespace {

class BenchWindow : public IdxRichEditControl {
 public:
  IdxInnerControl* GetInnerControl() const override { return Inner; }
  TdxDocumentModel* DocumentModel() const override { return Inner ? Inner->DocumentModel() : nullptr; }
  bool ReadOnly() const override { return false; }
  void SetReadOnly(bool) override {}
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }
  IdxInnerControl* Inner = nullptr;
};

class BenchOwner : public IdxInnerRichEditControlOwner {
 public:
  explicit BenchOwner(IdxRichEditControl* AControl) : FControl(AControl) {}
  IdxRichEditControl* GetRichEditControl() override { return FControl; }
  std::unique_ptr<TdxRichEditCustomViewRepository> CreateViewRepository() override { return nullptr; }
  std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel&) override {
    return nullptr;
  }
  std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) override {
    return std::make_unique<TdxRichEditDocumentServerOptions>(&AServer);
  }
  void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                           const TdxDocumentModelChangeActions& AActions) override {
    AServer.RaiseDeferredEventsCore(AActions);
  }

 private:
  IdxRichEditControl* FControl;
};

// A window-less control holding about ACharacters characters of prose in paragraphs of about 150, with
// the word "fox" once in every paragraph.
struct BenchDocument {
  explicit BenchDocument(int64_t ACharacters) {
    InitializeDocumentFormats();
    RegisterRichEditCommands();
    Control.BeginInitialize();
    Control.EndInitialize();
    Window.Inner = &Control;
    AddDocumentFormatServices(*Control.DocumentModel());
    const String paragraph =
        u"A paragraph of ordinary prose in which a quick brown fox jumps over the lazy dog, with words "
        u"of the usual lengths, and a full stop at the end of it.\r\n";
    String text;
    while (static_cast<int64_t>(text.size()) < ACharacters) text += paragraph;
    Control.SetText(text);
  }
  TdxPieceTable& Body() { return *static_cast<TdxPieceTable*>(Control.DocumentModel()->MainPieceTable()); }

  BenchWindow Window;
  BenchOwner Owner{&Window};
  TdxInnerRichEditControl Control{&Owner};
};

int64_t FindEveryMatch(BenchDocument& ADocument, const String& APattern, bool ARegex) {
  TdxDocumentModel& model = *ADocument.Control.DocumentModel();
  TdxSearchParameters& parameters = *model.SearchParameters();
  parameters.SetSearchString(APattern);
  parameters.SetUseRegularExpression(ARegex);
  TdxSearchContext& context = *model.SearchContext();
  context.Clear();
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  int64_t count = 0;
  while (!context.EndOfSearch()) {
    TdxTextSearchForwardProvider provider(&ADocument.Body(), &context, &parameters);
    if (provider.FindNextPosition()) ++count;
  }
  context.EndSearch();
  return count;
}

void RunFind(benchmark::State& AState, const String& APattern, bool ARegex) {
  BenchDocument document(AState.range(0));
  const int64_t characters = document.Body().DocumentEndLogPosition();
  int64_t matches = 0;
  double seconds = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    matches = FindEveryMatch(document, APattern, ARegex);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  AState.counters["matches"] = static_cast<double>(matches);
  AState.counters["ns_per_char"] = seconds * 1e9 / static_cast<double>(characters);
}

void BM_FindWord(benchmark::State& AState) { RunFind(AState, u"fox", false); }
void BM_FindRegex(benchmark::State& AState) { RunFind(AState, u"\\bf[aeiou]x\\b", true); }
BENCHMARK(BM_FindWord)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindRegex)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceAll(benchmark::State& AState) {
  // One "fox" per paragraph of 150 characters.
  BenchDocument document(AState.range(0) * 150);
  TdxDocumentModel& model = *document.Control.DocumentModel();
  model.SearchParameters()->SetSearchString(u"fox");
  model.SearchParameters()->SetReplaceString(u"cat");
  model.SearchParameters()->SetUseRegularExpression(false);
  const int32_t paragraphs = document.Body().Paragraphs()->Count() - 1;
  double seconds = 0;
  for (auto _ : AState) {
    static_cast<TdxSelection*>(model.Selection())->SetStart(0);
    static_cast<TdxSelection*>(model.Selection())->SetEnd(0);
    const auto start = std::chrono::steady_clock::now();
    TdxReplaceAllForwardCommand command(&document.Window);
    command.Execute();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Every paragraph but the empty last one held one match.
  AState.counters["replacements"] = static_cast<double>(paragraphs);
  AState.counters["us_per_replacement"] = seconds * 1e6 / static_cast<double>(paragraphs);
}
BENCHMARK(BM_ReplaceAll)->Arg(5'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
