// The editor control's pointer at work in a long document: one mouse move without buttons (the
// hit test of the point, the hover update and the cursor it chooses) and one step of a drag
// selection (the move, the extend command's hit test and the selection change), each in
// microseconds. Both should stay far under a millisecond and flat from 50 to 500 pages, since
// they touch only the page under the pointer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/qt/EditorBenchSupport.h"
#include "platform/core/Stream.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/RichEditView.h"

namespace {

double Microseconds(std::chrono::steady_clock::time_point AFrom, std::chrono::steady_clock::time_point ATo) {
  return std::chrono::duration<double, std::micro>(ATo - AFrom).count();
}

// A control showing the middle page of a document of range(0) pages, laid out whole.
struct TdxMouseBenchControl {
  explicit TdxMouseBenchControl(int32_t APages) {
    control.resize(900, 700);
    const std::string rtf = EditorBenchPagesRtf(APages);
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    control.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
    if (TdxBackgroundFormatter* formatter = control.InnerControl()->BackgroundFormatter())
      formatter->WaitForPrimaryLayoutComplete();
    control.InnerControl()->BeginDocumentRendering();
    control.ActiveView()->ScrollToPage(APages / 2);
    control.InnerControl()->EndDocumentRendering();
  }
  TdxRichEditMouseController& Mouse() { return *control.InnerControl()->MouseController(); }
  TdxRichEditControl control;
};

void StartMouseBench() {
  EditorBenchApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
}

void BM_MouseMoveOverText(benchmark::State& AState) {
  StartMouseBench();
  TdxMouseBenchControl bench(static_cast<int32_t>(AState.range(0)));
  double total = 0;
  int64_t moves = 0;
  int32_t x = 200;
  for (auto _ : AState) {
    x = x >= 600 ? 200 : x + 7;
    const auto start = std::chrono::steady_clock::now();
    bench.Mouse().MouseMove(TShiftState{}, x, 300);
    total += Microseconds(start, std::chrono::steady_clock::now());
    ++moves;
  }
  AState.counters["move_us"] = total / static_cast<double>(std::max<int64_t>(moves, 1));
}

void BM_SelectionStepWhileDragging(benchmark::State& AState) {
  StartMouseBench();
  TdxMouseBenchControl bench(static_cast<int32_t>(AState.range(0)));
  const TShiftState left{TShiftStateItem::ssLeft};
  bench.Mouse().MouseDown(TMouseButton::mbLeft, left, 150, 200);
  bench.Mouse().MouseMove(left, 170, 220);  // past the drag rectangle: the selection follows
  double total = 0;
  int64_t steps = 0;
  int32_t y = 220;
  for (auto _ : AState) {
    y = y >= 500 ? 220 : y + 3;
    const auto start = std::chrono::steady_clock::now();
    bench.Mouse().MouseMove(left, 400, y);
    total += Microseconds(start, std::chrono::steady_clock::now());
    ++steps;
  }
  bench.Mouse().MouseUp(TMouseButton::mbLeft, TShiftState{}, 400, y);
  AState.counters["step_us"] = total / static_cast<double>(std::max<int64_t>(steps, 1));
}

}  // namespace

BENCHMARK(BM_MouseMoveOverText)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_SelectionStepWhileDragging)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK_MAIN();
