#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/text/CharClass.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"

namespace {

bool DictionariesInstalled() {
  return std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") &&
         std::filesystem::exists("/usr/share/hunspell/en_US.dic");
}

// Drains the UI queue until ADone holds; the load threads post their completion there.
template <typename TDone>
void DrainUntil(platform::UiThreadQueue& AQueue, TDone ADone) {
  for (int i = 0; i < 60000 && !ADone(); ++i) {
    if (AQueue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  AQueue.Drain();
}

class HunspellDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DictionariesInstalled()) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
    FChecker = std::make_unique<TdxCustomSpellChecker>(nullptr, &FQueue);
    FChecker->AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
  }
  void TearDown() override { FChecker.reset(); }

  platform::UiThreadQueue FQueue;
  std::unique_ptr<TdxCustomSpellChecker> FChecker;
};

}  // namespace

TEST_F(HunspellDictionaries, BothLoadOnThreadsAndTellOnce) {
  int told = 0;
  FChecker->OnEnabledDictionariesLoaded = [&](TdxCustomSpellChecker&) { ++told; };
  FChecker->SetUseThreadedLoad(true);
  FChecker->LoadDictionaries(false);
  DrainUntil(FQueue, [&] { return told > 0; });
  EXPECT_EQ(FChecker->ActiveDictionaryCount(), 2);
  FQueue.Drain();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(FChecker->GetDictionary(0).Language(), 1049u);
  EXPECT_EQ(FChecker->GetDictionary(1).Language(), 1033u);
  EXPECT_EQ(FChecker->GetDictionary(0).CodePage(), 65001u);
}

TEST_F(HunspellDictionaries, WordsOfBothLanguagesAndSuggestions) {
  FChecker->LoadDictionaries(false);
  ASSERT_EQ(FChecker->ActiveDictionaryCount(), 2);
  for (const Char* word : {u"привет", u"Привет", u"Hello", u"world", u"don't"}) {
    SCOPED_TRACE(platform::ToUtf8(word));
    EXPECT_TRUE(FChecker->IsValidWord(word));
  }
  for (const Char* word : {u"превет", u"wrold", u"хеллоу"}) {
    SCOPED_TRACE(platform::ToUtf8(word));
    EXPECT_FALSE(FChecker->IsValidWord(word));
  }
  EXPECT_EQ(FChecker->FindDictionaryByWord(u"world"), &FChecker->GetDictionary(1));
  const std::vector<String> suggestions = FChecker->GetSuggestions(u"превет");
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"привет"), suggestions.end());
  EXPECT_TRUE(FChecker->GetSuggestions(u"привет").empty());
  const std::vector<String> upper = FChecker->GetSuggestions(u"ПРЕВЕТ");
  EXPECT_NE(std::find(upper.begin(), upper.end(), u"ПРИВЕТ"), upper.end());
}

TEST_F(HunspellDictionaries, WordsTheLibraryCannotTakeAreNotWords) {
  FChecker->LoadDictionaries(false);
  auto& english = static_cast<TdxHunspellDictionary&>(FChecker->GetDictionary(1));
  const String lone = String(u"hel") + Char(0xD800) + u"lo";
  for (const String& word :
       {String(100, u'a'), String(1000000, u'a'), lone, String(u"he\0llo", 6), String()}) {
    EXPECT_FALSE(english.HasWord(word));
    EXPECT_TRUE(english.Suggest(word).empty());
  }
  EXPECT_FALSE(english.HasWord(u"привет"));
}

TEST_F(HunspellDictionaries, MissingAndEmptyFilesAreNotLoaded) {
  auto& missing = FChecker->AddDictionary<TdxHunspellDictionary>();
  missing.SetDictionaryPath(u"/nonexistent/xx.dic");
  missing.SetGrammarPath(u"/nonexistent/xx.aff");
  EXPECT_THROW(missing.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad), platform::Exception);
  EXPECT_FALSE(missing.Loaded());

  const auto folder =
      std::filesystem::temp_directory_path() / ("hunspell_empty_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "e.aff") << "SET UTF-8\n";
  std::ofstream(folder / "e.dic");
  auto& empty = FChecker->AddDictionary<TdxHunspellDictionary>();
  empty.SetDictionaryPath(platform::FromUtf8((folder / "e.dic").string()));
  empty.SetGrammarPath(platform::FromUtf8((folder / "e.aff").string()));
  empty.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  EXPECT_FALSE(empty.Loaded());
  EXPECT_FALSE(empty.HasWord(u"anything"));
  std::filesystem::remove_all(folder);
}

TEST_F(HunspellDictionaries, ClosingDuringALoadWaits) {
  FChecker->SetUseThreadedLoad(true);
  FChecker->LoadDictionaries(false);
  FChecker.reset();  // must neither hang nor touch the freed dictionaries
  EXPECT_EQ(TdxSpellCheckerInstance::CurrentSpellChecker3(), nullptr);
  FQueue.Drain();  // the work the threads posted went with their owners
}

namespace {

// 2,000 words of a dictionary file: every n-th stem, and each one again with two letters swapped.
std::vector<String> SampleWords(const std::string& ADicFile) {
  std::ifstream stream(ADicFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::vector<String> words;
  const size_t step = std::max<size_t>(lines.size() / 1000, 1);
  for (size_t i = 1; i < lines.size() && words.size() < 2000; i += step) {
    const String stem = platform::FromUtf8(lines[i].substr(0, lines[i].find('/')));
    if (stem.size() < 3 ||
        !std::all_of(stem.begin(), stem.end(), [](Char c) { return platform::text::IsLetter(c); }))
      continue;
    words.push_back(stem);
    String swapped = stem;
    std::swap(swapped[1], swapped[2]);
    words.push_back(swapped);
  }
  return words;
}

// The words the command-line tool calls misspelled.
std::set<String> ToolMisspellings(const std::string& ADictionary, const std::vector<String>& AWords) {
  const auto input =
      std::filesystem::temp_directory_path() / ("hunspell_words_" + std::to_string(::getpid()));
  {
    std::ofstream stream(input);
    for (const String& word : AWords) stream << platform::ToUtf8(word) << '\n';
  }
  const std::string command = "hunspell -i utf-8 -d " + ADictionary + " -l < " + input.string();
  std::set<String> misspelled;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      std::string line(buffer);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      misspelled.insert(platform::FromUtf8(line));
    }
    ::pclose(pipe);
  }
  std::filesystem::remove(input);
  return misspelled;
}

}  // namespace

TEST_F(HunspellDictionaries, VerdictsAgreeWithTheCommandLineTool) {
  if (std::system("command -v hunspell > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "the hunspell tool is not installed";
  FChecker->LoadDictionaries(false);
  for (int32_t index : {0, 1}) {
    auto& dictionary = static_cast<TdxHunspellDictionary&>(FChecker->GetDictionary(index));
    const std::string base =
        platform::ToUtf8(dictionary.DictionaryPath().substr(0, dictionary.DictionaryPath().size() - 4));
    SCOPED_TRACE(base);
    const std::vector<String> words = SampleWords(base + ".dic");
    ASSERT_GE(words.size(), 1900u);
    const std::set<String> misspelled = ToolMisspellings(base, words);
    ASSERT_FALSE(misspelled.empty());
    int disagreements = 0;
    for (const String& word : words)
      if (dictionary.HasWord(word) == (misspelled.count(word) != 0)) ++disagreements;
    EXPECT_EQ(disagreements, 0);
  }
}
