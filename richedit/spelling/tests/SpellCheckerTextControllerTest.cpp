/*
 * Checks how TdxSpellCheckerTextController cuts plain text into words and sentences by offset.
 * GetNextWord takes a start and a finish position and moves both onto the word it finds, so a
 * caller walks a text by restarting from the last finish. The search works inside the spelling
 * area, which has to be set first. The tests pin exact offsets, then clamping and null input, and
 * end with random texts that check the walk moves forward and stops.
 */
#include <gtest/gtest.h>

#include "richedit/spelling/SpellCheckerTextController.h"

namespace {

TdxSpellCheckerPositionPtr At(int32_t AOffset) { return TdxSpellCheckerIntegerPosition::Create(AOffset); }

// Every word of the text from its start, as "word@start-finish".
std::vector<std::string> Words(const String& AText, const String& AMeaningful = u"") {
  TdxSpellCheckerTextController controller(AText);
  controller.UpdateMeaningfulCharacters(AMeaningful);
  // GetNextWord finds nothing until an area is set, so without this call the list would come back
  // empty.
  controller.SetSpellingArea(At(0), At(static_cast<int32_t>(AText.size())));
  std::vector<std::string> words;
  TdxSpellCheckerPositionPtr start = At(0);
  // The guard ends the loop if a search ever stops advancing; a failing case then shows a wrong
  // list instead of hanging.
  for (int guard = 0; guard < 100; ++guard) {
    // GetNextWord overwrites finish with the end of the word, so the limit is made afresh for each
    // search. Reusing the old one would limit the next search to the end of the last word.
    TdxSpellCheckerPositionPtr finish = At(static_cast<int32_t>(AText.size()));
    if (!controller.GetNextWord(start, finish)) break;
    words.push_back(platform::ToUtf8(controller.GetWord(start, finish)) + "@" +
                    std::to_string(start->ToInteger()) + "-" + std::to_string(finish->ToInteger()));
    start = finish;
  }
  return words;
}

using V = std::vector<std::string>;

}  // namespace

// The rows pin which characters join a word. Without the apostrophe among the meaningful
// characters, the leading one of 'quoted' is left out but the trailing one stays, giving 1-8.
// Addresses stay whole and lose only the closing bracket or comma: the one starting at 5 has 22
// characters and ends at 27.
TEST(TdxSpellCheckerTextController, FindsTheWordsOfATable) {
  const struct {
    const Char* Text;
    const Char* Meaningful;
    V Expected;
  } cases[] = {
      {u"Hello, world.", u"", V{"Hello@0-5", "world@7-12"}},
      {u"don't", u"'", V{"don't@0-5"}},
      {u"well-known", u"", V{"well@0-4", "known@5-10"}},
      {u"'quoted'", u"'", V{"'quoted'@0-8"}},
      {u"'quoted'", u"", V{"quoted'@1-8"}},
      {u"\u201Cquoted\u201D text", u"'", V{"quoted@1-7", "text@9-13"}},
      {u"e.g. this", u"'", V{"e@0-1", "g@2-3", "this@5-9"}},
      {u"(see www.example.com/path/x) now", u"'", V{"see@1-4", "www.example.com/path/x@5-27", "now@29-32"}},
      {u"write john@mail.ru, please", u"'", V{"write@0-5", "john@mail.ru@6-18", "please@20-26"}},
      {u"abc123 123", u"'", V{"abc123@0-6", "123@7-10"}},
      {u"  -- ... !", u"'", V{}},
      {u"", u"'", V{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(Words(c.Text, c.Meaningful), c.Expected);
  }
}

TEST(TdxSpellCheckerTextController, SearchesFromAnOffsetAndNeedsAnArea) {
  TdxSpellCheckerTextController controller(u"Hello, world.");
  TdxSpellCheckerPositionPtr start = At(0);
  TdxSpellCheckerPositionPtr finish = At(13);
  EXPECT_FALSE(controller.GetNextWord(start, finish));  // no spelling area yet
  controller.SetSpellingArea(At(0), At(13));
  // Offset 5 is the comma; the search steps over it and the blank at 6 and finds "world" at 7-12.
  start = At(5);
  ASSERT_TRUE(controller.GetNextWord(start, finish));
  EXPECT_EQ(start->ToInteger(), 7);
  EXPECT_EQ(finish->ToInteger(), 12);
  // A word that touches the end of the area is still found.
  controller.SetSpellingArea(At(0), At(5));
  start = At(0);
  finish = At(5);
  ASSERT_TRUE(controller.GetNextWord(start, finish));
  EXPECT_EQ(finish->ToInteger(), 5);
}

TEST(TdxSpellCheckerTextController, PositionsOutsideTheTextReadNothing) {
  TdxSpellCheckerTextController controller(u"ab cd");
  controller.SetSpellingArea(At(-50), At(1000));
  // The area is cut to the text: 1000 becomes 5, the length of "ab cd".
  EXPECT_EQ(controller.SpellingAreaFinish(), 5);
  TdxSpellCheckerPositionPtr start = At(4000);
  TdxSpellCheckerPositionPtr finish = At(5000);
  EXPECT_FALSE(controller.GetNextWord(start, finish));
  EXPECT_EQ(controller.GetWord(At(3), At(900)), u"cd");  // cut at the end of the text
  EXPECT_EQ(controller.GetSentenceFinishPosition(At(1000))->ToInteger(), 5);
  EXPECT_EQ(controller.GetSentenceStartPosition(At(1000))->ToInteger(), 0);
  // A null position is accepted and gives 2, the end of the first word.
  EXPECT_EQ(controller.GetWordFinishPosition(nullptr)->ToInteger(), 2);
}

TEST(TdxSpellCheckerTextController, SentencesEndAtFullStopsAndLineBreaks) {
  TdxSpellCheckerTextController controller(u"First. Second");
  // The sentence starts at 7, after the blank, while the first one finishes at 6, right behind its
  // full stop. The blank between them lies outside both bounds.
  for (int32_t offset : {7, 9, 12})
    EXPECT_EQ(controller.GetSentenceStartPosition(At(offset))->ToInteger(), 7);
  EXPECT_EQ(controller.GetSentenceFinishPosition(At(0))->ToInteger(), 6);
  TdxSpellCheckerTextController questions(u"Is it? Yes! sure");
  // Question and exclamation marks do not end a sentence here, so the finish is 16, the length of
  // the text.
  EXPECT_EQ(questions.GetSentenceFinishPosition(At(0))->ToInteger(), 16);
  TdxSpellCheckerTextController lines(u"one\ntwo");
  // A line break belongs to the sentence it ends: the break is at 3, the finish is 4.
  EXPECT_EQ(lines.GetSentenceFinishPosition(At(0))->ToInteger(), 4);
  EXPECT_EQ(lines.GetSentenceStartPosition(At(5))->ToInteger(), 4);
}

TEST(TdxSpellCheckerTextController, WordBoundsStopAtWhiteSpace) {
  TdxSpellCheckerTextController controller(u"alpha beta gamma");
  controller.SetSpellingArea(At(0), At(16));
  // The start is the offset of the blank before "beta", 5, and not its first letter at 6. Only at
  // the start of the text, as for offset 2 below, does it fall on the letter itself.
  EXPECT_EQ(controller.GetWordStartPosition(At(8))->ToInteger(), 5);
  EXPECT_EQ(controller.GetWordFinishPosition(At(7))->ToInteger(), 10);
  EXPECT_EQ(controller.GetWordStartPosition(At(2))->ToInteger(), 0);
}

TEST(TdxSpellCheckerTextController, RandomTextsAlwaysAdvanceInsideTheArea) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(20261217);
  const String alphabet = u"ab' .,-@/\\:\t\n\u00A0\u2028\u201Cw1_\"()";
  for (int round = 0; round < 2000; ++round) {
    String text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    if (round % 7 == 0) text = u"www." + text;
    TdxSpellCheckerTextController controller(text);
    controller.UpdateMeaningfulCharacters(round % 2 == 0 ? u"'-" : u"");
    const int32_t areaStart = static_cast<int32_t>(random() % (text.size() + 1));
    // The finish may lie before the start or up to two past the text, so reversed and overlong
    // areas are tried as well.
    const int32_t areaFinish = static_cast<int32_t>(random() % (text.size() + 3));
    controller.SetSpellingArea(At(areaStart), At(areaFinish));
    TdxSpellCheckerPositionPtr start = At(areaStart);
    int words = 0;
    while (true) {
      TdxSpellCheckerPositionPtr finish = At(areaFinish);
      const int32_t before = start->ToInteger();
      if (!controller.GetNextWord(start, finish)) break;
      ASSERT_GE(start->ToInteger(), before);
      ASSERT_GT(finish->ToInteger(), start->ToInteger());
      ASSERT_LE(finish->ToInteger(), static_cast<int32_t>(text.size()));
      start = finish;
      ASSERT_LT(++words, 100) << platform::ToUtf8(text);
    }
  }
}
