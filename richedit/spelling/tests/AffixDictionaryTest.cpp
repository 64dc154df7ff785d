/*
 * These tests write small affix and word files to a temporary folder, load them through a spell
 * checker's dictionary, and compare what the dictionary then knows with hand-worked results. Most
 * of them follow one path: raw text goes to disk, the shared loader sets both paths and loads, and
 * the test queries word forms, single words, replacement entries or suggestions. The file pair has
 * to exist until the load has finished, because its folder goes away with it. The last test skips
 * the files and checks how a failed load is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/spelling/AffixDictionary.h"
#include "richedit/spelling/CustomSpellChecker.h"

namespace {

// A pair of affix and word files in a folder of the test's own, removed at the end.
class AffixFiles {
 public:
  // The process id keeps parallel test runs apart, and the counter separates pairs within one run.
  // Binary mode puts the bytes on disk unchanged, which the KOI8-R test depends on. Each stream is
  // a temporary that closes at the end of its statement, so the content is written out before a
  // dictionary opens the file.
  AffixFiles(const std::string& AAffix, const std::string& AWords) {
    static int counter = 0;
    FFolder = std::filesystem::temp_directory_path() /
              ("affix_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(FFolder);
    std::ofstream(FFolder / "words.aff", std::ios::binary) << AAffix;
    std::ofstream(FFolder / "words.dic", std::ios::binary) << AWords;
  }
  ~AffixFiles() { std::filesystem::remove_all(FFolder); }
  String Affix() const { return platform::FromUtf8((FFolder / "words.aff").string()); }
  String Words() const { return platform::FromUtf8((FFolder / "words.dic").string()); }

 private:
  std::filesystem::path FFolder;
};

// Both paths must be set before Load, which takes only the mode. Use the returned reference only
// while AChecker is alive.
template <typename TDictionary>
TDictionary& LoadAffixDictionary(TdxCustomSpellChecker& AChecker, const AffixFiles& AFiles) {
  auto& dictionary = AChecker.AddDictionary<TDictionary>();
  dictionary.SetGrammarPath(AFiles.Affix());
  dictionary.SetDictionaryPath(AFiles.Words());
  dictionary.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  return dictionary;
}

// Sorting makes the comparison independent of the order in which the dictionary stores its words.
// Duplicates are kept, so a form produced twice fails the test. Expected lists must be in code
// unit order: "flies" comes before "fly" because i is less than y.
std::vector<String> AllForms(TdxSpellCheckerDictionary& ADictionary) {
  std::vector<String> words;
  ADictionary.Words().SaveToStrings(words);
  std::sort(words.begin(), words.end());
  return words;
}

}  // namespace

TEST(TdxOpenOfficeDictionary, ExpandsEntriesWithTheirClasses) {
  struct Case {
    const char* Name;
    std::string Affix;
    std::string Words;
    std::vector<String> Expected;
  };
  // In the strip case, "fly" ends in a consonant and y, so y is removed and "ies" added, giving
  // "flies"; "boy" matches the other condition and only gains an s. "bc" has two letters against a
  // three-letter condition, so it stays alone. With N in the prefix header "undo" still appears,
  // but "undos", which needs both affixes, does not.
  const std::vector<Case> cases = {
      {"suffix without condition", "SFX S Y 1\nSFX S 0 s .\n", "1\nwalk/S\n", {u"walk", u"walks"}},
      {"flags naming no class", "SFX S Y 1\nSFX S 0 s .\n", "1\nwalk/QZ\n", {u"walk"}},
      {"condition longer than the word", "SFX T Y 1\nSFX T 0 er abc\n", "1\nbc/T\n", {u"bc"}},
      {"strip and excluded group",
       "SFX Y Y 2\nSFX Y y ies [^aeiou]y\nSFX Y 0 s [aeiou]y\n",
       "2\nfly/Y\nboy/Y\n",
       {u"boy", u"boys", u"flies", u"fly"}},
      {"both combinable",
       "PFX U Y 1\nPFX U 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
       "1\ndo/US\n",
       {u"do", u"dos", u"undo", u"undos"}},
      {"prefix cannot combine",
       "PFX U N 1\nPFX U 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
       "1\ndo/US\n",
       {u"do", u"dos", u"undo"}},
      {"comments and empty lines",
       "# a comment\nSFX S Y 1 # trailing\nSFX S 0 s . # note\n",
       "2\n\nwalk/S # entry\n",
       {u"walk", u"walks"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new checker for each case keeps the words of earlier cases out of the result.
    TdxCustomSpellChecker checker;
    AffixFiles files(c.Affix, c.Words);
    auto& dictionary = LoadAffixDictionary<TdxOpenOfficeDictionary>(checker, files);
    ASSERT_TRUE(dictionary.Loaded());
    EXPECT_EQ(AllForms(dictionary), c.Expected);
  }
}

TEST(TdxOpenOfficeDictionary, ReadsTheEncodingOfItsSetLine) {
  // "мир" with the suffix "ы" appended; KOI8-R bytes in both files.
  const std::string mir = "\xCD\xC9\xD2";
  const std::string y = "\xD9";
  struct Case {
    const char* Name;
    std::string SetLine;
    uint32_t CodePage;
  };
  const std::vector<Case> cases = {
      {"KOI8-R", "SET KOI8-R\n", 20866},
      // No SET line: Latin-1, as Hunspell reads such files.
      {"no SET", "", 28591},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxCustomSpellChecker checker;
    AffixFiles files(c.SetLine + "SFX A Y 1\nSFX A 0 " + y + " .\n", "1\n" + mir + "/A\n");
    auto& dictionary = LoadAffixDictionary<TdxOpenOfficeDictionary>(checker, files);
    EXPECT_EQ(dictionary.CodePage(), c.CodePage);
    // The expected text is decoded from the same bytes with the case's code page, so one check
    // serves both encodings. The lengths 3 and 1 are byte counts, one byte per letter.
    const String stem = platform::text::BytesToString(
        static_cast<int32_t>(c.CodePage), std::span(reinterpret_cast<const uint8_t*>(mir.data()), 3));
    const String suffix = platform::text::BytesToString(
        static_cast<int32_t>(c.CodePage), std::span(reinterpret_cast<const uint8_t*>(y.data()), 1));
    EXPECT_TRUE(dictionary.HasWord(stem));
    EXPECT_TRUE(dictionary.HasWord(stem + suffix));
  }
  TdxCustomSpellChecker checker;
  AffixFiles files("SET KOI8-R\nSFX A Y 1\nSFX A 0 " + y + " .\n", "1\n" + mir + "/A\n");
  auto& dictionary = LoadAffixDictionary<TdxOpenOfficeDictionary>(checker, files);
  EXPECT_TRUE(dictionary.HasWord(u"миры"));
  // This form would exist if the word file were read as KOI8-R but the affix file as Latin-1,
  // where byte D9 is U+00D9. It proves that the SET line governs both files.
  EXPECT_FALSE(dictionary.HasWord(u"мир\u00D9"));
}

TEST(TdxOpenOfficeDictionary, ReplacementTableCountsItsLines) {
  TdxCustomSpellChecker checker;
  AffixFiles files("REP 2\nREP f ph\nREP KS x\nREP 1\nREP a b\n", "1\nword\n");
  auto& dictionary = LoadAffixDictionary<TdxOpenOfficeDictionary>(checker, files);
  // The fourth line is a new count, so the fifth is an entry again; texts are lower-cased and sorted.
  ASSERT_EQ(dictionary.Substitutions().Count(), 3);
  // Sorting puts "a", read last, at index 0, ahead of "f" and "ks".
  EXPECT_EQ(dictionary.Substitutions().GetItem(0).Text(), u"a");
  EXPECT_EQ(dictionary.Substitutions().GetItem(1).Text(), u"f");
  EXPECT_EQ(dictionary.Substitutions().GetItem(1).Replacement(), u"ph");
  EXPECT_EQ(dictionary.Substitutions().GetItem(2).Text(), u"ks");
  EXPECT_EQ(dictionary.Substitutions().GetItem(2).Replacement(), u"x");
}

TEST(TdxOpenOfficeDictionary, SuggestsReplacementTableHitsBeforeNearMisses) {
  TdxCustomSpellChecker checker;
  AffixFiles files("REP 2\nREP f ph\nREP aa b\n", "5\nphone\nbone\nba\nab\nfine\n");
  auto& dictionary = LoadAffixDictionary<TdxOpenOfficeDictionary>(checker, files);
  const struct {
    const char16_t* Word;
    // Pairs of word and distance, compared in list order, so ranking is tested as well as content.
    // For "aaa", replacing "aa" at index 0 gives "ba" and at index 1 gives "ab".
    std::vector<std::pair<String, uint32_t>> Expected;
  } cases[] = {
      // The table's hit at distance 1, in lower case, then the near misses at distance 2.
      {u"Fone", {{u"phone", 1}, {u"Bone", 2}, {u"Fine", 2}}},
      // Overlapping occurrences each give a candidate, left to right.
      {u"aaa", {{u"ba", 1}, {u"ab", 1}}},
      // Nothing in the table applies: only the near misses.
      {u"bome", {{u"bone", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    TdxSpellCheckerSuggestionList list;
    dictionary.CreateSuggestionBuilder()->CollectSuggestions(c.Word, &list);
    std::vector<std::pair<String, uint32_t>> got;
    for (int32_t i = 0; i < list.Count(); ++i)
      got.emplace_back(list.Items(i).Word(), list.Items(i).Distance());
    EXPECT_EQ(got, c.Expected);
  }
}

TEST(TdxISpellDictionary, ExpandsWithFlagSectionsOnly) {
  const std::string affix =
      "# ISpell affixes\n"
      "flag *Z:\n"
      "    Y     >  IES\n"  // dropped: outside a prefixes or suffixes section
      "suffixes\n"
      "flag *S:\n"
      "    [^AEIOU] Y  >  -Y,IES   # fly > flies\n"
      "    [AEIOU] Y   >  S\n"
      "    [^Y]        >  S\n"
      "    X           Y\n"  // no ">": rejected
      "prefixes\n"
      "flag *U:\n"
      "    .   >  UN\n";
  TdxCustomSpellChecker checker;
  // This word list has no count line. "do" takes S through the [^Y] condition and U as a prefix,
  // and "undos" needs both; its Z flag adds nothing. The affixes are in capitals, yet the expected
  // forms are lower case.
  AffixFiles files(affix, "fly/S\nboy/S\ndo/USZ\n");
  auto& dictionary = LoadAffixDictionary<TdxISpellDictionary>(checker, files);
  EXPECT_EQ(AllForms(dictionary),
            (std::vector<String>{u"boy", u"boys", u"do", u"dos", u"flies", u"fly", u"undo", u"undos"}));
}

TEST(TdxOpenOfficeDictionary, MissingFilesRaiseFromTheLoad) {
  TdxCustomSpellChecker checker;
  auto& dictionary = checker.AddDictionary<TdxOpenOfficeDictionary>();
  dictionary.SetGrammarPath(u"/nonexistent/words.aff");
  dictionary.SetDictionaryPath(u"/nonexistent/words.dic");
  EXPECT_THROW(dictionary.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad), platform::Exception);
  // The exception must also leave the dictionary marked as not loaded.
  EXPECT_FALSE(dictionary.Loaded());
}
