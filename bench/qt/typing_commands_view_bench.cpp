// Typing through the editing commands in the editor control, offscreen: 10,000 characters, one
// insert-text command per keystroke, into a document of 500 pages at a caret on its middle page.
// Each keystroke is the command (selection, history, model update and the layout of the visible
// area it asks for), the incremental layout until the edited paragraph is laid out again, and the
// repaint of the region the control asks for (the rows the keystroke changed and the caret).
// Printed are the mean and the 99th percentile of the whole keystroke in milliseconds, the mean of
// each part and the mean height of the region repainted; all should stay under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt/EditorBenchSupport.h"
#include "platform/core/Stream.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/RichEditView.h"

namespace {

void BM_TypingThroughInsertTextCommandsInAView(benchmark::State& AState) {
  EditorBenchApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  constexpr int32_t pages = 500;
  TdxRichEditControl control;
  control.resize(900, 700);
  TdxBackgroundFormatter* formatter = EditorBenchLoadPages(control, pages);
  if (formatter == nullptr) {
    AState.SkipWithError("the control has no layout");
    return;
  }
  // A load replaces the control's document: the loaded one is taken after it.
  TdxDocumentModel& model = *control.DocumentModel();
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const int32_t paragraph = 12 * (pages / 2);
  const int32_t start = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 10;
  const String typed = u"The quick brown fox jumps over the lazy dog. ";
  QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);

  std::vector<double> keystrokes;
  double commandMs = 0, layoutMs = 0, paintMs = 0, repaintedHeight = 0;
  for (auto _ : AState) {
    keystrokes.clear();
    commandMs = layoutMs = paintMs = repaintedHeight = 0;
    model.Selection()->SetStart(start);
    model.Selection()->SetEnd(start);
    control.InnerControl()->BeginDocumentRendering();
    control.ActiveView()->ScrollToPage(pages / 2);
    control.InnerControl()->EndDocumentRendering();
    control.render(&image);
    for (int32_t i = 0; i < 10000; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      std::unique_ptr<TdxControlCommand> command =
          control.InnerControl()->CreateCommand(TdxInsertTextCommandId);
      dynamic_cast<IdxTextCommand&>(*command).SetText(
          String(1, typed[static_cast<size_t>(i) % typed.size()]));
      command->Execute();
      const auto executed = std::chrono::steady_clock::now();
      // The paragraph typed into, as far as the caret has pushed it.
      const TdxParagraph* edited =
          table.Paragraphs()->GetItem(table.FindParagraphIndex(model.Selection()->End()));
      formatter->WaitForPrimaryLayoutReachesLogPosition(edited->LogPosition() + edited->Length() - 1);
      const auto laidOut = std::chrono::steady_clock::now();
      // The repaint the control asks for: what differs from the last frame.
      const QRegion rows = control.ChangedRegion();
      if (!rows.isEmpty()) control.render(&image, rows.boundingRect().topLeft(), rows);
      repaintedHeight += rows.boundingRect().height();
      const auto painted = std::chrono::steady_clock::now();
      commandMs += EditorBenchMilliseconds(begin, executed);
      layoutMs += EditorBenchMilliseconds(executed, laidOut);
      paintMs += EditorBenchMilliseconds(laidOut, painted);
      keystrokes.push_back(EditorBenchMilliseconds(begin, painted));
    }
  }
  const auto n = static_cast<double>(std::max<size_t>(keystrokes.size(), 1));
  double sum = 0;
  for (const double value : keystrokes) sum += value;
  std::sort(keystrokes.begin(), keystrokes.end());
  AState.counters["mean_ms"] = sum / n;
  AState.counters["p99_ms"] = keystrokes.empty() ? 0 : keystrokes[keystrokes.size() * 99 / 100];
  AState.counters["command_ms"] = commandMs / n;
  AState.counters["layout_ms"] = layoutMs / n;
  AState.counters["paint_ms"] = paintMs / n;
  AState.counters["repaint_px"] = repaintedHeight / n;  // the height of the region asked, per keystroke
}
BENCHMARK(BM_TypingThroughInsertTextCommandsInAView)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
