// Typing through the editing commands: 10,000 characters, one insert-text command per keystroke,
// into a document of about 500 pages held by a window-less inner control, at a caret in its
// middle. Printed are the mean and the 99th percentile per keystroke in milliseconds; the command
// (selection, input position, history, model change notifications) must stay far under one frame
// (16 ms) at this size. Layout and repaint are not part of this figure: this control has no view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/DocumentModel.h"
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

void BM_TypingThroughInsertTextCommands(benchmark::State& AState) {
  InitializeDocumentFormats();
  RegisterRichEditCommands();
  BenchWindow window;
  BenchOwner owner(&window);
  TdxInnerRichEditControl control(&owner);
  control.BeginInitialize();
  control.EndInitialize();
  window.Inner = &control;
  AddDocumentFormatServices(*control.DocumentModel());
  // About 45 lines of 80 characters a page.
  String text;
  for (int32_t paragraph = 0; paragraph < 500 * 15; ++paragraph)
    text +=
        u"A paragraph of ordinary prose that runs over a few lines of the page when it is laid out "
        u"by the print layout, with words of the usual lengths and a full stop at its end.\r\n";
  control.SetText(text);
  auto* selection = static_cast<TdxSelection*>(control.DocumentModel()->Selection());
  const String typed = u"The quick brown fox jumps over the lazy dog. ";
  std::vector<double> milliseconds;
  for (auto _ : AState) {
    milliseconds.clear();
    selection->SetStart(static_cast<int32_t>(text.size() / 2));
    selection->SetEnd(static_cast<int32_t>(text.size() / 2));
    for (int32_t i = 0; i < 10000; ++i) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<TdxControlCommand> command = control.CreateCommand(TdxInsertTextCommandId);
      dynamic_cast<IdxTextCommand&>(*command).SetText(
          String(1, typed[static_cast<size_t>(i) % typed.size()]));
      command->Execute();
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  double sum = 0;
  for (const double value : milliseconds) sum += value;
  std::sort(milliseconds.begin(), milliseconds.end());
  AState.counters["mean_ms"] = sum / static_cast<double>(milliseconds.size());
  AState.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
}
BENCHMARK(BM_TypingThroughInsertTextCommands)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
