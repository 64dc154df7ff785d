// One character typed in the middle of a long document shown by the editor control: the model
// update (with the layout reset it causes), the incremental layout until the edited page is laid
// out again, and the repaint of the rows around the caret, each in milliseconds per keystroke.
// Together they should stay well under a frame (16 ms) and flat from 50 to 500 pages. The
// *_cpu_ms counters are the user interface thread's own processor time in each step: what a
// step's wall time has beyond it is waiting (for the formatting thread, or for a loaded machine);
// process_cpu_ms adds the formatting thread's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt/EditorBenchSupport.h"
#include "platform/core/Stream.h"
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

// Processor time in milliseconds: of the calling thread, or of every thread of the process.
double CpuMilliseconds(clockid_t AClock) {
  timespec now{};
  clock_gettime(AClock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
double ThreadCpuMilliseconds() { return CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID); }

void BM_TypeOneCharacterMidDocument(benchmark::State& AState) {
  EditorBenchApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  const int32_t pages = static_cast<int32_t>(AState.range(0));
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
  // The middle page's first paragraph: the caret goes there and the view shows that page.
  const int32_t paragraph = 12 * (pages / 2);
  int32_t position = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 10;
  model.Selection()->SetStart(position);
  model.Selection()->SetEnd(position);
  control.InnerControl()->BeginDocumentRendering();
  control.ActiveView()->ScrollToPage(pages / 2);
  control.InnerControl()->EndDocumentRendering();
  QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
  control.render(&image);

  double modelMs = 0;
  double layoutMs = 0;
  double paintMs = 0;
  double modelCpuMs = 0;
  double layoutCpuMs = 0;
  double paintCpuMs = 0;
  double processCpuMs = 0;
  int64_t keystrokes = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ThreadCpuMilliseconds();
    const double startProcessCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    table.InsertText(position, u"x");
    ++position;
    model.Selection()->SetStart(position);
    model.Selection()->SetEnd(position);
    const auto updated = std::chrono::steady_clock::now();
    const double updatedCpu = ThreadCpuMilliseconds();
    const TdxParagraph* edited = table.Paragraphs()->GetItem(paragraph);
    formatter->WaitForPrimaryLayoutReachesLogPosition(edited->LogPosition() + edited->Length() - 1);
    const auto laidOut = std::chrono::steady_clock::now();
    const double laidOutCpu = ThreadCpuMilliseconds();
    const TRect& caret = control.Caret().Bounds();
    const QRect rows(0, caret.Top - caret.Height(), control.width(), 3 * std::max(caret.Height(), 20));
    control.render(&image, rows.topLeft(), QRegion(rows));
    const auto painted = std::chrono::steady_clock::now();
    const double paintedCpu = ThreadCpuMilliseconds();
    processCpuMs += CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - startProcessCpu;
    modelCpuMs += updatedCpu - startCpu;
    layoutCpuMs += laidOutCpu - updatedCpu;
    paintCpuMs += paintedCpu - laidOutCpu;
    modelMs += EditorBenchMilliseconds(start, updated);
    layoutMs += EditorBenchMilliseconds(updated, laidOut);
    paintMs += EditorBenchMilliseconds(laidOut, painted);
    ++keystrokes;
  }
  const double n = static_cast<double>(std::max<int64_t>(keystrokes, 1));
  AState.counters["model_ms"] = modelMs / n;
  AState.counters["layout_ms"] = layoutMs / n;
  AState.counters["paint_ms"] = paintMs / n;
  AState.counters["total_ms"] = (modelMs + layoutMs + paintMs) / n;
  AState.counters["model_cpu_ms"] = modelCpuMs / n;
  AState.counters["layout_cpu_ms"] = layoutCpuMs / n;
  AState.counters["paint_cpu_ms"] = paintCpuMs / n;
  AState.counters["process_cpu_ms"] = processCpuMs / n;
}

}  // namespace

BENCHMARK(BM_TypeOneCharacterMidDocument)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
