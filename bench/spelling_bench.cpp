// Spelling: words judged per second per language, dictionary load times, the time of one
// suggestion request, and the UI thread's worst wait to judge a word while four threads check
// and while a thread makes suggestions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"

namespace {

const TdxSpellCheckerDictionarySettings kSettings{};

bool Installed() { return std::filesystem::exists(platform::ToUtf8(kSettings.Folder) + "ru_RU.dic"); }

const std::vector<String>& WordsOf(int64_t ALanguage) {
  static const std::vector<String> russian = {u"привет",  u"превет", u"документ", u"орфография", u"проверка",
                                              u"словарь", u"кнега",  u"сегодня",  u"завтра",     u"работа"};
  static const std::vector<String> english = {u"hello",      u"wrold", u"document", u"spelling", u"check",
                                              u"dictionary", u"teh",   u"today",    u"tomorrow", u"work"};
  return ALanguage == 1049 ? russian : english;
}

// A checker with the one dictionary of a language.
struct TChecker {
  explicit TChecker(int64_t ALanguage) : Checker(nullptr, &Queue) {
    auto& dictionary = Checker.AddDictionary<TdxHunspellDictionary>();
    const String name = ALanguage == 1049 ? u"ru_RU" : u"en_US";
    dictionary.SetDictionaryPath(kSettings.Folder + name + u".dic");
    dictionary.SetGrammarPath(kSettings.Folder + name + u".aff");
    Checker.LoadDictionaries(false);
  }
  platform::UiThreadQueue Queue;
  TdxCustomSpellChecker Checker;
};

void BM_ValidateWord(benchmark::State& AState) {
  if (!Installed()) return AState.SkipWithError("dictionaries not installed");
  TChecker checker(AState.range(0));
  TdxSpellCheckerSingleWordParser helper(checker.Checker);
  const std::vector<String>& words = WordsOf(AState.range(0));
  size_t index = 0;
  for (auto _ : AState) {
    benchmark::DoNotOptimize(checker.Checker.ValidateWord(words[index], &helper));
    index = (index + 1) % words.size();
  }
  AState.SetItemsProcessed(AState.iterations());
  AState.SetLabel("words/s");
}
BENCHMARK(BM_ValidateWord)->Arg(1049)->Arg(1033);

void BM_LoadDictionary(benchmark::State& AState) {
  if (!Installed()) return AState.SkipWithError("dictionaries not installed");
  for (auto _ : AState) {
    TChecker checker(AState.range(0));
    benchmark::DoNotOptimize(checker.Checker.ActiveDictionaryCount());
  }
}
BENCHMARK(BM_LoadDictionary)->Arg(1049)->Arg(1033)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SuggestionRequest(benchmark::State& AState) {
  if (!Installed()) return AState.SkipWithError("dictionaries not installed");
  TChecker checker(AState.range(0));
  const String word = AState.range(0) == 1049 ? u"превет" : u"wrold";
  for (auto _ : AState) {
    checker.Checker.DictionaryChanged(nullptr);  // empties the cache: every request is built anew
    benchmark::DoNotOptimize(checker.Checker.GetSuggestionList(word));
  }
}
BENCHMARK(BM_SuggestionRequest)->Arg(1049)->Arg(1033)->Unit(benchmark::kMillisecond);

void BM_UiWaitWhileFourThreadsCheck(benchmark::State& AState) {
  if (!Installed()) return AState.SkipWithError("dictionaries not installed");
  platform::UiThreadQueue queue;
  TdxCustomSpellChecker checker(nullptr, &queue);
  checker.AddDefaultDictionaries(kSettings);
  checker.LoadDictionaries(false);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      TdxSpellCheckerSingleWordParser helper(checker);
      const std::vector<String>& words = WordsOf(t % 2 == 0 ? 1049 : 1033);
      for (size_t i = 0; !stop; ++i) checker.ValidateWord(words[i % words.size()], &helper);
    });
  }
  std::vector<double> waits;
  waits.reserve(static_cast<size_t>(AState.max_iterations));
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(checker.IsValidWord(u"hello"));
    waits.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  stop = true;
  for (auto& thread : threads) thread.join();
  std::sort(waits.begin(), waits.end());
  AState.counters["worst_wait_ms"] = waits.back();
  AState.counters["p99_wait_ms"] = waits[waits.size() * 99 / 100];
}
BENCHMARK(BM_UiWaitWhileFourThreadsCheck)->Iterations(20000)->UseRealTime();

// The UI thread judges a word while a check-as-you-type worker fills the suggestion cache: each
// request of the worker is a new misspelling (the cache never answers it), which the library takes
// tens of milliseconds to answer. The UI thread's worst and 99th-percentile waits.
void BM_UiWaitWhileAThreadSuggests(benchmark::State& AState) {
  if (!Installed()) return AState.SkipWithError("dictionaries not installed");
  platform::UiThreadQueue queue;
  TdxCustomSpellChecker checker(nullptr, &queue);
  checker.AddDefaultDictionaries(kSettings);
  checker.LoadDictionaries(false);
  checker.GetSuggestionList(u"превет");  // whatever a first request loads is loaded before the count
  std::atomic<bool> stop{false};
  std::atomic<int64_t> suggested{0};
  std::thread worker([&] {
    const String letters = u"абвгдежзиклмнопрстуф";
    for (size_t i = 0; !stop; ++i) {
      String word = u"превет";
      for (size_t n = i; n > 0; n /= letters.size()) word += letters[n % letters.size()];
      checker.GetSuggestionList(word);
      ++suggested;
    }
  });
  std::vector<double> waits;
  waits.reserve(static_cast<size_t>(AState.max_iterations));
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(checker.IsValidWord(u"привет"));
    waits.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // a keystroke's pace, not a spin
  }
  stop = true;
  worker.join();
  std::sort(waits.begin(), waits.end());
  AState.counters["worst_wait_ms"] = waits.back();
  AState.counters["p99_wait_ms"] = waits[waits.size() * 99 / 100];
  AState.counters["suggestion_requests"] = static_cast<double>(suggested.load());
}
BENCHMARK(BM_UiWaitWhileAThreadSuggests)->Iterations(5000)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
