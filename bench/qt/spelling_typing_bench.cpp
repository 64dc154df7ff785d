// Typing into a memo of 50,000 words while check as you type runs on its worker, a dictionary
// loads in the background and auto-correct is on: the worst and the median time of one keystroke
// on the UI thread (the key, the editor's own work, the auto-correct, the queued answers of the
// worker), and the words the worker judged per second.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/qt/SpellCheckerEditBinding.h"

namespace {

const TdxSpellCheckerDictionarySettings kTypingSettings{};

QString LargeText(int32_t AWords) {
  static const char* const words[] = {"the",  "quick", "brown", "fox", "jumps",
                                      "over", "teh",   "lazy",  "dog", "wrold"};
  QString text;
  text.reserve(AWords * 6);
  for (int32_t i = 0; i < AWords; ++i) {
    text += QLatin1String(words[i % 10]);
    text += (i % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
  }
  return text;
}

void TypeKey(QWidget* AEdit, QChar AChar) {
  const int key = AChar == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_A) + (AChar.unicode() - 'a');
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(AChar));
  QApplication::sendEvent(AEdit, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(AChar));
  QApplication::sendEvent(AEdit, &release);
}

void BM_TypingIntoLargeMemo(benchmark::State& AState) {
  if (!std::filesystem::exists(platform::ToUtf8(kTypingSettings.Folder) + "en_US.dic"))
    return AState.SkipWithError("dictionaries not installed");
  platform::UiThreadQueue queue;
  TdxCustomSpellChecker checker(nullptr, &queue);
  auto& words = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  words.SetOptions({});
  words.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  words.AddWord(u"quick");
  auto& english = checker.AddDictionary<TdxHunspellDictionary>();
  english.SetDictionaryPath(kTypingSettings.Folder + u"en_US.dic");
  english.SetGrammarPath(kTypingSettings.Folder + u"en_US.aff");
  TdxSpellCheckerCheckAsYouTypeOptions checkOptions(nullptr);
  checkOptions.SetActive(true);
  TdxSpellCheckerAutoCorrectOptions autoCorrect(&checker);
  autoCorrect.SetActive(true);
  autoCorrect.Replacements().Add(u"teh", u"the");
  QPlainTextEdit memo;
  memo.resize(800, 600);
  memo.setPlainText(LargeText(50000));
  memo.show();
  memo.moveCursor(QTextCursor::End);
  TdxSpellCheckerEditBinding::TSettings settings;
  settings.CheckAsYouType = &checkOptions;
  settings.AutoCorrect = &autoCorrect;
  settings.Queue = &queue;
  TdxSpellCheckerEditBinding binding(checker, &memo, settings);
  // The big dictionary loads on its own thread while the typing goes on.
  english.Load(TdxSpellCheckerDictionaryLoadMode::dlmThreadedLoad);

  const QString typed = QStringLiteral("teh lazy dog jumps over teh wrold and the quick fox ");
  std::vector<double> times;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : AState) {
    for (const QChar c : typed) {
      const auto before = std::chrono::steady_clock::now();
      TypeKey(&memo, c);
      QApplication::processEvents();
      queue.Drain();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
  }
  binding.Mode()->WaitUntilIdle(10000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (std::getenv("SPELLING_TYPING_TRACE") != nullptr)
    for (size_t i = 0; i < times.size(); ++i)
      if (times[i] > 20) std::fprintf(stderr, "keystroke %zu: %.1f ms\n", i, times[i]);
  std::sort(times.begin(), times.end());
  AState.counters["worst_ms"] = times.empty() ? 0 : times.back();
  AState.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
  AState.counters["words_checked_per_s"] = static_cast<double>(binding.Mode()->WordsChecked()) / seconds;
  AState.counters["keystrokes"] = static_cast<double>(times.size());
}
BENCHMARK(BM_TypingIntoLargeMemo)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same typing without spelling: what the editor itself costs per keystroke.
void BM_TypingIntoLargeMemoWithoutSpelling(benchmark::State& AState) {
  QPlainTextEdit memo;
  memo.resize(800, 600);
  memo.setPlainText(LargeText(50000));
  memo.show();
  memo.moveCursor(QTextCursor::End);
  const QString typed = QStringLiteral("teh lazy dog jumps over teh wrold and the quick fox ");
  std::vector<double> times;
  for (auto _ : AState) {
    for (const QChar c : typed) {
      const auto before = std::chrono::steady_clock::now();
      TypeKey(&memo, c);
      QApplication::processEvents();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
  }
  std::sort(times.begin(), times.end());
  AState.counters["worst_ms"] = times.empty() ? 0 : times.back();
  AState.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
}
BENCHMARK(BM_TypingIntoLargeMemoWithoutSpelling)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
