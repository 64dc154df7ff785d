// Typing 1,000 words into page 250 of a 500-page document shown by the editor control while
// check as you type runs on the layout worker (Russian and English dictionaries): the longest and
// the mean time the UI thread waits per keystroke (the model update, the incremental layout of
// the edited page and the repaint of the rows around the caret); how long after the last keystroke
// the worker's marks kept changing; and the words checked per second when the checking state is
// thrown away and the worker judges every word of the visible pages again. No timing is asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/qt/EditorBenchSupport.h"
#include "platform/core/Stream.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/RichEditView.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "check-as-you-type";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: destroyed among the exit handlers, after the toolkit's own
  // statics, it crashed in the toolkit's post routines.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

double Milliseconds(std::chrono::steady_clock::time_point AFrom, std::chrono::steady_clock::time_point ATo) {
  return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

int32_t MarkedMisspellings(TdxPieceTable& ATable) {
  const std::lock_guard lock(SpellCheckerLock());
  return ATable.SpellCheckerManager()->MisspelledIntervals().Count();
}

void BM_TypeWordsWhileChecking(benchmark::State& AState) {
  if (!std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") ||
      !std::filesystem::exists("/usr/share/hunspell/en_US.dic")) {
    AState.SkipWithError("hunspell-ru and hunspell-en-us are not installed");
    return;
  }
  Application();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  constexpr int32_t pages = 500;
  const int32_t words = static_cast<int32_t>(AState.range(0));
  // The checker goes before the control, which makes its checking parts when it starts.
  TdxCustomSpellChecker checker(nullptr, nullptr);
  checker.AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
  checker.LoadDictionaries(false);
  // The second argument 0 types the same words with checking off: the share of the check.
  const bool checking = AState.range(1) != 0;
  checker.CheckAsYouTypeOptionsObject().SetActive(checking);
  for (auto _ : AState) {
    TdxRichEditControl control;
    control.resize(900, 700);
    const std::string rtf = EditorBenchPagesRtf(pages);
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    control.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
    // A load replaces the control's document: the loaded one is taken after it.
    TdxDocumentModel& model = *control.DocumentModel();
    TdxBackgroundFormatter* formatter = control.InnerControl()->BackgroundFormatter();
    if (formatter == nullptr) {
      AState.SkipWithError("the control has no layout");
      return;
    }
    formatter->WaitForPrimaryLayoutComplete();
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    const int32_t paragraph = 12 * (pages / 2 - 1);  // the first paragraph of page 250
    // Before the paragraph's "of", so that the typed words stand apart (a page break may open it).
    const TdxParagraph* first = table.Paragraphs()->GetItem(paragraph);
    const String start = table.GetPlainText(first->LogPosition(), 20);
    const size_t of = start.find(u" of ");
    int32_t position = first->LogPosition() + static_cast<int32_t>(of == String::npos ? 0 : of + 1);
    model.Selection()->SetStart(position);
    model.Selection()->SetEnd(position);
    control.InnerControl()->BeginDocumentRendering();
    control.ActiveView()->ScrollToPage(pages / 2 - 1);
    control.InnerControl()->EndDocumentRendering();
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    control.render(&image);
    const int32_t before = MarkedMisspellings(table);

    double longestMs = 0;
    double totalMs = 0;
    int64_t keystrokes = 0;
    int64_t slowKeystrokes = 0;  // over a frame of 16 ms
    double longestEditMs = 0, longestLayoutMs = 0, longestFrameMs = 0;
    std::vector<double> times;
    for (int32_t w = 0; w < words; ++w) {
      const String word = w % 2 == 0 ? String(u"quick ") : String(u"qwikk ");
      for (Char ch : word) {
        const auto start = std::chrono::steady_clock::now();
        table.InsertText(position, String(1, ch));
        ++position;
        model.Selection()->SetStart(position);
        model.Selection()->SetEnd(position);
        const auto edit = std::chrono::steady_clock::now();
        const TdxParagraph* edited = table.Paragraphs()->GetItem(paragraph);
        formatter->WaitForPrimaryLayoutReachesLogPosition(edited->LogPosition() + edited->Length() - 1);
        const auto layout = std::chrono::steady_clock::now();
        const TRect& caret = control.Caret().Bounds();
        const QRect rows(0, caret.Top - caret.Height(), control.width(), 3 * std::max(caret.Height(), 20));
        control.render(&image, rows.topLeft(), QRegion(rows));
        const auto end = std::chrono::steady_clock::now();
        const double ms = Milliseconds(start, end);
        // The slowest keystroke's parts: the edit (with the wait for the worker's step), the
        // layout of the edited paragraph, and the frame (with the visible pages' check).
        if (ms > longestMs) {
          longestEditMs = Milliseconds(start, edit);
          longestLayoutMs = Milliseconds(edit, layout);
          longestFrameMs = Milliseconds(layout, end);
        }
        longestMs = std::max(longestMs, ms);
        totalMs += ms;
        ++keystrokes;
        if (ms > 16) ++slowKeystrokes;
        times.push_back(ms);
      }
      if (w % 50 == 0) QApplication::processEvents();
    }
    const auto typingEnd = std::chrono::steady_clock::now();
    // The worker goes on judging the words it has not reached: wait until the marks hold still
    // for half a second (at most 30 seconds).
    int32_t marked = MarkedMisspellings(table);
    auto lastChange = std::chrono::steady_clock::now();
    const auto deadline = lastChange + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           std::chrono::steady_clock::now() - lastChange < std::chrono::milliseconds(500)) {
      control.render(&image);
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const int32_t now = MarkedMisspellings(table);
      if (now != marked) {
        marked = now;
        lastChange = std::chrono::steady_clock::now();
      }
    }
    const double lagMs = Milliseconds(typingEnd, lastChange);

    // Every word of the visible pages checked again from scratch.
    int32_t visibleWords = 0;
    formatter->BeginDocumentUpdate();
    {
      TdxDocumentLayout* layout = control.InnerControl()->DocumentLayout();
      const int32_t first = std::max(0, layout->FirstVisiblePageIndex());
      const int32_t last = std::min(layout->LastVisiblePageIndex(), layout->Pages().Count() - 1);
      if (first <= last) {
        const int32_t from = layout->Pages()[first]->GetFirstPosition(&table).LogPosition();
        const int32_t to = layout->Pages()[last]->GetLastPosition(&table).LogPosition();
        const String text = table.GetPlainText(from, std::max(0, to - from));
        bool inWord = false;
        for (Char ch : text) {
          const bool letter = ch > u' ';
          if (letter && !inWord) ++visibleWords;
          inWord = letter;
        }
      }
    }
    formatter->EndDocumentUpdate();
    const auto recheckStart = std::chrono::steady_clock::now();
    control.InnerControl()->ResetSpellCheckerManagers();
    bool rechecked = false;
    while (!rechecked && std::chrono::steady_clock::now() < recheckStart + std::chrono::seconds(30)) {
      control.render(&image);
      QApplication::processEvents();
      rechecked = MarkedMisspellings(table) >= marked;
      if (!rechecked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double recheckMs = Milliseconds(recheckStart, std::chrono::steady_clock::now());
    AState.counters["longest_keystroke_ms"] = longestMs;
    std::sort(times.begin(), times.end());
    AState.counters["p99_keystroke_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    AState.counters["keystrokes_over_16ms"] = static_cast<double>(slowKeystrokes);
    AState.counters["longest_edit_ms"] = longestEditMs;
    AState.counters["longest_layout_ms"] = longestLayoutMs;
    AState.counters["longest_frame_ms"] = longestFrameMs;
    AState.counters["mean_keystroke_ms"] = totalMs / static_cast<double>(std::max<int64_t>(keystrokes, 1));
    AState.counters["marked_misspellings"] = marked - before;
    AState.counters["check_lag_after_typing_ms"] = lagMs;
    AState.counters["recheck_complete"] = rechecked ? 1 : 0;
    AState.counters["visible_words"] = visibleWords;
    AState.counters["words_checked_per_s"] = recheckMs > 0 ? visibleWords * 1000.0 / recheckMs : 0;
  }
}

}  // namespace

BENCHMARK(BM_TypeWordsWhileChecking)
    ->Args({50, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
