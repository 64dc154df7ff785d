/*
 * Checks how a paragraph works out its list, level, number text, indents and contextual spacing
 * from its own values, its style and the list levels. A fixture builds one small numbered
 * document, and each test changes levels, styles or paragraph indices before reading back the
 * resolved values. Some tests write the list indices straight into a paragraph, while the later
 * ones go through the piece table's operations, which record undo steps and decide which marker
 * value stays behind. Two negative list indices recur: -1 means the paragraph names no list of its
 * own, so its style may supply one, and -2 means it is kept out of its style's list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// Three paragraphs "one", "two", "three" in a document with the default lists: simple
// (abstract 0), bullet (1) and multilevel (2), each with a numbering list of the same index.
class TdxParagraphTest : public ::testing::Test {
 protected:
  // The abstract lists go in first because each numbering list is created with the index of the
  // abstract list it uses. With the text in place, "one" starts at position 0, "two" at 4 and
  // "three" at 8, each paragraph mark taking one position; the tests' literal positions rely on
  // this.
  void SetUp() override {
    TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
    for (int32_t i = 0; i < 3; ++i)
      Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, i));
    Table().InsertPlainText(0, u"one\rtwo\rthree");
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Looks the paragraph up by index on each call, so after a paragraph is inserted the same index
  // can name a different one.
  TdxParagraph& Paragraph(int32_t AIndex) { return *Table().Paragraphs()->GetItem(AIndex); }
  TdxListLevelProperties& Level(int32_t AList, int32_t ALevel) {
    return *Model.AbstractNumberingLists()
                ->GetItem(AList)
                ->OwnLevels()
                .GetItem(ALevel)
                ->ListLevelProperties();
  }
  // Sets the two indices directly instead of going through AddNumberingListToParagraph, so a test
  // that depends on undo steps uses the table's method instead.
  void Number(int32_t AParagraph, int32_t AList, int32_t ALevel) {
    Paragraph(AParagraph).SetNumberingListIndexCore(AList);
    Paragraph(AParagraph).SetListLevelIndexCore(ALevel);
  }
  // A paragraph style whose list is AList at ALevel; returns its index.
  int32_t StyleWithList(int32_t AList, int32_t ALevel) {
    auto style = std::make_unique<TdxParagraphStyle>(&Model, u"Listed");
    style->SetNumberingListIndex(AList);
    style->SetNumberingListLevelIndex(ALevel);
    return Model.ParagraphStyles()->Add(std::move(style));
  }

  // GoogleTest builds a new fixture for each test, so changed levels, added styles and history do
  // not carry over from one test to the next.
  TdxDocumentModel Model;
};

TEST_F(TdxParagraphTest, ListMembershipComesFromTheParagraphOrItsStyle) {
  const int32_t listed = StyleWithList(2, 1);
  struct Case {
    int32_t OwnList;
    int32_t OwnLevel;
    int32_t Style;
    int32_t List;
    int32_t Level;
    bool InList;
  };
  // An own list of 0 or more wins over the style's, as in the last case, where list 0 hides the
  // style's list 2. With -1 both list and level come from the style. With -2 the list stays -2,
  // yet the level is still the style's 1 and not the paragraph's own 4.
  for (const Case& c :
       {Case{2, 3, 0, 2, 3, true}, Case{-1, 0, listed, 2, 1, true}, Case{-2, 4, listed, -2, 1, false},
        Case{-1, 0, 0, -1, 0, false}, Case{0, 0, listed, 0, 0, true}}) {
    SCOPED_TRACE(c.OwnList);
    TdxParagraph& paragraph = Paragraph(0);
    paragraph.SetParagraphStyleIndexCore(c.Style);
    Number(0, c.OwnList, c.OwnLevel);
    EXPECT_EQ(paragraph.GetNumberingListIndex(), c.List);
    EXPECT_EQ(paragraph.GetListLevelIndex(), c.Level);
    EXPECT_EQ(paragraph.IsInList(), c.InList);
    // Both negative markers give -1 here. For real lists the two indices agree only because the
    // fixture pairs numbering list i with abstract list i.
    EXPECT_EQ(paragraph.GetAbstractNumberingListIndex(), c.List >= 0 ? c.List : -1);
  }
  // A level that shows no number takes the paragraph out of the list.
  Number(0, 2, 0);
  Level(2, 0).SetFormat(TdxRichEditNumberingFormat::None);
  EXPECT_FALSE(Paragraph(0).IsInList());
}

TEST_F(TdxParagraphTest, ListNumbersCountThroughTheLevelsAndShowInPlainText) {
  Level(2, 0).SetDisplayFormatString(u"%0:s.");
  Level(2, 1).SetDisplayFormatString(u"%0:s.%1:s");
  Level(2, 0).SetFormat(TdxRichEditNumberingFormat::Decimal);
  Level(2, 1).SetFormat(TdxRichEditNumberingFormat::Decimal);
  Number(0, 2, 0);
  // Paragraphs 1 and 2 sit one level deeper, so the level 0 count stays at 1 while the level 1
  // count goes from 1 to 2, giving "1.1" and "1.2".
  Number(1, 2, 1);
  Number(2, 2, 1);
  EXPECT_EQ(Paragraph(0).GetNumberingListText(), u"1.");
  EXPECT_EQ(Paragraph(1).GetNumberingListText(), u"1.1");
  EXPECT_EQ(Paragraph(2).GetNumberingListText(), u"1.2");
  const TdxDocumentModelPosition start = TdxDocumentModelPosition::FromParagraphStart(&Table(), 0);
  // Position 10 is two characters into "three", which starts at 8. The numbers in the plain text
  // are generated and take up no positions, so the range ends after "th".
  const TdxDocumentModelPosition end = TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), 10);
  EXPECT_EQ(platform::ToUtf8(Table().GetPlainText(start, end)), "1.one\r1.1two\r1.2th");
  // Numbers kept from a copy source win over the counted ones.
  auto texts = std::make_unique<TdxPreCalculatedNumberingListTexts>();
  (*texts)[&Paragraph(1)] = u"7.7";
  Table().SetPreCalculatedNumberingListTexts(std::move(texts));
  EXPECT_EQ(Paragraph(1).GetNumberingListText(), u"7.7");
}

TEST_F(TdxParagraphTest, ABulletShowsOneCharacter) {
  Level(1, 0).SetFormat(TdxRichEditNumberingFormat::Bullet);
  // The placeholder after the bullet character must leave no trace in the result.
  Level(1, 0).SetDisplayFormatString(u"\u2022%0:s");
  Number(0, 1, 0);
  EXPECT_EQ(Paragraph(0).GetNumberingListText(), u"\u2022");
}

TEST_F(TdxParagraphTest, TheNumberTakesTheMarkFormattingButNotItsUnderline) {
  for (int32_t list : {2, 1}) {
    SCOPED_TRACE(list);
    Level(1, 0).SetFormat(TdxRichEditNumberingFormat::Bullet);
    Number(0, list, 0);
    // The last run of the paragraph holds its mark, and the number's formatting is derived from
    // that run.
    TdxTextRunBase& mark = *Table().Runs()->GetItem(Paragraph(0).LastRunIndex());
    mark.SetFontBold(true);
    mark.CharacterProperties()->SetFontUnderlineType(TdxRichEditUnderlineType::Single);
    const std::unique_ptr<TdxMergedCharacterProperties> number =
        Paragraph(0).GetNumerationCharacterProperties();
    using O = TdxRichEditUsedCharacterFormattingOption;
    EXPECT_FALSE(number->Options().GetValue(O::UseFontUnderlineType));
    // List 2 takes the mark's bold, whereas the bullet of list 1 does not; the underline is left
    // out for both.
    EXPECT_EQ(number->Options().GetValue(O::UseFontBold), list == 2);
  }
}

TEST_F(TdxParagraphTest, ContextualSpacingDropsBetweenParagraphsOfOneStyle) {
  // This style has no list; it serves only to give paragraph 2 a style different from the other
  // two.
  const int32_t listed = StyleWithList(-1, 0);
  for (int32_t i = 0; i < 3; ++i) {
    Paragraph(i).ParagraphProperties()->SetContextualSpacing(true);
    Paragraph(i).ParagraphProperties()->SetSpacingBefore(120);
    Paragraph(i).ParagraphProperties()->SetSpacingAfter(60);
  }
  Paragraph(2).SetParagraphStyleIndexCore(listed);
  EXPECT_EQ(Paragraph(0).ContextualSpacingBefore(), 120);  // the first paragraph
  EXPECT_EQ(Paragraph(0).ContextualSpacingAfter(), 0);
  EXPECT_EQ(Paragraph(1).ContextualSpacingBefore(), 0);
  EXPECT_EQ(Paragraph(1).ContextualSpacingAfter(), 60);  // the next has another style
  EXPECT_EQ(Paragraph(2).ContextualSpacingBefore(), 120);
  EXPECT_EQ(Paragraph(2).ContextualSpacingAfter(), 60);  // the last paragraph
}

TEST_F(TdxParagraphTest, TheListLevelIndentsShowInTheMergedFormatting) {
  Model.AbstractNumberingLists()->GetItem(2)->OwnLevels().GetItem(1)->ParagraphProperties()->SetLeftIndent(
      1440);
  Number(0, 2, 1);
  // Number writes the indices directly, so the cached merged formatting is dropped here before the
  // level's indent is read.
  Paragraph(0).ResetCachedIndices(TdxResetFormattingCacheType::All);
  EXPECT_EQ(Paragraph(0).LeftIndent(), 1440);
  Paragraph(0).SetLeftIndent(200);  // the paragraph's own value wins
  EXPECT_EQ(Paragraph(0).LeftIndent(), 200);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 0);
}

TEST_F(TdxParagraphTest, TakingParagraphsOutOfListsIsUndoable) {
  Model.History()->Clear();
  Table().AddNumberingListToParagraph(Paragraph(0), 2, 1);
  EXPECT_TRUE(Paragraph(0).IsInList());
  Table().RemoveNumberingFromParagraph(Paragraph(0));
  // The list was the paragraph's own, so removal leaves -1; a list that comes from a style leaves
  // -2 instead.
  EXPECT_EQ(Paragraph(0).NumberingListIndex(), -1);
  EXPECT_FALSE(Paragraph(0).IsInList());
  Model.Undo();
  EXPECT_EQ(Paragraph(0).GetNumberingListIndex(), 2);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 1);
  // Moving to another list and back gives the former list its level again.
  Table().AddParagraphToList(0, 0, 3);
  Model.Undo();
  EXPECT_EQ(Paragraph(0).GetNumberingListIndex(), 2);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 1);
  // This second undo reaches the first step, the one that put the paragraph into list 2.
  Model.Undo();
  EXPECT_EQ(Paragraph(0).NumberingListIndex(), -1);
  try {
    // Paragraph 1 was never in a list, so the call must throw; ADD_FAILURE marks the test as
    // failed if it returns normally.
    Table().RemoveNumberingFromParagraph(Paragraph(1));
    ADD_FAILURE() << "no error";
  } catch (const EdxRichEditException& AError) {
    EXPECT_TRUE(String(AError.Message()).ends_with(u" is not a valid value for 'paragraph'"));
  }
}

TEST_F(TdxParagraphTest, SwitchingOffAStyleListKeepsItsIndent) {
  Model.AbstractNumberingLists()->GetItem(2)->OwnLevels().GetItem(1)->ParagraphProperties()->SetLeftIndent(
      720);
  Paragraph(1).SetParagraphStyleIndexCore(StyleWithList(2, 1));
  Paragraph(1).ResetCachedIndices(TdxResetFormattingCacheType::All);
  ASSERT_TRUE(Paragraph(1).IsInList());
  Table().RemoveNumberingFromParagraph(Paragraph(1));
  // Going back to -1 would let the style's list through again, so the paragraph gets -2. The
  // level's indent of 720 stays in effect even though the level no longer applies.
  EXPECT_EQ(Paragraph(1).NumberingListIndex(), -2);
  EXPECT_FALSE(Paragraph(1).IsInList());
  EXPECT_EQ(Paragraph(1).LeftIndent(), 720);
}

TEST_F(TdxParagraphTest, ListLevelsAreValidInsideTheListOfTheParagraphOrItsStyle) {
  Paragraph(2).SetParagraphStyleIndexCore(StyleWithList(2, 0));
  struct Case {
    int32_t Paragraph;
    int32_t List;
    int32_t Level;
    bool Valid;
  };
  // Levels run from 0 to 8. With -1 the style decides: paragraph 0 has no style list and is
  // refused, while paragraph 2 gets list 2 from its style and accepts level 4. List 7 fails
  // because only lists 0 to 2 exist.
  for (const Case& c :
       {Case{0, 2, 8, true}, Case{0, 2, 9, false}, Case{0, 2, -1, false}, Case{0, -1, 0, false},
        Case{0, -2, 0, true}, Case{2, -1, 4, true}, Case{0, 7, 0, false}}) {
    SCOPED_TRACE(c.List * 100 + c.Level);
    EXPECT_EQ(Table().IsNumberingListLevelIndexValid(Paragraph(c.Paragraph), c.List, c.Level), c.Valid);
  }
  EXPECT_TRUE(TdxPieceTable::IsValidNumberingListIndex(-2));
  EXPECT_FALSE(TdxPieceTable::IsValidNumberingListIndex(-1));
}

TEST_F(TdxParagraphTest, EnterContinuesAListButEndsItInAnEmptyListParagraph) {
  // Enter inside "one": both halves are in the list.
  Table().AddNumberingListToParagraph(Paragraph(0), 0, 0);
  Table().InsertParagraph(2);  // "on" | "e" | "two" | "three"
  // Runs after the split and takes the index of the first half; the second half is the paragraph
  // after it.
  Table().ApplyNumberingToInsertedParagraph(0);
  EXPECT_TRUE(Paragraph(0).IsInList());
  EXPECT_TRUE(Paragraph(1).IsInList());
  EXPECT_EQ(Paragraph(0).GetNumberingListIndex(), 0);
  // Enter in an empty numbered paragraph: both empty halves leave the list.
  Table().DeleteContent(9, 5);  // "three" goes
  Table().AddNumberingListToParagraph(Paragraph(3), 2, 0);
  // Paragraph 3 is now just its mark at position 9, so splitting there leaves two empty
  // paragraphs, 3 and 4.
  Table().InsertParagraph(9);
  Table().ApplyNumberingToInsertedParagraph(3);
  for (int32_t i : {3, 4}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Paragraph(i).IsInList());
    EXPECT_EQ(Paragraph(i).NumberingListIndex(), -1);
    EXPECT_EQ(Paragraph(i).ParagraphStyleIndex(), 0);
  }
}

}  // namespace
