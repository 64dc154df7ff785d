#include <gtest/gtest.h>

#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/DoubleMetaphone.h"
#include "richedit/spelling/SpellCheckerWordList.h"

namespace {

TEST(TdxDoubleMetaphone, CodesWordsAsThePublishedRulesDo) {
  const struct {
    const char16_t* Word;
    const char16_t* Primary;
    const char16_t* Alternate;
  } cases[] = {
      {u"SMITH", u"SM0", u"XMT"},        // an initial S before M; TH as theta
      {u"SCHMIDT", u"XMT", u"SMT"},      // Schlesinger's rule
      {u"THOMAS", u"TMS", u"TMS"},       // TH before OM is T
      {u"KNIGHT", u"NT", u"NT"},         // silent initial K, silent GH after I
      {u"XAVIER", u"SF", u"SFR"},        // initial X is S; the French final R only in the alternate
      {u"WASSERMAN", u"ASRM", u"FSRM"},  // W before a vowel; four characters at most
      {u"JOSE", u"HS", u"HS"},           // Spanish J
      {u"CAESAR", u"SSR", u"SSR"},
      {u"PHILIP", u"FLP", u"FLP"},
      {u"DUMB", u"TM", u"TM"},       // silent B after M at the end
      {u"\u00C7A", u"S", u"S"},      // C cedilla
      {u"PE\u00D1A", u"PN", u"PN"},  // N tilde
      {u"ARNOW", u"ARN", u"ARNF"},   // a final W after a vowel
      {u"", u"", u""},
  };
  TdxDoubleMetaphone coder;
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    coder.DoubleMetaphone(c.Word);
    EXPECT_EQ(coder.Primary(), c.Primary);
    EXPECT_EQ(coder.Alternate(), c.Alternate);
  }
  // Only the first 250 characters count, and the rules may look past the end without harm.
  const String longWord(300, u'B');
  coder.DoubleMetaphone(longWord);
  EXPECT_EQ(coder.Primary(), u"PPPP");
}

TEST(TdxDoubleMetaphone, PacksCodesFourBitsEach) {
  TdxDoubleMetaphone coder;
  coder.DoubleMetaphone(StringView(u"SMITH"));
  // S = 1, M = 13, theta = 15; X = 5, T = 7.
  EXPECT_EQ(coder.PrimaryKey(), (uint64_t{3} << 32) | (1u | 13u << 4 | 15u << 8));
  EXPECT_EQ(coder.AlternateKey(), (uint64_t{3} << 32) | (5u | 13u << 4 | 7u << 8));
  const Char spaced[] = {u'J', u' '};
  EXPECT_EQ(TdxDoubleMetaphone::PackKey(spaced, 2), (uint64_t{2} << 32) | (6u | 12u << 4));
  // A character outside the code alphabet: no code, its position in the high half.
  const Char odd[] = {u'S', u'B'};
  EXPECT_EQ(TdxDoubleMetaphone::PackKey(odd, 2), uint64_t{1} << 32);
  EXPECT_EQ(TdxSpellCheckerWordList::PhoneticKeyOf(u"SMYTH"),
            TdxSpellCheckerWordList::PhoneticKeyOf(u"SMITH"));
  EXPECT_EQ(TdxSpellCheckerWordList::PhoneticKeyOf(u""), 0);
}

std::vector<std::pair<String, int32_t>> Neighbours(const TdxSpellCheckerWordList& AList, const String& AWord,
                                                   int32_t AMaxDistance = 6) {
  std::vector<std::pair<String, int32_t>> result;
  AList.PopulateMetaphoneSuggestions(
      AWord, AMaxDistance,
      [&](const String& AStored, int32_t ADistance) { result.emplace_back(AStored, ADistance); }, nullptr);
  return result;
}

TEST(TdxSpellCheckerWordList, FindsPhoneticNeighboursByKeyLengthAndDistance) {
  TdxSpellCheckerWordList list(1033, TdxSpellCheckerWordList::SmallTableSize);
  for (const char16_t* word : {u"Smith", u"Smithsonian", u"Samothe", u"cat"}) list.Add(word);
  // Off: nothing.
  EXPECT_TRUE(Neighbours(list, u"smeeth").empty());
  list.SetUseDoubleMetaphone(true);
  list.Add(u"Smyth");  // indexed as it is added, after the words indexed when the index was built
  using TList = std::vector<std::pair<String, int32_t>>;
  // Same key SM0; Samothe is too far (7), Smithsonian has another key.
  EXPECT_EQ(Neighbours(list, u"smeeth"), (TList{{u"Smith", 4}, {u"Smyth", 4}}));
  // The length filter and the distance both use the limit.
  EXPECT_EQ(Neighbours(list, u"smeeth", 3), TList{});
  // A word the list holds has no neighbours.
  EXPECT_TRUE(Neighbours(list, u"SMITH").empty());
  list.Remove(u"smith");
  EXPECT_EQ(Neighbours(list, u"smeeth"), (TList{{u"Smyth", 4}}));
  list.Clear();
  EXPECT_TRUE(Neighbours(list, u"smeeth").empty());
  list.Add(u"Smith");
  EXPECT_EQ(Neighbours(list, u"smeeth"), (TList{{u"Smith", 4}}));
  list.SetUseDoubleMetaphone(false);
  EXPECT_TRUE(Neighbours(list, u"smeeth").empty());
}

TEST(TdxSpellCheckerDictionary, OffersPhoneticNeighboursOnlyWhenNothingElseWasFound) {
  TdxCustomSpellChecker checker;
  auto& words = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  words.SetOptions({});
  words.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  for (const char16_t* word : {u"Smith", u"Smyth", u"cat"}) words.AddWord(word);
  const auto suggest = [&](const String& AWord) {
    TdxSpellCheckerSuggestionList list;
    words.CreateSuggestionBuilder()->CollectSuggestions(AWord, &list);
    std::vector<std::pair<String, uint32_t>> got;
    for (int32_t i = 0; i < list.Count(); ++i)
      got.emplace_back(list.Items(i).Word(), list.Items(i).Distance());
    return got;
  };
  using TList = std::vector<std::pair<String, uint32_t>>;
  ASSERT_TRUE(words.CanUseDoubleMetaphone());
  // No near miss for smeeth: the sounds-like words, as stored.
  EXPECT_EQ(suggest(u"smeeth"), (TList{{u"Smith", 4}, {u"Smyth", 4}}));
  // A near miss was found: no phonetic pass.
  EXPECT_EQ(suggest(u"smeth"), (TList{{u"smith", 2}, {u"smyth", 2}}));
  // A metaphone distance of 1 turns the index off.
  checker.SetMetaphoneDistance(1);
  EXPECT_FALSE(words.CanUseDoubleMetaphone());
  EXPECT_EQ(suggest(u"smeeth"), TList{});
  checker.SetMetaphoneDistance(3);
  EXPECT_EQ(suggest(u"smeeth"), (TList{{u"Smith", 4}, {u"Smyth", 4}}));
  // Only English lists keep the index.
  words.SetLanguage(1031);
  EXPECT_FALSE(words.CanUseDoubleMetaphone());
  EXPECT_EQ(suggest(u"smeeth"), TList{});
}

}  // namespace
