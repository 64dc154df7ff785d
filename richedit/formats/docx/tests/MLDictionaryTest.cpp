/*
 * Checks the pair of spellings held for one markup word, and the dictionary that maps enum members
 * to such pairs and back. The first tests cover how the second spelling is derived and how members
 * are added, replaced, removed and listed. The rest fix which member a word finds when several
 * share it, where the answer depends on the lookup method, on whether the two spellings differ and
 * on member order. In the reverse lookups TdxSample::E is never stored, so getting it back means
 * that nothing matched.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/docx/MLDictionary.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"

namespace {

// Five members leave room for gaps between and after the stored ones, which the fallback and
// removal checks need.
enum class TdxSample : uint8_t { A, B, C, D, E };

}  // namespace

// Each capital becomes a hyphen and its lower-case letter, even at the start: "Multilevel" gives
// "-multilevel" and "threeDEmboss" gives "three-d-emboss". Digits pass through, so "pct5" stays as
// it is and its two forms count as equal.
TEST(TdxWordProcessingMLValue, OneWordDerivesTheHyphenatedForm) {
  struct Case {
    const char16_t* Word;
    const char16_t* Second;
    bool Equal;
  };
  const Case cases[] = {
      {u"atLeast", u"at-least", false},
      {u"leftMargin", u"left-margin", false},
      {u"Multilevel", u"-multilevel", false},
      {u"single", u"single", true},
      {u"pct5", u"pct5", true},
      {u"", u"", true},
      {u"threeDEmboss", u"three-d-emboss", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    const TdxWordProcessingMLValue value(c.Word);
    EXPECT_EQ(value.FOpenXmlValue, c.Word);
    EXPECT_EQ(value.FWordMLValue, c.Second);
    EXPECT_EQ(value.FValuesAreEqual, c.Equal);
  }
  // With two arguments the second form is taken as given and nothing is derived. That is why
  // "swCell" passed twice has equal forms despite its capital.
  const TdxWordProcessingMLValue pair(u"t", u"top");
  EXPECT_EQ(pair.FWordMLValue, u"top");
  EXPECT_FALSE(pair.FValuesAreEqual);
  EXPECT_TRUE(TdxWordProcessingMLValue(u"swCell", u"swCell").FValuesAreEqual);
}

TEST(TdxMLDictionary, AddingAMemberTwiceFailsAndKeepsTheFirstWord) {
  TdxMLDictionary<TdxSample> table;
  table.AddValue(TdxSample::B, u"bee");
  // The failed add must leave the table as it was: the first word stays and the count remains 1.
  EXPECT_THROW_MESSAGE(table.AddValue(TdxSample::B, u"other"), platform::Exception,
                       u"Duplicates not allowed");
  EXPECT_EQ(table.Items(TdxSample::B).FOpenXmlValue, u"bee");
  EXPECT_EQ(table.Count(), 1);
  EXPECT_THROW_MESSAGE(table.Items(TdxSample::A), platform::Exception, u"Item not found");

  // Unlike AddValue, this replaces the row of a stored member, and it inserts a member that has
  // none, as it does for E.
  table.AddOrSetValue(TdxSample::B, TdxWordProcessingMLValue(u"other"));
  table.AddOrSetValue(TdxSample::E, TdxWordProcessingMLValue(u"ee"));
  table.AddValue(TdxSample::A, u"ay");
  EXPECT_EQ(table.Items(TdxSample::B).FOpenXmlValue, u"other");
  // Keys come in enum order, not in the order of adding, which was B, E, A.
  EXPECT_EQ(table.Keys(), (std::vector<TdxSample>{TdxSample::A, TdxSample::B, TdxSample::E}));
  EXPECT_EQ(table.Count(), 3);
  EXPECT_TRUE(table.Remove(TdxSample::B));
  EXPECT_FALSE(table.Remove(TdxSample::B));
  EXPECT_FALSE(table.ContainsKey(TdxSample::B));
  EXPECT_FALSE(table.Remove(TdxSample::D));  // beyond every member added so far
  // A failed TryGetValue must not write to its argument, so a caller can preload it with a
  // default.
  TdxWordProcessingMLValue value(u"untouched");
  EXPECT_FALSE(table.TryGetValue(TdxSample::D, value));
  EXPECT_EQ(value.FOpenXmlValue, u"untouched");
  EXPECT_EQ(table.Count(), 2);
}

// The second argument names a member whose stored row is the fallback, not a word. B falls in the
// gap between stored rows and E after the last one; both get A's row.
TEST(TdxMLDictionary, GetValueDefFallsBackToTheDefaultMembersRow) {
  TdxMLDictionary<TdxSample> table;
  table.AddValue(TdxSample::A, u"ay");
  table.AddValue(TdxSample::C, u"cee");
  EXPECT_EQ(table.GetValueDef(TdxSample::C, TdxSample::A).FOpenXmlValue, u"cee");
  EXPECT_EQ(table.GetValueDef(TdxSample::B, TdxSample::A).FOpenXmlValue, u"ay");
  EXPECT_EQ(table.GetValueDef(TdxSample::E, TdxSample::A).FOpenXmlValue, u"ay");
}

// With two differing forms a match does not end the general search, so D, the later member, wins
// over B. The two lookups with a default for one form stop at the first match and give B, while
// their TryGet counterparts give D.
TEST(TdxMLDictionary, SharedCamelCaseWordGoesToTheHighestMemberExceptByLowestLookup) {
  TdxMLDictionary<TdxSample> table;
  table.AddValue(TdxSample::A, u"none");
  table.AddValue(TdxSample::B, u"atLeast");
  table.AddValue(TdxSample::D, u"atLeast");
  EXPECT_EQ(table.GetKeyByStringDef(u"atLeast", TdxSample::E), TdxSample::D);
  EXPECT_EQ(table.GetKeyByStringDef(u"at-least", TdxSample::E), TdxSample::D);
  EXPECT_EQ(table.GetKeyByOpenXmlStringDef(u"atLeast", TdxSample::E), TdxSample::B);
  EXPECT_EQ(table.GetKeyByWordMLStringDef(u"at-least", TdxSample::E), TdxSample::B);
  TdxSample key = TdxSample::E;
  ASSERT_TRUE(table.TryGetKeyByOpenXmlString(u"atLeast", key));
  EXPECT_EQ(key, TdxSample::D);
  ASSERT_TRUE(table.TryGetKeyByWordMLString(u"at-least", key));
  EXPECT_EQ(key, TdxSample::D);
  // The second form is no DOCX word, and the DOCX word is no second form.
  EXPECT_EQ(table.GetKeyByOpenXmlStringDef(u"at-least", TdxSample::E), TdxSample::E);
  EXPECT_FALSE(table.TryGetKeyByWordMLString(u"atLeast", key));
}

// The forms of "auto" are equal, so the first match ends the search and B wins over C, the reverse
// of the camel-case rule.
TEST(TdxMLDictionary, SharedPlainWordGoesToTheLowestMember) {
  TdxMLDictionary<TdxSample> table;
  table.AddValue(TdxSample::A, u"zero");
  table.AddValue(TdxSample::B, u"auto");
  table.AddValue(TdxSample::C, u"auto");
  table.AddValue(TdxSample::D, u"exact");
  EXPECT_EQ(table.GetKeyByStringDef(u"auto", TdxSample::E), TdxSample::B);
}

TEST(TdxMLDictionary, ADocxMatchBeatsASecondFormMatchWhereverItStands) {
  // Add takes a ready pair, which makes it possible to give a member two unrelated forms; AddValue
  // would derive the second from the first.
  TdxMLDictionary<TdxSample> before;
  before.Add(TdxSample::A, TdxWordProcessingMLValue(u"x", u"word"));
  before.Add(TdxSample::C, TdxWordProcessingMLValue(u"word", u"y"));
  EXPECT_EQ(before.GetKeyByStringDef(u"word", TdxSample::E), TdxSample::C);

  // The same rows with the members swapped: A now wins although C's second form matches later, so
  // the kind of match decides and not the position.
  TdxMLDictionary<TdxSample> after;
  after.Add(TdxSample::A, TdxWordProcessingMLValue(u"word", u"y"));
  after.Add(TdxSample::C, TdxWordProcessingMLValue(u"x", u"word"));
  EXPECT_EQ(after.GetKeyByStringDef(u"word", TdxSample::E), TdxSample::A);

  // A member whose forms are equal answers at once, ahead of a later camel-case match.
  TdxMLDictionary<TdxSample> mixed;
  mixed.Add(TdxSample::A, TdxWordProcessingMLValue(u"word", u"word"));
  mixed.Add(TdxSample::B, TdxWordProcessingMLValue(u"word", u"other"));
  EXPECT_EQ(mixed.GetKeyByStringDef(u"word", TdxSample::E), TdxSample::A);
}

// No trimming or case folding takes place. "middle-Dot" falls between the stored forms "middleDot"
// and "middle-dot" and matches neither.
TEST(TdxMLDictionary, WordsCompareExactly) {
  TdxMLDictionary<TdxSample> table;
  table.AddValue(TdxSample::A, u"middleDot");
  table.AddValue(TdxSample::B, u"single");
  TdxSample key = TdxSample::E;
  for (const char16_t* word : {u"MiddleDot", u"middledot", u"Single", u"single ", u"", u"middle-Dot"}) {
    SCOPED_TRACE(platform::ToUtf8(word));
    EXPECT_EQ(table.GetKeyByStringDef(word, TdxSample::E), TdxSample::E);
    EXPECT_EQ(table.GetKeyByOpenXmlStringDef(word, TdxSample::E), TdxSample::E);
    EXPECT_FALSE(table.TryGetKeyByOpenXmlString(word, key));
    EXPECT_FALSE(table.TryGetKeyByWordMLString(word, key));
  }
  // An empty word finds only an empty form.
  table.AddValue(TdxSample::C, u"");
  EXPECT_EQ(table.GetKeyByStringDef(u"", TdxSample::E), TdxSample::C);
}
