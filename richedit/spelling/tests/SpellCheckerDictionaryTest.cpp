#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerWordList.h"

namespace {

std::filesystem::path TempFile(const std::string& AName) {
  return std::filesystem::temp_directory_path() / ("spelling_" + std::to_string(::getpid()) + "_" + AName);
}

void WriteBytes(const std::filesystem::path& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

std::string ReadBytes(const std::filesystem::path& APath) {
  std::ifstream stream(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

}  // namespace

TEST(TdxSpellCheckerWordList, FindsWordsInAnyCase) {
  TdxSpellCheckerWordList list(1033, TdxSpellCheckerWordList::SmallTableSize);
  for (const Char* word : {u"Paris", u"привет", u"", u"PARIS"}) list.Add(word);
  EXPECT_EQ(list.Count(), 2);
  for (const Char* word : {u"paris", u"PARIS", u"ПРИВЕТ", u"Привет"}) EXPECT_TRUE(list.Find(word));
  for (const Char* word : {u"", u"pari", u"приве"}) EXPECT_FALSE(list.Find(word));
  String stored;
  ASSERT_TRUE(list.FindStored(u"paris", stored));
  EXPECT_EQ(stored, u"Paris");  // without the setting the first spelling stays
}

TEST(TdxSpellCheckerWordList, TheMostValidCapitalizationWins) {
  TdxSpellCheckerWordList list(1033, TdxSpellCheckerWordList::SmallTableSize);
  list.SetFindMostValidCapitalizationInDuplicates(true);
  String stored;
  for (const auto& [word, expected] : {std::pair<const Char*, const Char*>{u"SPELL", u"SPELL"},
                                       {u"Spell", u"Spell"},
                                       {u"SPELL", u"Spell"},
                                       {u"spell", u"spell"},
                                       {u"Spell", u"spell"}}) {
    list.Add(word);
    ASSERT_TRUE(list.FindStored(u"spell", stored));
    EXPECT_EQ(stored, expected);
  }
  EXPECT_EQ(list.Count(), 1);
}

TEST(TdxSpellCheckerWordList, LongWordsAreKeptAndRemovalDeletes) {
  TdxSpellCheckerWordList list(1033, 7);
  const String huge(100000, u'x');
  list.Add(huge);
  list.Add(u"short");
  EXPECT_TRUE(list.Find(huge));
  EXPECT_FALSE(list.Find(String(99999, u'x')));
  EXPECT_TRUE(list.Remove(u"SHORT"));
  EXPECT_FALSE(list.Find(u"short"));
  EXPECT_FALSE(list.Remove(u"short"));
  std::vector<String> words;
  list.SaveToStrings(words);
  EXPECT_EQ(words, std::vector<String>{huge});
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TdxUserSpellCheckerDictionary, ReadsMarksUtf8AndLegacyText) {
  const std::vector<uint8_t> cp1251 = platform::text::StringToBytes(1251, u"слово\r\nещё");
  const struct {
    std::string Bytes;
    std::vector<String> Expected;
  } cases[] = {
      {"\xEF\xBB\xBFone\r\ntwo\n\nthree", {u"one", u"two", u"three"}},
      {"\xD0\xB4\xD0\xB0\n", {u"да"}},
      {std::string(cp1251.begin(), cp1251.end()), {u"слово", u"ещё"}},
      {std::string("\xFF\xFE"
                   "a\0b\0\n\0",
                   8),
       {u"ab"}},
      {"", {}},
  };
  platform::text::SetSystemCodePages(1251, 866);
  for (const auto& c : cases) {
    EXPECT_EQ(
        TdxUserSpellCheckerDictionary::DecodeWordFile(std::vector<uint8_t>(c.Bytes.begin(), c.Bytes.end())),
        c.Expected);
  }
  platform::text::ResetSystemCodePages();
}

// A word file cut anywhere (inside a mark, a UTF-8 sequence or a UTF-16 unit) still decodes:
// no error, no empty word, never more words than the whole file holds.
TEST(TdxUserSpellCheckerDictionary, EveryCutOfAWordFileDecodes) {
  const std::string files[] = {
      "\xEF\xBB\xBF\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD\r\n\xD0\xB4\xD0\xB2\xD0\xB0\n",
      std::string("\xFF\xFE"
                  "a\0\x31\x04\n\0z\0",
                  10),
      std::string("x\0y\n\xD0\xB4\n", 7),
  };
  platform::text::SetSystemCodePages(1251, 866);
  for (const std::string& file : files) {
    const size_t whole =
        TdxUserSpellCheckerDictionary::DecodeWordFile(std::vector<uint8_t>(file.begin(), file.end())).size();
    for (size_t length = 0; length <= file.size(); ++length) {
      std::vector<String> words;
      EXPECT_NO_THROW(words = TdxUserSpellCheckerDictionary::DecodeWordFile(
                          std::vector<uint8_t>(file.begin(), file.begin() + static_cast<ptrdiff_t>(length))))
          << length;
      EXPECT_LE(words.size(), whole) << length;
      for (const String& word : words) EXPECT_FALSE(word.empty()) << length;
    }
  }
  platform::text::ResetSystemCodePages();
}

TEST(TdxUserSpellCheckerDictionary, MissingFileLoadsEmptyUnlessItMustExist) {
  TdxCustomSpellChecker checker;
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetDictionaryPath(platform::FromUtf8(TempFile("missing.dic").string()));
  user.SetOptions({});
  user.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  EXPECT_TRUE(user.Active());
  EXPECT_EQ(user.WordCount(), 0);
  user.Unload();
  user.SetOptions({TdxUserSpellCheckerDictionaryOption::udFileMustExist});
  EXPECT_THROW(user.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad), platform::Exception);
  EXPECT_FALSE(user.Loaded());
}

TEST(TdxUserSpellCheckerDictionary, SavesUtf8WithItsMarkOnUnload) {
  const auto path = TempFile("user.dic");
  WriteBytes(path,
             "\xEF\xBB\xBF"
             "alpha\r\n");
  {
    TdxCustomSpellChecker checker;
    auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    user.SetDictionaryPath(platform::FromUtf8(path.string()));
    checker.LoadDictionaries();
    EXPECT_TRUE(checker.IsValidWord(u"alpha"));
    checker.AddWordToUserDictionary(u"ёжик");
    checker.AddWordToUserDictionary(u"ALPHA");  // held already: the count stays
    EXPECT_EQ(user.WordCount(), 2);
    EXPECT_TRUE(checker.IsValidWord(u"ёжик"));
    EXPECT_TRUE(user.RemoveWord(u"Alpha"));
    EXPECT_FALSE(checker.IsValidWord(u"alpha"));
  }
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA\r\n");
  std::filesystem::remove(path);
}

// A word the user adds is on disk at once, not only when the program ends: a second dictionary
// of the file (the next start) knows it while the first is still loaded. A file that cannot be
// written raises its error and leaves the old file as it was.
TEST(TdxUserSpellCheckerDictionary, SaveToFileWritesTheWordsAtOnce) {
  const auto path = TempFile("added.dic");
  std::filesystem::remove(path);
  {
    TdxCustomSpellChecker checker;
    auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    user.SetDictionaryPath(platform::FromUtf8(path.string()));
    checker.LoadDictionaries();
    ASSERT_TRUE(user.Active());
    checker.AddWordToUserDictionary(u"Стелвейн");
    user.SaveToFile();
    ASSERT_TRUE(std::filesystem::exists(path));
    TdxUserSpellCheckerDictionary next(nullptr);
    next.SetDictionaryPath(platform::FromUtf8(path.string()));
    next.SetOptions({});
    next.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
    EXPECT_TRUE(next.HasWord(u"Стелвейн"));
    EXPECT_EQ(next.WordCount(), 1);

    const std::string before = ReadBytes(path);
    const auto folder = TempFile("added-folder.dic");
    std::filesystem::create_directories(folder);
    user.SetDictionaryPath(platform::FromUtf8(folder.string()));  // a folder is no file to write
    EXPECT_THROW(user.SaveToFile(), platform::Exception);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadBytes(path), before);
    user.SetDictionaryPath(platform::FromUtf8(path.string()));
    std::filesystem::remove(folder);
  }
  std::filesystem::remove(path);
}

TEST(TdxSpellCheckerDictionary, CheckCapitalizationJudgesByTheStoredSpelling) {
  TdxCustomSpellChecker checker;
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetOptions({});
  user.SetCheckCapitalization(true);
  checker.LoadDictionaries();
  for (const Char* word : {u"Paris", u"UNESCO", u"spell", u"eBook", u"McLeod"}) user.AddWord(word);
  const struct {
    const Char* Word;
    bool Expected;
  } cases[] = {
      {u"Paris", true},   {u"PARIS", true}, {u"paris", false}, {u"UNESCO", true},
      {u"Unesco", false}, {u"Spell", true}, {u"SPELL", true},  {u"eBook", true},
      {u"Ebook", false},  {u"EBOOK", true}, {u"mcleod", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(user.HasWord(c.Word), c.Expected);
  }
  const auto suggestions = checker.GetSuggestionList(u"paris");
  ASSERT_GT(suggestions->Count(), 0);
  EXPECT_EQ(suggestions->Items(0).Word(), u"Paris");
  EXPECT_EQ(suggestions->Items(0).Distance(), 1u);
}

TEST(TdxCustomSpellCheckerDictionary, LoadingEventsAndStateChanges) {
  TdxCustomSpellChecker checker;
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetDictionaryPath(u"/nonexistent/folder/words.dic");  // never read: the handler loads it
  int loading = 0;
  int loaded = 0;
  int changes = 0;
  user.OnLoading = [&](TdxCustomSpellCheckerDictionary&, bool& AHandled) {
    ++loading;
    AHandled = true;
  };
  user.OnLoaded = [&](TdxCustomSpellCheckerDictionary&) { ++loaded; };
  checker.AddSpellingOptionsChangedListener([&](void*) { ++changes; });
  user.Load();
  user.Load();  // loaded already: nothing
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(user.Active());
  changes = 0;
  user.SetEnabled(false);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(user.Active());
  // Saving to a folder that does not exist fails, and the one who unloads hears of it.
  EXPECT_THROW(user.Unload(), platform::IOException);
  user.SetOptions({});
  user.Unload();
  EXPECT_FALSE(user.Loaded());
  changes = 0;
  user.SetEnabled(true);  // unloaded: nobody hears of it
  EXPECT_EQ(changes, 0);
}
