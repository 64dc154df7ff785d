// The caret moved paragraph by paragraph through a document of 1,000 paragraphs shown by the
// editor control with both rulers: each move asks both rulers whether their place changed and
// rebuilds those whose page, column or paragraph did (view info, scale, tabs, markers), as the
// editor does after every selection change. Printed as microseconds of ruler update per move;
// it should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "ruler-caret";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// AParagraphs short paragraphs, every third with two tab stops of its own.
std::string ParagraphsRtf(int32_t AParagraphs) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  for (int32_t i = 0; i < AParagraphs; ++i) {
    rtf += "\\pard";
    if (i % 3 == 0) rtf += "\\li720\\tx2880\\tqr\\tx5760";
    rtf += " Paragraph\\tab with\\tab tabs.\\par";
  }
  return rtf + "}";
}

void BM_RulerUpdatePerCaretMove(benchmark::State& AState) {
  Application();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  const auto paragraphs = static_cast<int32_t>(AState.range(0));
  QWidget window;
  auto* control = new TdxRichEditControl(&window);
  TdxRichEditRulerHost host(control, &window);
  window.resize(1000, 800);
  const std::string rtf = ParagraphsRtf(paragraphs);
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  control->InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  // A load replaces the control's document: the loaded one is taken after it.
  TdxDocumentModel& model = *control->DocumentModel();
  TdxBackgroundFormatter* formatter = control->InnerControl()->BackgroundFormatter();
  if (formatter == nullptr) {
    AState.SkipWithError("the control has no layout");
    return;
  }
  formatter->WaitForPrimaryLayoutComplete();
  host.ResetRulers();
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const int32_t count = table.Paragraphs()->Count();
  int32_t paragraph = 0;
  double total = 0;
  int64_t moves = 0;
  for (auto _ : AState) {
    paragraph = (paragraph + 1) % count;
    const int32_t position = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 1;
    model.Selection()->SetStart(position);
    model.Selection()->SetEnd(position);
    const auto start = std::chrono::steady_clock::now();
    host.UpdateRulers();
    const auto end = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::micro>(end - start).count();
    ++moves;
  }
  AState.counters["ruler_update_us_per_move"] = moves ? total / static_cast<double>(moves) : 0;
  AState.counters["horizontal_hot_zones"] =
      static_cast<double>(host.HorizontalRuler()->Ruler().ViewInfo()->HotZones().size());
}

BENCHMARK(BM_RulerUpdatePerCaretMove)->Arg(1000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
