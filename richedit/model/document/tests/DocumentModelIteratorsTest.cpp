#include <gtest/gtest.h>

#include <random>

#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxDocumentModelIteratorsTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  // Text typed as separate runs; "\r" in a part starts a new paragraph.
  void InsertRuns(std::initializer_list<const char16_t*> AParts) {
    int32_t position = 0;
    for (const char16_t* part : AParts) {
      for (Char c : String(part)) {
        if (c == u'\r')
          Main().InsertParagraph(position);
        else
          Main().InsertText(position, String(1, c));
        ++position;
      }
      Model.ResetMerging();
    }
  }
  TdxDocumentModelPosition At(int32_t ALogPosition) {
    return TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), ALogPosition);
  }
  // Each step from AStart in turn; the log positions reached.
  std::vector<int32_t> Walk(TdxPieceTableIterator& AIterator, int32_t AStart, bool AForward, int32_t ASteps) {
    std::vector<int32_t> result;
    TdxDocumentModelPosition pos = At(AStart);
    for (int32_t i = 0; i < ASteps; ++i) {
      pos = AForward ? AIterator.MoveForward(pos) : AIterator.MoveBack(pos);
      result.push_back(pos.LogPosition());
    }
    return result;
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxDocumentModelIteratorsTest, WordStepsTreatPunctuationAsOneUnitAndSkipTrailingSpaces) {
  InsertRuns({u"one, ", u"two"});  // o0 n1 e2 ,3 _4 t5 w6 o7 mark8
  TdxWordsDocumentModelIterator words(&Main());
  EXPECT_EQ(Walk(words, 0, true, 4), (std::vector<int32_t>{3, 5, 8, 8}));
  EXPECT_EQ(Walk(words, 5, false, 3), (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(Walk(words, 7, false, 1), (std::vector<int32_t>{5}));
  EXPECT_TRUE(words.IsNewElement(At(5)));
  EXPECT_FALSE(words.IsNewElement(At(6)));
  EXPECT_TRUE(words.IsInsideWord(At(6)));
  EXPECT_FALSE(words.IsAtWord(At(3)));
}

TEST_F(TdxDocumentModelIteratorsTest, SpecialCharactersAreUnitsOfTheirOwn) {
  InsertRuns({u"ab\tcd\u000Bef\rgh"});  // a0 b1 tab2 c3 d4 lb5 e6 f7 mark8 g9 h10 mark11
  TdxWordsDocumentModelIterator words(&Main());
  EXPECT_EQ(Walk(words, 0, true, 7), (std::vector<int32_t>{2, 3, 5, 6, 8, 9, 11}));
  EXPECT_EQ(Walk(words, 11, false, 7), (std::vector<int32_t>{9, 8, 6, 5, 3, 2, 0}));
}

TEST_F(TdxDocumentModelIteratorsTest, CharacterAtOrPastTheEndReadsTheLastCharacter) {
  InsertRuns({u"ab"});
  TdxWordsDocumentModelIterator words(&Main());
  EXPECT_EQ(words.GetCharacter(At(1)), u'b');
  EXPECT_EQ(words.GetCharacter(At(2)), TdxSimplePieceTable::ParagraphMark);
  TdxParagraphsDocumentModelIterator paragraphs(&Main());
  const TdxDocumentModelPosition pastEnd = paragraphs.MoveForward(At(0));
  ASSERT_EQ(pastEnd.LogPosition(), 3);
  EXPECT_EQ(words.GetCharacter(pastEnd), TdxSimplePieceTable::ParagraphMark);
}

TEST_F(TdxDocumentModelIteratorsTest, VisibleWordsPassOverHiddenText) {
  InsertRuns({u"one ", u"two ", u"three"});  // "two " is 4..7, "three" from 8
  Main().Runs()->GetItem(1)->SetHidden(true);
  TdxWordsDocumentModelIterator words(&Main());
  TdxVisibleWordsIterator visible(&Main());
  EXPECT_EQ(Walk(words, 0, true, 1), (std::vector<int32_t>{4}));
  EXPECT_EQ(Walk(visible, 0, true, 1), (std::vector<int32_t>{8}));
  EXPECT_EQ(Walk(visible, 8, false, 1), (std::vector<int32_t>{0}));
}

TEST_F(TdxDocumentModelIteratorsTest, ParagraphStepsEndPastTheLastRunAndStopThere) {
  InsertRuns({u"ab\rcd"});  // paragraphs 0..2 and 3..5
  TdxParagraphsDocumentModelIterator paragraphs(&Main());
  TdxDocumentModelPosition pos = paragraphs.MoveForward(At(1));
  EXPECT_EQ(pos.LogPosition(), 3);
  EXPECT_EQ(pos.ParagraphIndex(), 1);
  pos = paragraphs.MoveForward(pos);
  EXPECT_EQ(pos.LogPosition(), 6);
  EXPECT_EQ(pos.ParagraphIndex(), 2);
  EXPECT_EQ(pos.RunIndex(), Main().Runs()->Count());
  EXPECT_TRUE(TdxPieceTableIterator::SamePosition(paragraphs.MoveForward(pos), pos));
  EXPECT_EQ(Walk(paragraphs, 4, false, 3), (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(paragraphs.MoveBack(pos).LogPosition(), 3);
  EXPECT_TRUE(paragraphs.IsNewElement(At(3)));
  EXPECT_FALSE(paragraphs.IsNewElement(At(4)));
}

TEST_F(TdxDocumentModelIteratorsTest, SpellCheckerWordsJoinAcrossOneInnerCharacter) {
  // d0 o1 n2 '3 t4 _5 e6 .7 g8 .9 _10 3 11 .12 1 13 4 14 _15 a16 /17 b18 mark19
  InsertRuns({u"don't e.g. 3.14 a/b"});
  TdxSpellCheckerWordIterator spell(&Main());
  struct Case {
    int32_t Start, End;
  };
  for (const Case& c : {Case{0, 5}, Case{2, 5}, Case{6, 10}, Case{11, 15}, Case{16, 17}, Case{18, 19}}) {
    SCOPED_TRACE(c.Start);
    EXPECT_EQ(spell.MoveToWordEnd(At(c.Start)).LogPosition(), c.End);
  }
  EXPECT_EQ(Walk(spell, 0, true, 6), (std::vector<int32_t>{5, 10, 15, 17, 19, 19}));
  EXPECT_EQ(spell.MoveToWordStart(At(4), false).LogPosition(), 0);
  EXPECT_EQ(spell.MoveToWordStart(At(8), false).LogPosition(), 6);
  EXPECT_EQ(spell.MoveToWordStart(At(13), false).LogPosition(), 11);
  EXPECT_EQ(spell.MoveToWordStart(At(18), false).LogPosition(), 18);
  EXPECT_EQ(spell.MoveToWordStart(At(10), false).LogPosition(), 10);  // a space: no word
  EXPECT_EQ(spell.MoveToWordStart(At(10), true).LogPosition(), 6);
  TdxDocumentModelPosition pos = At(0);
  spell.MoveToNextWordEnd(pos);
  EXPECT_EQ(pos.LogPosition(), 10);
  // A position in the gap before a word counts as in that word: the next end is the one after.
  spell.MoveToNextWordEnd(pos);
  EXPECT_EQ(pos.LogPosition(), 17);
  spell.MoveToPrevWordStart(pos);
  EXPECT_EQ(pos.LogPosition(), 11);
  pos = At(10);
  spell.MoveToPrevWordStart(pos);
  EXPECT_EQ(pos.LogPosition(), 0);
  // A backward step ends at the end of the previous word.
  EXPECT_EQ(Walk(spell, 16, false, 1), (std::vector<int32_t>{15}));
}

TEST_F(TdxDocumentModelIteratorsTest, SpellCheckerStepsOverHiddenRunsAndStopsAtTheEnds) {
  InsertRuns({u"ab", u" xy ", u"cd"});  // "ab" 0..1, hidden " xy " 2..5, "cd" 6..7, mark 8
  Main().Runs()->GetItem(0)->SetHidden(true);
  Main().Runs()->GetItem(1)->SetHidden(true);
  TdxSpellCheckerWordIterator spell(&Main());
  // A hidden first run at the document start keeps the position there.
  EXPECT_EQ(spell.MoveToWordStart(At(0), true).LogPosition(), 0);
  EXPECT_EQ(spell.MoveBack(At(0)).LogPosition(), 0);
  TdxDocumentModelPosition pos = At(1);
  spell.MoveToNextChar(pos);
  EXPECT_TRUE(TdxPieceTableIterator::SamePosition(pos, At(6)));
  spell.MoveToPrevChar(pos);
  EXPECT_EQ(pos.RunIndex(), 0);  // the first run is taken back into even when hidden
  EXPECT_EQ(pos.LogPosition(), 1);
  // From inside the last word a forward step ends at its end; at the end it stays.
  EXPECT_EQ(Walk(spell, 7, true, 2), (std::vector<int32_t>{8, 8}));
}

// Random texts of many runs and paragraphs: the character iterator visits every position with
// the paragraph, run and run start that a lookup gives; word steps always progress and land on
// unit starts.
TEST_F(TdxDocumentModelIteratorsTest, RandomTextsKeepPositionsConsistent) {
  const String alphabet = u"abc xyz,.!\t\u000B\r\u00A0-";
  for (uint32_t seed : {5u, 17u, 99u}) {
    SCOPED_TRACE(seed);
    Model.ClearDocument();
    std::mt19937 random(seed);
    for (int32_t i = 0; i < 120; ++i) {
      const int32_t end = Main().DocumentEndLogPosition();
      const int32_t at = static_cast<int32_t>(random() % static_cast<uint32_t>(end + 1));
      const Char c = alphabet[random() % alphabet.size()];
      if (c == u'\r')
        Main().InsertParagraph(at);
      else
        Main().InsertText(at, String(1, c));
      if (random() % 3 == 0) Model.ResetMerging();
    }
    ExpectConsistent(Main());
    const int32_t end = Main().DocumentEndLogPosition();
    TdxCharactersDocumentModelIterator characters(&Main());
    TdxDocumentModelPosition pos = At(0);
    for (int32_t expected = 1; expected <= end; ++expected) {
      pos = characters.MoveForward(pos);
      ASSERT_TRUE(TdxPieceTableIterator::SamePosition(pos, At(expected))) << expected;
      ASSERT_TRUE(characters.IsNewElement(pos));
    }
    for (int32_t expected = end - 1; expected >= 0; --expected) {
      pos = characters.MoveBack(pos);
      ASSERT_TRUE(TdxPieceTableIterator::SamePosition(pos, At(expected))) << expected;
    }
    TdxWordsDocumentModelIterator words(&Main());
    pos = At(0);
    while (!words.IsEndOfDocument(pos)) {
      const TdxDocumentModelPosition next = words.MoveForward(pos);
      ASSERT_GT(next.LogPosition(), pos.LogPosition());
      pos = next;
    }
    while (!words.IsStartOfDocument(pos)) {
      const TdxDocumentModelPosition previous = words.MoveBack(pos);
      ASSERT_LT(previous.LogPosition(), pos.LogPosition());
      pos = previous;
    }
    // The spell checker's steps never go back on a forward step, and end.
    TdxSpellCheckerWordIterator spell(&Main());
    pos = At(0);
    for (int32_t guard = 0; guard <= end; ++guard) {
      const TdxDocumentModelPosition next = spell.MoveForward(pos);
      ASSERT_GE(next.LogPosition(), pos.LogPosition());
      ASSERT_TRUE(TdxPieceTableIterator::SamePosition(next, At(next.LogPosition())) ||
                  next.LogPosition() == end);
      if (next.LogPosition() == pos.LogPosition()) break;
      pos = next;
    }
    ASSERT_EQ(spell.MoveForward(pos).LogPosition(), pos.LogPosition());
  }
}

TEST_F(TdxDocumentModelIteratorsTest, CharactersThatStopAtFieldsNeverStepOntoAMark) {
  Main().InsertText(0, u"abcdef");
  Main().CreateField(2, 2);  // a b { c d } › e f
  TdxVisibleCharactersStopAtFieldsDocumentModelIterator iterator(&Main());
  EXPECT_EQ(Walk(iterator, 0, true, 3), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(Walk(iterator, 2, true, 1), std::vector<int32_t>{2});  // standing on a mark: no move
  EXPECT_EQ(Walk(iterator, 2, false, 1), std::vector<int32_t>{2});
  EXPECT_EQ(Walk(iterator, 8, false, 2), (std::vector<int32_t>{7, 7}));
  EXPECT_TRUE(iterator.IsFieldRun(At(6)));
  EXPECT_FALSE(iterator.IsFieldRun(At(3)));
}

TEST_F(TdxDocumentModelIteratorsTest, CharactersThatStopAtFieldsPassOverHiddenText) {
  InsertRuns({u"ab", u"cd", u"ef"});
  Main().Runs()->GetItem(1)->SetHidden(true);
  TdxVisibleCharactersStopAtFieldsDocumentModelIterator iterator(&Main());
  EXPECT_EQ(Walk(iterator, 1, true, 1), std::vector<int32_t>{4});
  EXPECT_EQ(Walk(iterator, 4, false, 1), std::vector<int32_t>{1});
  EXPECT_EQ(Walk(iterator, 5, true, 2), (std::vector<int32_t>{6, 6}));  // the document end
}

// The shared character classes hold exactly the listed characters: the word steps, the
// commands and the HTML writer all read these sets.
TEST(dxDocumentModelIterators, CharacterSetsHoldTheirCharacters) {
  using namespace dxDocumentModelIterators;
  EXPECT_EQ(Spaces.size(), 5u);
  EXPECT_EQ(SpecialSymbols.size(), 6u);
  EXPECT_EQ(WordsDelimiters.size(), 46u);  // three quotation marks are listed twice
  EXPECT_EQ(NonWordsSymbols.size(), 57u);
  EXPECT_EQ(WordsSeparators.size(), 23u);
  EXPECT_EQ(String(NonWordsSymbols), String(Spaces) + String(SpecialSymbols) + String(WordsDelimiters));
  struct Case {
    Char Ch;
    bool Space, Special, Delimiter, Separator;
  };
  const Case cases[] = {
      {u' ', true, false, false, true},        {u'\u00A0', true, false, false, true},
      {u'\t', false, true, false, true},       {u'\r', false, true, false, true},
      {u'\u000E', false, true, false, true},   {u'@', false, false, true, false},
      {u'\u2014', false, false, true, false},  {u'\u001F', false, false, true, false},
      {u'\u2019', false, false, true, false},  {u'/', false, false, true, true},
      {u'\uFFFC', false, false, false, true},  {u'\n', false, false, false, true},
      {u'a', false, false, false, false},      {u'\u0416', false, false, false, false},
      {u'\u2001', false, false, false, false}, {u'\u201E', false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Ch));
    EXPECT_EQ(InCharacterSet(Spaces, c.Ch), c.Space);
    EXPECT_EQ(InCharacterSet(SpecialSymbols, c.Ch), c.Special);
    EXPECT_EQ(InCharacterSet(WordsDelimiters, c.Ch), c.Delimiter);
    EXPECT_EQ(InCharacterSet(WordsSeparators, c.Ch), c.Separator);
    EXPECT_EQ(TdxWordsDocumentModelIterator::IsNotNonWordsSymbols(c.Ch),
              !c.Space && !c.Special && !c.Delimiter);
    EXPECT_EQ(TdxSpellCheckerWordIterator::IsWordsSeparators(c.Ch), c.Separator);
  }
}
